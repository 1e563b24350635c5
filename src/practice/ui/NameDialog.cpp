/*
 * Builds the fixed-size modal dialog that asks for a name: a caption, a box of at most 20
 * characters, and OK and Cancel buttons, placed by design coordinates in twips. Each button stores
 * its outcome in `m_result` before closing, so `GetResultsName` can be read once `exec` returns.
 * OK gives the typed text, and Cancel gives an empty string. When there is an owner, the dialog is
 * centred over the owner's frame.
 */
#include "NameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/DialogSupport.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

NameDialog::NameDialog(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("Form2");
    setWindowTitle("Fipplemate - Name");
    setModal(true);
    // The outer size is given in twips, and the frame's twips are taken off before conversion, so
    // the fixed pixel size covers only the inner area.
    setFixedSize(twipsToPixels(3600 - kFrameWidthTwips), twipsToPixels(1245 - kFrameHeightTwips));

    useBackgroundPicture(this);

    QFont big("Liberation Sans");
    big.setPointSize(12);
    auto* label = new QLabel("Name:", this);
    label->setFont(big);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twipsToPixels(60), twipsToPixels(60), twipsToPixels(780), twipsToPixels(390));
    m_text = new QLineEdit(this);
    m_text->setObjectName("Text1");
    m_text->setFont(big);
    // Typing stops at 20 characters, so the name passed on never exceeds that length.
    m_text->setMaxLength(20);
    m_text->setGeometry(twipsToPixels(900), twipsToPixels(60), twipsToPixels(2520), twipsToPixels(390));
    m_text->setAccessibleName("Your name");
    m_text->setAccessibleDescription("Printed in the title of the results");
    label->setBuddy(m_text);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    // OK is the default button, and Cancel is kept from becoming the auto-default, so Enter in the
    // box always means OK.
    ok->setDefault(true);
    ok->setGeometry(twipsToPixels(900), twipsToPixels(480), twipsToPixels(1140), twipsToPixels(315));
    ok->setAccessibleName("Print under this name");
    ok->setAccessibleDescription("With the box empty, the results print without a name");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    cancel->setAutoDefault(false);
    cancel->setGeometry(twipsToPixels(2280), twipsToPixels(480), twipsToPixels(1140), twipsToPixels(315));
    cancel->setAccessibleName("Do not print");
    connect(ok, &QPushButton::clicked, this, [this] {
        // An empty box on OK becomes "99" rather than staying empty, so the caller can tell it
        // apart from Cancel, which leaves the result empty.
        m_result = m_text->text().isEmpty() ? QStringLiteral("99") : m_text->text();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        // The result is cleared so that a dialog shown again after an earlier OK does not report
        // the old name.
        m_result.clear();
        reject();
    });
    if (owner) {
        const QRect o = owner->frameGeometry();
        // Half the dialog's size is taken off the owner's centre: an owner frame centred at (500,
        // 400) and a 240×83 dialog put the top-left corner at (380, 359), because 83/2 rounds down
        // to 41.
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace fm
