/*
 * Builds the fixed-size modal About dialog by hand, placing each label, the rule and the button at
 * positions converted by twipsToPixels, over the background picture. A link opener can be passed
 * in; the default hands the URL to the desktop's handler, and activating the link leaves the
 * dialog open. Close goes through accept(), and the dialog is centred over its owner's frame when
 * it has an owner.
 */
#include "AboutDialog.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "common/Twips.h"
#include "common/Version.h"
#include "common/ui/DialogSupport.h"

namespace fm {

AboutDialog::AboutDialog(QWidget* owner, LinkOpener open)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName("Form6");
    setWindowTitle("Fipplemate - About");
    setModal(true);
    // w is reused below: the centred labels span it less a margin on each side, and the button is
    // centred in it.
    const int w = twipsToPixels(3360 - kFrameWidthTwips);
    setFixedSize(w, twipsToPixels(3150 - kFrameHeightTwips));
    useBackgroundPicture(this);
    if (!open)
        open = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Each centred label starts 60 units from the left and is 120 units narrower than the dialog,
    // so its margins are equal; top and height are in the same units.
    auto centred = [this, w](QLabel* label, int top, int height) {
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(twipsToPixels(60), twipsToPixels(top), w - twipsToPixels(120), twipsToPixels(height));
        return label;
    };

    auto* title = centred(new QLabel(QString::fromLatin1(kProgramTitle), this), 120, 480);
    title->setObjectName("Label1");
    QFont big("Liberation Sans");
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    // The version appears only in the tooltip and the accessible description, not in the visible
    // title.
    title->setToolTip(QStringLiteral("Version %1").arg(QString::fromLatin1(kProgramVersion)));
    title->setAccessibleName(QString::fromLatin1(kProgramTitle));
    title->setAccessibleDescription(QStringLiteral("Version %1").arg(QString::fromLatin1(kProgramVersion)));

    auto* what = centred(new QLabel("A practice trainer for the soprano and alto recorder: "
                                    "reading notes and finding their fingerings.",
                                    this),
                         660, 720);
    what->setObjectName("Label2");
    what->setWordWrap(true);
    what->setAccessibleName(what->text());

    auto* rule = new QFrame(this);
    rule->setObjectName("Line1");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twipsToPixels(120), twipsToPixels(1440), w - twipsToPixels(240), twipsToPixels(30));

    const QString address = QString::fromLatin1(kProjectAddress);
    // The shown text is the address from just after its first "//", which leaves out the scheme;
    // the href keeps the full address.
    auto* link = centred(new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%2</a>")
                                        .arg(address, address.mid(address.indexOf("//") + 2)),
                                    this),
                         1620, 300);
    link->setObjectName("Label3");
    link->setTextFormat(Qt::RichText);
    // The link works by mouse and by keyboard, so the keyboard can reach and open it as well as a
    // click.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setCursor(Qt::PointingHandCursor);
    link->setAccessibleName("Project home page");
    link->setAccessibleDescription(address);
    // The dialog stays open: the browser comes up beside it.
    connect(link, &QLabel::linkActivated, this, [open](const QString& href) { open(QUrl(href)); });

    // Free software: the licence travels with the program.
    auto* licence = centred(new QLabel("Free software: GNU GPL 3 or later", this), 1920, 225);
    licence->setObjectName("Label4");
    QFont small("Liberation Sans");
    small.setPointSize(7);
    licence->setFont(small);
    licence->setAccessibleName("Licence: GNU General Public License, version 3 or later");

    auto* close = new QPushButton("Close", this);
    close->setObjectName("Command1");
    // As the default button it takes Enter pressed anywhere in the dialog, and it starts with the
    // focus.
    close->setDefault(true);
    close->setAutoDefault(true);
    close->setGeometry((w - twipsToPixels(1200)) / 2, twipsToPixels(2160), twipsToPixels(1200), twipsToPixels(375));
    close->setAccessibleName("Close");
    close->setAccessibleDescription("Closes the About window");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();

    // Without an owner, placement is left to the window system.
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace fm
