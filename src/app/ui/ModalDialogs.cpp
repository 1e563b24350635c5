/*
 * Shows the practice program's modal dialogs: the countdown, the results window with its printer
 * and name prompt, and Setup. Setup receives factories for its own sub-dialogs, and each factory
 * hands that dialog the shared device references held in m_devices. Setup and its About dialog go
 * through runModal, which uses the injected callback when there is one. The countdown and results
 * windows always call exec() directly. After Setup closes, a help window it left open can be
 * handed on to the owner.
 */
#include "ModalDialogs.h"

#include "audio/MIDIFunctions.h"
#include "audio/ui/MicrophoneSetupDialog.h"
#include "audio/ui/SoundSetupDialog.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/AboutDialog.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/ui/HelpWindow.h"
#include "practice/ui/ResultsWindow.h"
#include "settings/PracticeSettings.h"
#include "setup/ui/SelectNotesDialog.h"
#include "setup/ui/SetupDialog.h"

namespace fm {

ModalDialogs::ModalDialogs(Devices devices, std::function<void(QDialog&)> runModal)
    : m_devices(devices), m_runModal(std::move(runModal))
{
}

void ModalDialogs::countdown(QWidget* owner)
{
    CountdownWindow window(owner);
    window.exec();
}

void ModalDialogs::results(QWidget* owner, const DrillResults& results)
{
    SystemResultsPrinter printer(owner);
    ResultsWindow window(owner, results, printer,
                         [owner] { return askNameWithDialog(owner); }, warningBox(owner));
    window.exec();
}

// With no callback injected, this falls back to the dialog's own exec().
void ModalDialogs::runModal(QDialog& dialog)
{
    if (m_runModal)
        m_runModal(dialog);
    else
        dialog.exec();
}

PracticeSettings ModalDialogs::setup(QWidget* owner, const PracticeSettings& settings)
{
    SetupDialog::Services services(m_devices.settings);
    services.selectNotes = [this](QWidget* parent, const NoteChoice& notes, const std::string& recorderKey) {
        return std::make_unique<SelectNotesDialog>(notes, recorderKey, m_devices.settings, parent);
    };
    services.microphoneSetup = [this](const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals,
                                      const std::string& recorderKey, QWidget* parent) {
        return std::make_unique<MicrophoneSetupDialog>(
            prefs, accidentals, recorderKey,
            MicrophoneSetupDialog::Services{m_devices.microphone, m_devices.sources, m_devices.volume,
                                            m_devices.settings, {}},
            parent);
    };
    services.soundSetup = [this](const SoundPrefs& prefs, const std::string& recorderKey, QWidget* parent) {
        return std::make_unique<SoundSetupDialog>(prefs, recorderKey,
                                                  SoundSetupDialog::Services{m_devices.midi, m_devices.settings, {}},
                                                  parent);
    };
    services.midiDeviceCount = [this] { return m_devices.midi.output().deviceCount(); };
    // The callback is copied as it is, so when none was injected Setup receives an empty function.
    services.runModal = m_runModal;
    // About is shown through this object's runModal, so it follows the injected callback, or
    // exec() when there is none.
    services.about = [this](QWidget* parent) {
        AboutDialog about(parent);
        runModal(about);
    };
    services.help = [](QWidget* parent) { HelpWindow::open(parent); };

    SetupDialog form5(settings, std::move(services), owner);
    runModal(form5);

    // Help opened from Setup belongs to Setup, so that the modal dialog lets
    // it be read; it stays open after Setup closes, with the practice window.
    auto* help = form5.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    // The help window moves only when it is still shown and there is an owner to take it. It also
    // moves only when the owner has no direct HelpWindow child yet, so the owner never gains a
    // second one.
    if (help && help->isVisible() && owner &&
        !owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Passing the current flags keeps it a top-level window. Changing the parent hides a
        // widget in Qt, so show() must follow.
        help->setParent(owner, help->windowFlags());
        help->show();
    }
    return form5.values();
}

} // namespace fm
