#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "audio/HeardNote.h"
#include "settings/PracticeSettings.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fm {

class MicrophoneSetupDialog;
class SelectNotesDialog;
class SettingsStore;
class SetupStepper;
class SoundSetupDialog;

// Form5, "Fipplemate - Setup": recorder type, layout, orientation, the
// timings of the drill and Follow Me, the sounds, the accidental
// preferences and the pitch standard; and from it Select Notes, Microphone Setup and Sound Setup.
// Each choice is a native radio button named after its selected picture
// ("KeyofC_True", "ASharpTrue", ...).
//
// It is the hub of the settings record: it takes the whole record and gives
// it back from values(). Its own choices (SetupChoices) change there only
// with OK, which saves them through the store; Cancel, Escape and the close
// box put back those handed in and save nothing. The other slices come back
// as the OK of their own dialogs left them, which saved them: Setup's Cancel
// does not undo them.
//
// Everything runs on the user-interface thread; an exchange blocks while
// its dialog is open.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // How the three exchanges get their dialogs and show them; tests script
    // them. `runModal` is exec() when empty. `midiDeviceCount` counts the
    // MIDI output devices when the dialog is made.
    struct Services {
        explicit Services(SettingsStore& store) : settings(store) {}

        // Saves Setup's choices on OK, and tells the learner when it cannot.
        SettingsStore& settings;
        // Each is handed its slice, and what it needs to know of the rest:
        // Select Notes edits the note choice for the recorder type selected
        // now, and Microphone Setup names notes as that type's written notes.
        std::function<std::unique_ptr<SelectNotesDialog>(QWidget* owner, const NoteChoice& notes,
                                                         const std::string& recorderKey)>
            selectNotes;
        std::function<std::unique_ptr<MicrophoneSetupDialog>(
            const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals, const std::string& recorderKey,
            QWidget* owner)>
            microphoneSetup;
        std::function<std::unique_ptr<SoundSetupDialog>(const SoundPrefs& prefs, const std::string& recorderKey,
                                                        QWidget* owner)>
            soundSetup;
        std::function<int()> midiDeviceCount;
        std::function<void(QDialog&)> runModal;
        // The About dialog and the help, from their buttons; nothing when empty.
        std::function<void(QWidget* owner)> about;
        std::function<void(QWidget* owner)> help;
    };

    SetupDialog(const PracticeSettings& settings, Services services, QWidget* owner = nullptr);
    ~SetupDialog() override;

    // The record as it stands for the caller: Setup's own choices as handed
    // in or as OK saved them, the other slices as their dialogs gave them.
    PracticeSettings values() const;

    // What the buttons do.
    void OkayClick();
    void SelectNotesClick();
    void MicrophoneSetupClick();
    void SoundSetupClick();

    // Without a MIDI output device the sound choices are unavailable.
    bool soundAvailable() const { return m_soundAvailable; }

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

private:
    void build();
    void buildPitchStandard();
    void runModal(QDialog& dialog);
    // Runs `chosen` with the id of a choice the learner selects.
    void onChosen(QButtonGroup* group, std::function<void(int)> chosen);
    // Shows the held values on the radio buttons and stepper boxes.
    void showChoices();
    void showSteppers();
    void showPitchStandard();
    void showSoundAvailability();

    Services m_services;
    // Setup's own choices as the learner makes them, the other slices as
    // their dialogs gave them back.
    PracticeSettings m_values;
    // Setup's own choices as handed in, or as OK saved them.
    SetupChoices m_confirmed;
    bool m_soundAvailable = true;
    bool m_showing = false; // choices being shown, not chosen

    QButtonGroup* m_key = nullptr;
    QButtonGroup* m_layout = nullptr;
    QButtonGroup* m_flip = nullptr;
    QButtonGroup* m_soundOnError = nullptr;
    QButtonGroup* m_pickaNote = nullptr;
    QButtonGroup* m_answerType = nullptr;
    std::array<QButtonGroup*, 5> m_accidentals{};
    std::array<SetupStepper*, 3> m_steppers{}; // drill timer, answer delay, answer duration
    QPushButton* m_soundSetup = nullptr;
    QWidget* m_pickaNoteGroup = nullptr;
    QRadioButton* m_playYes = nullptr;
    QRadioButton* m_playNo = nullptr;
    QRadioButton* m_answerPlay = nullptr;
    QRadioButton* m_answerBoth = nullptr;
    QComboBox* m_pitchCombo = nullptr;   // "PitchStandardCombo"
    QSpinBox* m_pitchStepper = nullptr;  // "PitchStandardStepper"
};

} // namespace fm
