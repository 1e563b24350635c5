/*
 * Small window helpers shared by the dialogs: callbacks for a beep and warning boxes, the program
 * font, backgrounds, and placing a window so that it stays within a screen's available area.
 */
#include "DialogSupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace fm {

std::function<void()> systemBeep()
{
    return [] { QApplication::beep(); };
}

std::function<void(const QString&)> warningBox(QWidget* owner)
{
    // The callback keeps the owner pointer and parents each box to it every time it runs.
    return [owner](const QString& message) { QMessageBox::warning(owner, "Fipplemate", message); };
}

std::function<void(const QString&)> sorryBox(QWidget* owner)
{
    return [owner](const QString& message) { QMessageBox::warning(owner, "Sorry!", message); };
}

void useProgramFont()
{
    QFont font("Liberation Sans");
    font.setPointSize(8);
    QApplication::setFont(font);
}

bool useBackgroundPicture(QWidget* window)
{
    // Looked up in the current working directory; when it is missing or fails to load, the palette
    // is left alone.
    const QString background = QDir::current().filePath("Background.jpg");
    QPixmap picture;
    if (!QFile::exists(background) || !picture.load(background))
        return false;
    QPalette p = window->palette();
    p.setBrush(QPalette::Window, picture);
    window->setPalette(p);
    window->setAutoFillBackground(true);
    return true;
}

void useGreyBackground(QWidget* window)
{
    // The grey is set first so it stays when no picture is found.
    QPalette grey = window->palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    window->setPalette(grey);
    window->setAutoFillBackground(true);
    useBackgroundPicture(window);
}

QPoint keepOnScreen(QPoint wanted, QSize outer, const QRect& available)
{
    if (!available.isValid())
        return wanted;
    // Right and bottom first, then left and top: a window larger than the
    // area keeps its top-left corner, where its caption and first controls
    // are, in reach.
    const int x = std::max(available.left(), std::min(wanted.x(), available.right() - outer.width() + 1));
    const int y = std::max(available.top(), std::min(wanted.y(), available.bottom() - outer.height() + 1));
    return {x, y};
}

QRect availableAreaFor(const QRect& place)
{
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // An invalid rect makes keepOnScreen return the wanted point unchanged.
    return screen ? screen->availableGeometry() : QRect();
}

void centreOver(QWidget* dialog, const QWidget* owner)
{
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Without an owner the dialog centres on the screen's available area.
    const QRect area = owner ? owner->frameGeometry() : available;
    if (!area.isValid())
        return;
    const QPoint topLeft = area.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    // The frame adds to the size; without a window manager it is nothing.
    const QSize outer = dialog->frameGeometry().size().expandedTo(dialog->size());
    dialog->move(keepOnScreen(topLeft, outer, available));
}

} // namespace fm
