/*
 * Answers the start-up checks from the system: the primary screen's width, whether the application
 * font is small, and a warning box. The hidden form uses these answers to choose and own the
 * practice window. ChangeLayout weighs the stored layout against the screen width and font size,
 * warns when told to, and drops any current window. It then either ends the program or builds,
 * sizes, places and shows a new window. That window can call ChangeLayout again through its
 * signal, so the old window is deleted later rather than at once.
 */
#include "StartupForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "common/Twips.h"
#include "common/ui/DialogSupport.h"
#include "practice/ui/PracticeWindow.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"

namespace fm {

int primaryScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen this gives 0, and ChooseLayout then decides with that width.
    return screen ? screen->geometry().width() : 0;
}

bool applicationFontIsSmall()
{
    // This compares the font's pixel height: 16 counts as small, 17 does not.
    return QFontMetrics(QApplication::font()).height() <= 16;
}

StartupQueries systemStartupQueries()
{
    return StartupQueries{&primaryScreenWidth, &applicationFontIsSmall, warningBox(nullptr)};
}

StartupForm::StartupForm(WindowFactory makeWindow, StartupQueries queries, QWidget* parent)
    : QWidget(parent), m_makeWindow(std::move(makeWindow)), m_queries(std::move(queries))
{
    setObjectName("Form11");
    setWindowTitle("Fipplemate");
    // Never shown: it only chooses and holds the practice window.
    setAttribute(Qt::WA_DontShowOnScreen);
}

StartupForm::~StartupForm()
{
    // m_window is a QPointer, so it is null when the window was already destroyed, and then
    // nothing is deleted.
    delete m_window.data();
}

WindowLayout StartupForm::ReadINI()
{
    return fm::ReadINI(ProfileStore(settingsFilePath()).load()).layout;
}

bool StartupForm::ChangeLayout()
{
    const int width = m_queries.screenWidth ? m_queries.screenWidth() : 0;
    // Without a font answer, fonts count as small.
    const bool small = m_queries.smallFonts ? m_queries.smallFonts() : true;
    const LayoutDecision decision = ChooseLayout(ReadINI(), width, small);
    if (decision.message && m_queries.warn)
        m_queries.warn(QString::fromStdString(*decision.message));

    // The old window goes before the decision is acted on, so a None decision leaves no window
    // behind.
    discardWindow();
    if (decision.window == StartupWindow::None) {
        emit programEnded();
        return false;
    }

    const bool vertical = decision.window == StartupWindow::Vertical;
    std::unique_ptr<PracticeWindow> window = m_makeWindow(vertical ? WindowLayout::Vertical : WindowLayout::Horizontal);
    connect(window.get(), &PracticeWindow::programEnded, this, &StartupForm::programEnded);
    // This is re-entry: the window can call ChangeLayout while its own signal is still running.
    connect(window.get(), &PracticeWindow::layoutChangeRequested, this, &StartupForm::ChangeLayout);
    window->Load();
    if (vertical)
        window->setOuterSizeTwips(kForm1Width, kForm1Height);
    else
        window->setOuterSizeTwips(kForm8Width, kForm8Height);
    if (decision.fallback)
        window->move(twipsToPixels(kFallbackLeftTwips), twipsToPixels(kFallbackTopTwips));
    // Ownership moves from the unique_ptr to this form, which frees the window in its destructor
    // or in discardWindow.
    m_window = window.release();
    m_window->show();
    return true;
}

void StartupForm::discardWindow()
{
    if (!m_window)
        return;
    PracticeWindow* old = m_window;
    m_window = nullptr;
    old->Unload();
    // After this, the old window's signals can no longer reach this form while it waits for
    // deletion.
    disconnect(old, nullptr, this, nullptr);
    // It may be the sender of this very call: delete it once that returns.
    old->deleteLater();
}

} // namespace fm
