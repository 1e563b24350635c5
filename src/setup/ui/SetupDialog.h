#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/HeardNote.h"
#include "common/NoteCatalogue.h"
#include "settings/PracticeSettings.h"
#include "setup/SetupChoices.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fm {

class MicrophoneSetupDialog;
class SelectNotesDialog;
class SoundSetupDialog;

// Form5, "Fipplemate - Setup": recorder type, layout, orientation, the
// timings of the drill and Follow Me, the sounds and the accidental
// preferences; and from it Select Notes, Microphone Setup and Sound Setup.
// Each choice is a native radio button named after its selected picture
// ("KeyofC_True", "ASharpTrue", ...). OK writes the Setup keys; Cancel,
// Escape and the close box give back the values handed in. Values only the
// other dialogs change are passed through and never restored: those dialogs
// save them on their own OK.
//
// Everything runs on the user-interface thread; an exchange blocks while
// its dialog is open.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // How the three exchanges get their dialogs and show them; tests script
    // them. `runModal` is exec() when empty. `midiDeviceCount` counts the
    // MIDI output devices when SetMidiDeviceNumber runs.
    struct Services {
        std::function<std::unique_ptr<SelectNotesDialog>(QWidget* owner)> selectNotes;
        // Each is handed its slice, and what it needs to know of the rest.
        std::function<std::unique_ptr<MicrophoneSetupDialog>(
            const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals, QWidget* owner)>
            microphoneSetup;
        std::function<std::unique_ptr<SoundSetupDialog>(const SoundPrefs& prefs, const std::string& recorderKey,
                                                        QWidget* owner)>
            soundSetup;
        std::function<int()> midiDeviceCount;
        std::function<void(QDialog&)> runModal;
        // The About dialog and the help, from their buttons; nothing when empty.
        std::function<void(QWidget* owner)> about;
        std::function<void(QWidget* owner)> help;
        // Says that the setup could not be saved; a warning box when empty.
        std::function<void(const QString& message)> warn;
    };

    explicit SetupDialog(Services services, QWidget* owner = nullptr);
    ~SetupDialog() override;

    // In the order the practice window calls them.
    void SetRecorderKey(const std::string& PassRecorderKey);
    void SetLayout(const std::string& PassLayout);
    void SetFlip(std::int16_t PassFlip);
    void SetDrillTimer(std::int16_t PassDrillTimer);
    void SetAnswerDelay(std::int16_t PassAnswerDelay);
    void SetAnswerDuration(std::int16_t PassAnswerDuration);
    void SetPickaNote_Sound(const std::string& PassPickaNote_Sound);
    void SetSoundonError(const std::string& PassSoundonError);
    void SetAnswerType(const std::string& PassAnswerType);
    void SetABAccidental(const std::string& PassABAccidental);
    void SetCDAccidental(const std::string& PassCDAccidental);
    void SetDEAccidental(const std::string& PassDEAccidental);
    void SetFGAccidental(const std::string& PassFGAccidental);
    void SetGAAccidental(const std::string& PassGAAccidental);
    void SetActiveNotes(const NoteTable<std::string>& PassC_ActiveNotes,
                        const NoteTable<std::string>& PassF_ActiveNotes);
    void SetWeight(const NoteTable<std::int16_t>& PassWeightC, const NoteTable<std::int16_t>& PassWeightF);
    void SetAutoWeighting(const std::string& PassAutoWeighting);
    void SetSquelchValue(std::int32_t PassSquelchValue);
    void SetViewScale(std::int16_t PassViewScale);
    void SetPeakHeight(std::int32_t PassPeakHeight);
    void SetMicVolume(std::int32_t PassMicVolume);
    void SetWAVEDeviceNumber(std::int32_t PassWAVEDeviceNumber);
    void SetWAVEDeviceName(const std::string& PassWAVEDeviceName);
    // The listening switches, which only Microphone Setup changes.
    void SetAutoNoiseFloor(const std::string& PassAutoNoiseFloor) { m_values.autoNoiseFloor = PassAutoNoiseFloor; }
    void SetToneCheck(const std::string& PassToneCheck) { m_values.toneCheck = PassToneCheck; }
    void SetJudgeWhilePlaying(const std::string& PassJudgeWhilePlaying)
    {
        m_values.judgeWhilePlaying = PassJudgeWhilePlaying;
    }
    void SetFollowFastPlaying(const std::string& PassFollowFastPlaying)
    {
        m_values.followFastPlaying = PassFollowFastPlaying;
    }
    void SetFingering(const NoteTable<std::string>& PassC_Fingering, const NoteTable<std::string>& PassF_Fingering,
                      const NoteTable<std::string>& PassDefaultFingering);
    void SetVolume(std::int32_t PassVolume);
    // Counts the MIDI output devices: with none, the sound choices are unavailable.
    void SetMidiDeviceNumber(std::int32_t PassMidiDeviceNumber);
    void SetInstrumentNumber(std::int32_t PassInstrumentNumber);
    void SetNoteDuration(std::int16_t PassNoteDuration);

    std::string GetRecorderKey() const { return m_values.recorderKey; }
    std::string GetLayout() const { return m_values.layout; }
    std::int16_t GetFlip() const { return m_values.flip; }
    std::int16_t GetDrillTimer() const { return m_values.drillTimer; }
    std::int16_t GetAnswerDelay() const { return m_values.answerDelay; }
    std::int16_t GetAnswerDuration() const { return m_values.answerDuration; }
    std::string GetPickaNote_Sound() const { return m_values.pickaNoteSound; }
    std::string GetSoundonError() const { return m_values.soundOnError; }
    std::string GetAnswerType() const { return m_values.answerType; }
    std::string GetABAccidental() const { return m_values.abAccidental; }
    std::string GetCDAccidental() const { return m_values.cdAccidental; }
    std::string GetDEAccidental() const { return m_values.deAccidental; }
    std::string GetFGAccidental() const { return m_values.fgAccidental; }
    std::string GetGAAccidental() const { return m_values.gaAccidental; }
    void GetActiveNotes(NoteTable<std::string>& PassC_ActiveNotes, NoteTable<std::string>& PassF_ActiveNotes) const;
    void GetWeight(NoteTable<std::int16_t>& PassWeightC, NoteTable<std::int16_t>& PassWeightF) const;
    std::string GetAutoWeighting() const { return m_values.autoWeighting; }
    // Squelch and peak height go back as 16-bit values.
    std::int16_t GetSquelchValue() const { return static_cast<std::int16_t>(m_values.squelchValue); }
    std::int16_t GetViewScale() const { return m_values.viewScale; }
    std::int16_t GetPeakHeight() const { return static_cast<std::int16_t>(m_values.peakHeight); }
    std::int32_t GetMicVolume() const { return m_values.micVolume; }
    std::int32_t GetWAVEDeviceNumber() const { return m_values.waveDeviceNumber; }
    std::string GetWAVEDeviceName() const { return m_values.waveDeviceName; }
    std::string GetAutoNoiseFloor() const { return m_values.autoNoiseFloor; }
    std::string GetToneCheck() const { return m_values.toneCheck; }
    std::string GetJudgeWhilePlaying() const { return m_values.judgeWhilePlaying; }
    std::string GetFollowFastPlaying() const { return m_values.followFastPlaying; }
    void GetFingering(NoteTable<std::string>& PassC_Fingering, NoteTable<std::string>& PassF_Fingering) const;
    std::int32_t GetVolume() const { return m_values.volume; }
    std::int32_t GetMidiDeviceNumber() const { return m_values.midiDeviceNumber; }
    std::int32_t GetInstrumentNumber() const { return m_values.instrumentNumber; }
    std::int16_t GetNoteDuration() const { return m_values.noteDuration; }

    // Every Set procedure in order, from a settings record; and every Get
    // procedure in order, into one. Fields the dialog does not hold stay.
    void setAll(const PracticeSettings& s);
    void getAll(PracticeSettings& s) const;

    // What the buttons do.
    void OkayClick();
    void SelectNotesClick();
    void MicrophoneSetupClick();
    void SoundSetupClick();
    void TimerDownClick();
    void TimerUpClick();
    void AnswerDelayDownClick();
    void AnswerDelayUpClick();
    void AnswerDurationDownClick();
    void AnswerDurationUpClick();

    bool soundAvailable() const { return m_soundAvailable; }

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

private:
    void build();
    void runModal(QDialog& dialog);
    // Runs `chosen` with the id of a choice the learner selects.
    void onChosen(QButtonGroup* group, std::function<void(int)> chosen);
    // Shows the held values on the radio buttons and stepper boxes.
    void showChoices();
    void showSteppers();
    void showSoundAvailability();
    void takeEntryCopies();

    Services m_services;
    PracticeSettings m_values;
    SetupChoices m_entry;
    bool m_soundAvailable = true;
    bool m_showing = false; // choices being shown, not chosen

    QButtonGroup* m_key = nullptr;
    QButtonGroup* m_layout = nullptr;
    QButtonGroup* m_flip = nullptr;
    QButtonGroup* m_soundOnError = nullptr;
    QButtonGroup* m_pickaNote = nullptr;
    QButtonGroup* m_answerType = nullptr;
    std::array<QButtonGroup*, 5> m_accidentals{};
    QLabel* m_timerBox = nullptr;
    QLabel* m_delayBox = nullptr;
    QLabel* m_durationBox = nullptr;
    QPushButton* m_soundSetup = nullptr;
    QWidget* m_pickaNoteGroup = nullptr;
    QRadioButton* m_playYes = nullptr;
    QRadioButton* m_playNo = nullptr;
    QRadioButton* m_answerPlay = nullptr;
    QRadioButton* m_answerBoth = nullptr;
};

} // namespace fm
