#pragma once

#include <QString>

#include <functional>
#include <string>

class QPoint;
class QRect;
class QSize;
class QWidget;

// What every window of the program shares: its font, its message boxes, its
// optional background picture.
namespace fm {

inline QString toQString(const std::string& s)
{
    return QString::fromStdString(s);
}

// The services of a running program: the system beep and message boxes.
std::function<void()> systemBeep();
// A warning message box captioned "Fipplemate".
std::function<void(const QString&)> warningBox(QWidget* owner);
// The message box for a missing microphone, captioned "Sorry!".
std::function<void(const QString&)> sorryBox(QWidget* owner);

// The program's text font: Liberation Sans 8 pt.
void useProgramFont();

// "Background.jpg" in the working directory, when there is one and it loads,
// becomes the window's background. Returns whether it did.
bool useBackgroundPicture(QWidget* window);

// The dialogs' light grey (224, 224, 224), or the background picture when
// there is one.
void useGreyBackground(QWidget* window);

// The top-left corner for a window of `outer` size (frame included), moved
// as little as needed from `wanted` so that it lies whole on `available`;
// one larger than that keeps its top-left corner on it.
QPoint keepOnScreen(QPoint wanted, QSize outer, const QRect& available);
// The available area of the screen under `place`, or of the primary screen
// when no screen is there (one since unplugged); empty without a screen.
QRect availableAreaFor(const QRect& place);

// Centres `dialog` over `owner` (over the screen without one), moved as
// little as needed to stay whole on the screen: a tall dialog over a short
// owner near the top would otherwise lose its title bar above the screen.
void centreOver(QWidget* dialog, const QWidget* owner);

} // namespace fm
