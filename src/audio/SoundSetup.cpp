/*
 * Turns the Sound Setup controls into the [MIDI] values and drives the MIDI output from them. Free
 * functions do the arithmetic and build the lists. SoundSetup keeps its working values beside the
 * ones handed in, so cancel can put those back. Each device or instrument choice goes through
 * reopen, which ends any test note and closes the port before opening again. startTestNote
 * remembers the note it sends, so endTestNote can stop it with the same velocity.
 */
#include "SoundSetup.h"

#include <algorithm>
#include <array>
#include <utility>

#include "audio/GeneralMidi.h"
#include "common/NoteCatalogue.h"
#include "common/NumberFormat.h"
#include "settings/SettingsFile.h"

namespace fm {

int volumeSliderPosition(std::int32_t volume)
{
    // Subtracting 27 and dividing by 10 undoes sliderVolume. For example, 100 gives 7.3, so 7, and
    // 82 gives 5.5, which rounds to even 6; a volume of 0 gives -3, held to 0.
    const double position = roundHalfEven((static_cast<double>(volume) - 27.0) / 10.0);
    return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(kVolumeSliderMax)));
}

std::int32_t sliderVolume(int position)
{
    // Position 7 gives 97, so a volume of 100 passed through the slider comes back as 97.
    return position * 10 + 27;
}

std::int16_t clampNoteDuration(int milliseconds)
{
    return static_cast<std::int16_t>(std::clamp(milliseconds, kShortestNoteMs, kLongestNoteMs));
}

std::string durationCaption(int milliseconds)
{
    return styleB(milliseconds) + " ms";
}

std::vector<std::string> testNoteNames(std::string_view recorderKey)
{
    static constexpr std::array<const char*, 12> kNames{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                        "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    // Written names, as the learner reads the notes: the soprano's lowest is
    // its C4, though it sounds C5.
    std::size_t name = isKeyC(recorderKey) ? 0 : 5;
    int octave = 4;
    std::vector<std::string> notes;
    // The name index wraps from B back to C, and that wrap is what moves the octave up.
    for (int i = 0; i < kNoteCount; ++i, name = (name + 1) % kNames.size()) {
        // The first note never bumps the octave, so key C starts at C4; for any other key the wrap
        // after B4 makes the next C read C5.
        if (i > 0 && name == 0)
            ++octave;
        notes.push_back(kNames[name] + std::to_string(octave));
    }
    return notes;
}

std::int16_t testMidiNote(std::string_view recorderKey, int position)
{
    // The test list's entry 0 is note 1 for midiNote.
    return static_cast<std::int16_t>(midiNote(recorderKey, position + 1));
}

std::vector<OutputDevice> listOutputDevices(MidiOutput& output)
{
    std::vector<OutputDevice> devices;
    // An empty name leaves the entry out, the default's included.
    if (std::string name = output.deviceName(-1); !name.empty())
        devices.push_back({std::move(name), -1});
    const int alsoDefault = output.defaultDevice();
    const int count = output.deviceCount();
    for (int device = 0; device < count; ++device) {
        // The counted device that -1 also opens is skipped so it does not show twice.
        if (device == alsoDefault)
            continue;
        if (std::string name = output.deviceName(device); !name.empty())
            devices.push_back({std::move(name), device});
    }
    return devices;
}

std::optional<std::size_t> deviceEntry(const std::vector<OutputDevice>& devices, std::int32_t device)
{
    const auto carrying = [&](std::int32_t number) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].number == number)
                return i;
        return std::nullopt;
    };
    // For example, with entries numbered -1, 0 and 2, a stored 2 gives entry 2, and a stored 5
    // gives entry 0 through the -1 fallback.
    if (auto entry = carrying(device))
        return entry;
    if (auto entry = carrying(-1))
        return entry;
    if (!devices.empty())
        return 0;
    return std::nullopt;
}

int instrumentEntry(std::int32_t instrumentNumber)
{
    // For example, a stored -1 shows as entry 0.
    return std::clamp(instrumentNumber, 0, kGeneralMidiPrograms - 1);
}

SoundSetup::SoundSetup(MIDIFunctions& midi, const SoundPrefs& handedIn, std::string recorderKey)
    : m_midi(midi), m_values(handedIn), m_handedIn(handedIn), m_key(std::move(recorderKey))
{
    // Passing the volume through the slider snaps it to a step (100 becomes 97), and the duration
    // is held to its range, while m_handedIn keeps both unchanged for cancel.
    moveVolumeSlider(volumeSliderPosition(handedIn.volume));
    changeDuration(handedIn.noteDuration);
    m_testNotes = testNoteNames(m_key);
}

Status SoundSetup::openStoredInstrument()
{
    return chooseInstrument(instrumentEntry(m_values.instrumentNumber));
}

Status SoundSetup::openListedDevice()
{
    m_devices = listOutputDevices(m_midi.output());
    // With an empty list nothing opens and an empty Status comes back.
    if (const auto entry = deviceEntry(m_devices, m_values.midiDeviceNumber))
        return chooseDevice(m_devices[*entry].number);
    return {};
}

Status SoundSetup::chooseInstrument(int entry)
{
    // The value is stored before the reopen, so it stays even when the open fails.
    m_values.instrumentNumber = entry;
    return reopen();
}

Status SoundSetup::chooseDevice(std::int32_t device)
{
    m_values.midiDeviceNumber = device;
    return reopen();
}

Status SoundSetup::reopen()
{
    // Closing first ends any test note, so its note-off reaches the port its note-on went to.
    release();
    return m_midi.OpenMIDIPort(m_values.midiDeviceNumber, m_values.instrumentNumber);
}

void SoundSetup::moveVolumeSlider(int position)
{
    m_values.volume = sliderVolume(position);
}

void SoundSetup::changeDuration(int milliseconds)
{
    m_values.noteDuration = clampNoteDuration(milliseconds);
    m_durationText = durationCaption(m_values.noteDuration);
}

Status SoundSetup::startTestNote(int position)
{
    endTestNote();
    // An out-of-range position sounds nothing and reports no error, once any earlier note has
    // ended.
    if (position < 0 || position >= kNoteCount)
        return {};
    if (!m_midi.isOpen())
        if (Status opened = reopen(); !opened)
            return opened;
    // Recording the velocity lets endTestNote send the matching note-off even if the slider moves
    // in between.
    const Sounding note{testMidiNote(m_key, position), m_values.volume};
    m_midi.NoteOn(note.note, note.velocity);
    m_sounding = note;
    return {};
}

void SoundSetup::endTestNote()
{
    // Clearing m_sounding before the note-off makes a second call do nothing.
    if (const auto note = std::exchange(m_sounding, std::nullopt))
        m_midi.NoteOff(note->note, note->velocity);
}

void SoundSetup::release()
{
    endTestNote();
    m_midi.CloseMIDIPort();
}

Status SoundSetup::confirm(SettingsStore& store)
{
    release();
    PracticeSettings record;
    // The whole working slice goes into the record, changed or not.
    record.sound() = m_values;
    return store.save(SettingsWriter::Sound, record);
}

void SoundSetup::cancel()
{
    release();
    // The port stays closed; a later test note opens it again.
    m_values = m_handedIn;
}

} // namespace fm
