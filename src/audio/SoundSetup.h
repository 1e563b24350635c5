#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "common/Result.h"
#include "settings/PracticeSettings.h"
#include "settings/SettingsStore.h"

// The Sound Setup dialog without its widgets: the values it hands back, the
// arithmetic of its controls, its lists, and what each choice does to the
// MIDI output. Everything runs on the UI thread; nothing here waits.
namespace fm {

// The volume slider's position 0..10 stands for the velocity position × 10
// + 27, so 27 to 127 in steps of 10.
inline constexpr int kVolumeSliderMax = 10;
// A velocity's position: (volume − 27) ÷ 10, halves to even, held to 0..10.
int volumeSliderPosition(std::int32_t volume);
std::int32_t sliderVolume(int position);

// Note duration, milliseconds; the scroll bar steps by 100.
inline constexpr int kShortestNoteMs = 300;
inline constexpr int kLongestNoteMs = 2000;
inline constexpr int kNoteStepMs = 100;
// Durations the scroll bar cannot show are held to its ends.
std::int16_t clampNoteDuration(int milliseconds);
// " 1000 ms": the settings file's number style B and the unit.
std::string durationCaption(int milliseconds);

// The 28 test notes of the recorder by their written names, NoteIndex 1
// first: "C4", "C#/Db4", … "D#/Eb6" for key "C" (sounding an octave
// higher), "F4", "F#/Gb4", … "G#/Ab6" for any other key.
std::vector<std::string> testNoteNames(std::string_view recorderKey);
// The MIDI note of the test list's entry at `position` (from 0): 72 and up
// for key "C", 65 and up otherwise.
std::int16_t testMidiNote(std::string_view recorderKey, int position);

// An entry of the output device list.
struct OutputDevice {
    std::string name;
    std::int32_t number; // the number the device opens by; -1 the default
};

// The default device (-1) first under its own name, then every other device
// whose name can be read, in device order. The counted device that -1 opens
// too is not listed twice.
std::vector<OutputDevice> listOutputDevices(MidiOutput& output);

// The entry that shows a stored device number: the one that carries it.
// A device that is gone (or never was) falls back to the default device's
// entry, else to the first; nothing when the list is empty.
std::optional<std::size_t> deviceEntry(const std::vector<OutputDevice>& devices, std::int32_t device);

// The instrument list's entry for a program; programs beyond General MIDI's
// 0..127 show as the nearest one.
int instrumentEntry(std::int32_t instrumentNumber);

// The [MIDI] slice as the dialog's controls change it, and the slice Cancel
// goes back to.
class SoundSetup {
public:
    // The volume takes the slider's step and the duration the scroll bar's
    // range at once; Cancel gives back both as they came. The test notes are
    // those of `recorderKey`.
    SoundSetup(MIDIFunctions& midi, const SoundPrefs& handedIn, std::string recorderKey);

    // As the dialog opens, in this order: the stored instrument's entry opens
    // the stored device with its program change; then the devices are listed
    // and the entry that shows the stored device opens it again (or the one
    // it falls back to). Nothing opens with an empty list.
    Status openStoredInstrument();
    Status openListedDevice();

    const SoundPrefs& values() const { return m_values; }
    const std::string& recorderKey() const { return m_key; }
    // Empty until openListedDevice().
    const std::vector<OutputDevice>& devices() const { return m_devices; }
    const std::vector<std::string>& testNotes() const { return m_testNotes; }
    int volumeSlider() const { return volumeSliderPosition(m_values.volume); }
    const std::string& durationText() const { return m_durationText; }
    // The causes of failed opens told already (shared with every other user
    // of the MIDI output).
    SoundTroubleMemory& troubleTold() { return m_midi.troubleTold(); }

    // The controls. A choice closes the device and opens the chosen one with
    // the instrument's program change; when that fails the value is kept,
    // nothing sounds until the next choice, and the reason comes back.
    Status chooseInstrument(int entry);
    Status chooseDevice(std::int32_t device);
    void moveVolumeSlider(int position);
    void changeDuration(int milliseconds);

    // Test: the note of the test list's entry sounds at the volume until
    // endTestNote, which the caller schedules noteDuration later. A note
    // still sounding ends first. With no device open it opens the chosen
    // one first (the server may have started since); when that fails,
    // nothing sounds and the reason comes back.
    Status startTestNote(int position);
    // The note-off, with the velocity of its note-on. Nothing when no test
    // note sounds; every close of the device comes after it.
    void endTestNote();
    bool testNoteSounding() const { return m_sounding.has_value(); }

    // OK: the device closes, and the four keys are saved even when nothing
    // changed. A failed save is told by the store and comes back.
    Status confirm(SettingsStore& store);
    // Cancel: the device closes and the values are those handed in.
    void cancel();
    // Ends the test note and closes the device; for every way out.
    void release();

private:
    Status reopen();

    MIDIFunctions& m_midi;
    SoundPrefs m_values;
    SoundPrefs m_handedIn;
    std::string m_key;
    std::vector<OutputDevice> m_devices;
    std::vector<std::string> m_testNotes;
    std::string m_durationText;
    struct Sounding {
        std::int16_t note;
        std::int32_t velocity;
    };
    std::optional<Sounding> m_sounding;
};

} // namespace fm
