#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>

#include "practice/DrillFigures.h"

class QLabel;
class QPainter;
class QPushButton;

namespace fm {

class ResultsPrinter;

// Form10: the timed test's results, printable under the learner's name.
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // Shows `drill`'s figures. `askName` shows the Name dialog and returns
    // its result; `printer` takes the page; `warn` tells the learner when
    // printing failed.
    ResultsWindow(QWidget* owner, const DrillResults& drill, ResultsPrinter& printer,
                  std::function<QString()> askName, std::function<void(const QString&)> warn);

    // Print and Exit's clicks (single clicks now; the names are kept).
    void PrintDoubleClick();
    void ExitDoubleClick();
    void reject() override;

    QLabel* label(const char* name) const;

private:
    void fill(const DrillResults& drill);
    void setPrintLook(bool printing, const QString& title);
    // The window as it is now, at its own size, as text and lines.
    void drawPage(QPainter& painter);

    ResultsPrinter& m_printer;
    std::function<QString()> m_askName;
    std::function<void(const QString&)> m_warn;
    std::map<std::string, QLabel*> m_labels;
    QPushButton* m_print;
    QPushButton* m_exit;
    QPointer<QWidget> m_focusBeforePrint;
};

// The Name dialog, shown modally: what ResultsWindow asks by default.
QString askNameWithDialog(QWidget* owner);

} // namespace fm
