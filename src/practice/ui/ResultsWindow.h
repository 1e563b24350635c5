#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "practice/DrillFigures.h"

class QLabel;
class QPainter;

namespace fm {

class ResultsPrinter;
class ClickableLabel;

// Form10: the timed test's results, printable under the learner's name.
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // Shows `drill`'s figures. `askName` shows the Name dialog and returns
    // its result; `printer` takes the page; `warn` tells the learner when
    // printing failed.
    ResultsWindow(QWidget* owner, const DrillResults& drill, ResultsPrinter& printer,
                  std::function<QString()> askName, std::function<void(const QString&)> warn);

    void PrintDoubleClick();
    void ExitDoubleClick();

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
    ClickableLabel* m_print;
    ClickableLabel* m_exit;
};

// The Name dialog, shown modally: what ResultsWindow asks by default.
QString askNameWithDialog(QWidget* owner);

} // namespace fm
