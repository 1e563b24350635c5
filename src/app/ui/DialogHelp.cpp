#include "DialogHelp.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include "practice/ui/HelpWindow.h"

namespace fm {

namespace {

struct HelpPage {
    const char* window;
    const char* page;
};

const HelpPage kPages[] = {
    {"Form2", "timed-drill.html#printing"},      // the name on a printout
    {"Form3", "notes-and-weights.html#select"},  // Select Notes
    {"Form4", "microphone.html#setup"},          // Microphone Setup
    {"Form5", "setup.html"},                     // Setup
    {"Form6", "index.html#about"},               // About
    {"Form7", "fingering.html#editor"},          // the fingering editor
    {"Form9", "timed-drill.html#countdown"},     // the countdown
    {"Form10", "timed-drill.html#results"},      // the results
    {"Form12", "sound.html#setup"},              // Sound Setup
    {"ProgressWindow", "progress.html"},         // Progress
};

// Sees every key press before the focused control does, so a text box or a
// list in the dialog cannot swallow F1.
class DialogHelpFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const QString page = dialogHelpPage(window->objectName());
        if (page.isEmpty())
            return false;
        const bool isNew = !window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        HelpWindow* help = HelpWindow::open(window, page);
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && isNew)
            handOnWhenClosed(dialog, help);
        return true;
    }

private:
    // The help belongs to the dialog, so that a modal dialog lets it be
    // read; when the dialog closes (the countdown closes by itself), the
    // help stays open with the window below, unless that has one already.
    static void handOnWhenClosed(QDialog* dialog, HelpWindow* help)
    {
        QObject::connect(dialog, &QDialog::finished, help, [dialog, help] {
            QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            if (!owner || !help->isVisible() || owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
                return;
            help->setParent(owner, help->windowFlags());
            help->show();
        });
    }
};

} // namespace

QString dialogHelpPage(const QString& windowName)
{
    for (const HelpPage& p : kPages)
        if (windowName == QLatin1String(p.window))
            return QString::fromLatin1(p.page);
    return {};
}

void installDialogHelp(QApplication& app)
{
    app.installEventFilter(new DialogHelpFilter(&app));
}

} // namespace fm
