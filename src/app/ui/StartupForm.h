#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/StartupLayout.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

class PracticeWindow;

// What the start-up form asks of the system, so tests can answer instead.
struct StartupQueries {
    // The primary screen's width in device-independent pixels.
    std::function<int()> screenWidth;
    // Whether the application font is 16 pixels high or less.
    std::function<bool()> smallFonts;
    // A warning message box captioned "Fipplemate".
    std::function<void(const QString& message)> warn;
};

// The system's answers: the primary QScreen and the application font.
StartupQueries systemStartupQueries();
int primaryScreenWidth();
bool applicationFontIsSmall();

// Form11: hidden for the whole run. It chooses the practice window's layout
// at start and again when Setup changes it, and owns the one window shown.
class StartupForm : public QWidget {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<PracticeWindow>(WindowLayout)>;

    StartupForm(WindowFactory makeWindow, StartupQueries queries, QWidget* parent = nullptr);
    ~StartupForm() override;

    // Reads Layout, checks the screen and fonts, warns as needed and shows
    // Form1 or Form8 in place of the current one. Returns false when the
    // program ends instead.
    bool ChangeLayout();

    // Layout as the settings file holds it, horizontal when missing.
    static WindowLayout ReadINI();

    PracticeWindow* practiceWindow() const { return m_window; }

signals:
    void programEnded();

private:
    void discardWindow();

    WindowFactory m_makeWindow;
    StartupQueries m_queries;
    QPointer<PracticeWindow> m_window;
};

} // namespace fm
