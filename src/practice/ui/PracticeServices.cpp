#include "PracticeServices.h"

#include <QApplication>
#include <QMessageBox>

#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/ui/ResultsWindow.h"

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

void ModalDialogs::countdown(QWidget* owner)
{
    CountdownWindow window(owner);
    window.exec();
}

void ModalDialogs::results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                           std::int16_t total)
{
    SystemResultsPrinter printer(owner);
    ResultsWindow window(owner, printer, [owner] { return askNameWithDialog(owner); }, warningBox(owner));
    window.SetNumCorrect(numCorrect);
    window.SetNumInCorrect(numInCorrect);
    window.SetDrillTimer(drillTimer);
    window.SetTotal(total);
    window.exec();
}

} // namespace fm
