/*
 * Runs the practice window's modal windows on the stack, owned by `owner`, returning once each
 * closes.
 */
#include "PracticeServices.h"

#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/ui/ResultsWindow.h"

namespace fm {

void ModalDialogs::countdown(QWidget* owner)
{
    CountdownWindow window(owner);
    window.exec();
}

void ModalDialogs::results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                           std::int16_t total)
{
    SystemResultsPrinter printer(owner);
    // The four figures are set before exec, so the window opens showing them.
    ResultsWindow window(owner, printer, [owner] { return askNameWithDialog(owner); }, warningBox(owner));
    window.SetNumCorrect(numCorrect);
    window.SetNumInCorrect(numInCorrect);
    window.SetDrillTimer(drillTimer);
    window.SetTotal(total);
    window.exec();
}

} // namespace fm
