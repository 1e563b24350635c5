#include "DialogSupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace fm {

std::function<void()> systemBeep()
{
    return [] { QApplication::beep(); };
}

std::function<void(const QString&)> warningBox(QWidget* owner)
{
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
    QPalette grey = window->palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    window->setPalette(grey);
    window->setAutoFillBackground(true);
    useBackgroundPicture(window);
}

} // namespace fm
