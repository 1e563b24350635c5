#pragma once

#include <QDialog>

class QLineEdit;

namespace fm {

// Form2: asks the learner's name before the results are printed.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* owner);

    // The text typed, "99" for OK with an empty box, empty for Cancel or
    // the title bar's close.
    QString GetResultsName() const { return m_result; }

private:
    QLineEdit* m_text;
    QString m_result;
};

} // namespace fm
