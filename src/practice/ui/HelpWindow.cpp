#include "HelpWindow.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages live in a static library's resources; see Pictures.cpp.
static void registerHelp()
{
    Q_INIT_RESOURCE(fipplemate);
}

namespace fm {

QString HelpWindow::contentsPage()
{
    static const bool registered = (registerHelp(), true);
    (void)registered;
    return QStringLiteral("qrc:/help/index.html");
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("HelpWindow");
    setWindowTitle("Fipplemate - Help");
    resize(680, 600); // wide enough for the Microphone Setup picture

    auto* back = new QPushButton("Back", this);
    back->setObjectName("HelpBack");
    back->setAccessibleName("Back to the page before");
    auto* contents = new QPushButton("Contents", this);
    contents->setObjectName("HelpContents");
    contents->setAccessibleName("Help contents");
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setAccessibleName("Help page");
    m_browser->setOpenExternalLinks(true);
    // The program's small dialog font is hard to read for pages of text.
    QFont reading = m_browser->font();
    reading.setPointSizeF(std::max<qreal>(reading.pointSizeF(), 11));
    m_browser->setFont(reading);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::home);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Fipplemate - Help") : "Fipplemate - " + title);
    });
    home();
}

void HelpWindow::home()
{
    m_browser->setSource(QUrl(contentsPage()));
}

HelpWindow* HelpWindow::open(QWidget* owner)
{
    auto* help = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help)
        help = new HelpWindow(owner);
    help->home();
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace fm
