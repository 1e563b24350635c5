#pragma once

#include <QString>

#include <functional>
#include <string>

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

// Centres `dialog` over `owner` (over the screen without one), moved as
// little as needed to stay whole on the screen: a tall dialog over a short
// owner near the top would otherwise lose its title bar above the screen.
void centreOver(QWidget* dialog, const QWidget* owner);

} // namespace fm
