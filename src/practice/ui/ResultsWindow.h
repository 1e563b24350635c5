#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>

class QLabel;
class QPainter;

namespace fm {

class ResultsPrinter;
class ClickableLabel;

// Form10: the timed test's results, printable under the learner's name.
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // `askName` shows the Name dialog and returns its result; `printer`
    // takes the page; `warn` tells the learner when printing failed.
    ResultsWindow(QWidget* owner, ResultsPrinter& printer, std::function<QString()> askName,
                  std::function<void(const QString&)> warn);

    void SetNumCorrect(std::int16_t PassNumCorrect) { m_numCorrect = PassNumCorrect; }
    void SetNumInCorrect(std::int16_t PassNumInCorrect) { m_numInCorrect = PassNumInCorrect; }
    void SetDrillTimer(std::int16_t PassDrillTimer) { m_drillTimer = PassDrillTimer; }
    void SetTotal(std::int16_t PassTotal) { m_total = PassTotal; }

    // Fills the texts from the figures handed in; showing does it too.
    void Fill();
    void PrintDoubleClick();
    void ExitDoubleClick();

    QLabel* label(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setPrintLook(bool printing, const QString& title);
    // The window as it is now, at its own size, as text and lines.
    void drawPage(QPainter& painter);

    ResultsPrinter& m_printer;
    std::function<QString()> m_askName;
    std::function<void(const QString&)> m_warn;
    std::map<std::string, QLabel*> m_labels;
    ClickableLabel* m_print;
    ClickableLabel* m_exit;
    bool m_filled = false;
    std::int16_t m_numCorrect = 0;
    std::int16_t m_numInCorrect = 0;
    std::int16_t m_total = 0;
    std::int16_t m_drillTimer = 0;
};

// The Name dialog, shown modally: what ResultsWindow asks by default.
QString askNameWithDialog(QWidget* owner);

} // namespace fm
