/*
 * Shows the help pages from resources in a top-level window with Back and Contents buttons. open
 * reuses the owner's help window or makes one, placed around the owner's centre within the
 * screen's free area, then loads the page and focuses the browser. The pages are registered on the
 * first call to contentsPage. HelpBrowser makes Tab leave the page while Ctrl+Tab walks its links.
 */
#include "HelpWindow.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

// The pages live in a static library's resources; see Pictures.cpp.
static void registerHelp()
{
    Q_INIT_RESOURCE(fipplemate);
}

namespace fm {

namespace {

// Wide enough for the Microphone Setup picture.
constexpr QSize kHelpSize(680, 600);

// A window manager's frame before the window is first shown, when it is not
// known yet: a title bar and thin borders.
constexpr QMargins kFrameGuess(4, 32, 4, 4);

} // namespace

// Calls past QTextBrowser to QTextEdit, so Tab moves between widgets.
bool HelpBrowser::focusNextPrevChild(bool next)
{
    // QTextBrowser walks its links on Tab and lets go only after the last;
    // on a page of links that traps a keyboard user.
    return QTextEdit::focusNextPrevChild(next);
}

void HelpBrowser::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Ctrl+Tab and Ctrl+Shift+Tab hand link walking to QTextBrowser's own version; Backtab counts
    // as backward even when Shift is not reported.
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QTextBrowser::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QString HelpWindow::contentsPage()
{
    // A function-local static runs registerHelp only on the first call.
    static const bool registered = (registerHelp(), true);
    (void)registered;
    return QStringLiteral("qrc:/help/index.html");
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("HelpWindow");
    setWindowTitle("Fipplemate - Help");
    resize(kHelpSize);

    auto* back = new QPushButton("Back", this);
    back->setObjectName("HelpBack");
    back->setAccessibleName("Back to the page before");
    auto* contents = new QPushButton("Contents", this);
    contents->setObjectName("HelpContents");
    contents->setAccessibleName("Help contents");
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setAccessibleName("Help page");
    m_browser->setAccessibleDescription("Ctrl+Tab goes from link to link; Tab leaves the page");
    m_browser->setOpenExternalLinks(true);
    // The program's small dialog font is hard to read for pages of text.
    QFont reading = m_browser->font();
    // The size is only raised: a 9-point font becomes 11, and a 12-point one stays.
    reading.setPointSizeF(std::max<qreal>(reading.pointSizeF(), 11));
    m_browser->setFont(reading);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    setTabOrder(back, contents);
    setTabOrder(contents, m_browser);

    // Closing hides the window without deleting it, so a later open finds and reuses it.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // Back stays disabled until the browser reports history to go back to.
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::home);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        // The title follows the loaded page's document title, or the plain name for a page without
        // one.
        setWindowTitle(title.isEmpty() ? QStringLiteral("Fipplemate - Help") : "Fipplemate - " + title);
    });
    home();
}

void HelpWindow::home()
{
    m_browser->setSource(QUrl(contentsPage()));
}

void HelpWindow::showPage(const QString& page)
{
    if (page.isEmpty()) {
        home();
        return;
    }
    (void)contentsPage(); // registers the pages
    m_browser->setSource(QUrl("qrc:/help/" + page));
}

QRect HelpWindow::placement(QSize wanted, QMargins frame, QRect available, QRect owner)
{
    // With no screen known there is no clamping: the window is centred on the owner, or put at the
    // origin when there is no owner.
    if (!available.isValid())
        return QRect(owner.isValid() ? owner.center() - QPoint(wanted.width() / 2, wanted.height() / 2) : QPoint(),
                     wanted);
    const QRect inner = available.marginsRemoved(frame);
    // Example: available 1000×540 with frame (4, 32, 4, 4) gives inner (4, 32, 992×504) and size
    // 680×504. The owner's centre (900, 300) puts topLeft at (560, 48), which is clamped to (316,
    // 32).
    const QSize size = wanted.boundedTo(inner.size());
    const QPoint centre = owner.isValid() ? owner.center() : available.center();
    QPoint topLeft = centre - QPoint(size.width() / 2, size.height() / 2);
    // right() is the last pixel inside, hence the +1; a window as wide as inner fits exactly at
    // inner.left().
    topLeft.setX(std::clamp(topLeft.x(), inner.left(), inner.right() - size.width() + 1));
    topLeft.setY(std::clamp(topLeft.y(), inner.top(), inner.bottom() - size.height() + 1));
    return QRect(topLeft, size);
}

void HelpWindow::placeOnScreen(const QWidget* owner)
{
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    // Before the window is created and shown, frame and inner geometry agree and give no margins,
    // so kFrameGuess is used.
    if (!testAttribute(Qt::WA_WState_Created) || !isVisible())
        margins = kFrameGuess;
    // The centre comes from the owner's top-level window, even when the owner is a child widget.
    const QRect ownerArea = owner ? owner->window()->frameGeometry() : QRect();
    setGeometry(placement(kHelpSize, margins, available, ownerArea));
}

HelpWindow* HelpWindow::open(QWidget* owner, const QString& page)
{
    // Only a direct child counts, so each owner has one help window; with no owner, each call
    // makes a new one.
    auto* help = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new HelpWindow(owner);
        // Placed only when made, so a reused window stays where the user moved it.
        help->placeOnScreen(owner);
    }
    help->showPage(page);
    help->show();
    help->raise();
    help->activateWindow();
    // Reading starts on the page; Tab reaches the buttons.
    help->m_browser->setFocus();
    return help;
}

} // namespace fm

namespace {

// To screen readers the help is a window of its own (a frame), not the
// "filler" a plain widget would be.
QAccessibleInterface* helpWindowInterface(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(fm::HelpWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

void installHelpWindowInterface()
{
    QAccessible::installFactory(helpWindowInterface);
}

} // namespace

// Installs the factory when the QCoreApplication is constructed.
Q_COREAPP_STARTUP_FUNCTION(installHelpWindowInterface)
