/*
 * Tests how sound failures are sorted, phrased and reported once each. soundCauseOf sorts an
 * Error's reason into a SoundCause. soundOutputMessage and microphoneMessage turn a cause or
 * reason into one sentence whose next step depends on the SoundPlace. SoundTroubleMemory records
 * which causes were already told, and worked() clears that record. MIDIFunctions keeps one such
 * memory for every window that opens it: a successful OpenMIDIPort clears it, and tellFailure
 * marks the cause it phrases as told.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/MIDIFunctions.h"
#include "audio/SoundTrouble.h"
#include "support/RecordingMidiOutput.h"

namespace fm {
namespace {

// The reasons the platform gives, as they reach the windows.
const std::string kRefused = "MIDI device -1 (Built-in General MIDI synthesizer): no sound server (Connection refused)";
// A reason with no MIDI device prefix, so the server phrase must be recognised wherever it stands
// in the text.
const std::string kMixerRefused = "no sound server answers";
const std::string kNoSource = "no audio input device";
// A device failure that has nothing to do with the server: it sorts as Other, and its words reach
// the learner unchanged.
const std::string kSoundfont = "MIDI device -1 (Built-in synthesizer): no soundfont";

// The rows show that mentioning the sound server is not enough for NoServer: a stream refused with
// Access denied sorts as Other, and so does an empty reason.
TEST(SoundTrouble, CauseOfAFailureTellsNoServerFromNoDevice)
{
    const struct {
        std::string reason;
        SoundCause cause;
    } rows[]{
        {kRefused, SoundCause::NoServer},
        {kMixerRefused, SoundCause::NoServer},
        {"no sound server (nothing answers to record from)", SoundCause::NoServer},
        {kNoSource, SoundCause::NoInputDevice},
        {kSoundfont, SoundCause::Other},
        {"MIDI device -1 (Built-in synthesizer): the sound server refused the stream (Access denied)", SoundCause::Other},
        {"", SoundCause::Other},
    };
    // Streaming the reason names the failing row, since several rows expect the same cause.
    for (const auto& r : rows)
        EXPECT_EQ(soundCauseOf(Error{r.reason}), r.cause) << r.reason;
}

// One plain message per cause, its next step where the learner is.
TEST(SoundTrouble, OneMessagePerCauseWithTheNextStep)
{
    // Every no-server message starts with these words; only the closing step changes with the
    // place.
    const std::string noServer = "No sound server is running: start PulseAudio or PipeWire, then ";
    // The input-device counterpart: the same place-dependent endings follow it.
    const std::string noInput = "No audio input devices detected! Plug in a microphone or switch it on, then ";
    const struct {
        const char* what;
        std::string said;
        std::string expected;
    } rows[]{
        {"server refused, practising", soundOutputMessage(Error{kRefused}, SoundPlace::Practice),
         noServer + "press Replay."},
        {"server refused, Sound Setup", soundOutputMessage(Error{kRefused}, SoundPlace::SoundSetup),
         noServer + "press Test."},
        {"another device reason keeps its words", soundOutputMessage(Error{kSoundfont}, SoundPlace::SoundSetup),
         "Could not open MIDI port\n" + kSoundfont},
        {"no server to hear, practising", microphoneMessage(SoundCause::NoServer, SoundPlace::Practice),
         noServer + "press the microphone button again."},
        {"no server to hear, Microphone Setup", microphoneMessage(SoundCause::NoServer, SoundPlace::MicrophoneSetup),
         noServer + "open Microphone Setup again."},
        {"server without sources, practising", microphoneMessage(SoundCause::NoInputDevice, SoundPlace::Practice),
         noInput + "press the microphone button again."},
        {"server without sources, Microphone Setup",
         microphoneMessage(SoundCause::NoInputDevice, SoundPlace::MicrophoneSetup),
         noInput + "open Microphone Setup again."},
        {"device gone, practising",
         microphoneMessage(SoundCause::InputGone, SoundPlace::Practice, "The microphone stopped delivering sound."),
         "The microphone stopped delivering sound. Answer with the buttons, or switch the microphone on again."},
        {"device gone, Microphone Setup",
         microphoneMessage(SoundCause::InputGone, SoundPlace::MicrophoneSetup, "The microphone stopped delivering sound."),
         "The microphone stopped delivering sound. Check the microphone, then press Test."},
        {"a source that refuses the format",
         microphoneMessage(SoundCause::Other, SoundPlace::MicrophoneSetup, "the input device \"X\" did not start"),
         "The microphone could not be opened: the input device \"X\" did not start. Choose another input device, "
         "then press Test."},
    };
    // The what text names the row, because the produced and expected strings alone would not show
    // which place or cause failed.
    for (const auto& r : rows)
        EXPECT_EQ(r.said, r.expected) << r.what;
}

TEST(SoundTrouble, EachCauseIsToldOnceUntilSoundWorksAgain)
{
    SoundTroubleMemory told;
    EXPECT_TRUE(told.firstTime(SoundCause::NoServer));
    // The first query marked NoServer as told, so asking again reports nothing new.
    EXPECT_FALSE(told.firstTime(SoundCause::NoServer));
    // Another cause is news.
    EXPECT_TRUE(told.firstTime(SoundCause::NoInputDevice));
    // Once sound works, every cause is forgotten and becomes news again.
    told.worked();
    EXPECT_TRUE(told.firstTime(SoundCause::NoServer));
}

// The MIDI output remembers what was told for every window that opens it,
// and forgets it when a device opens.
TEST(SoundTrouble, TheOutputForgetsWhatWasToldWhenADeviceOpens)
{
    test::RecordingMidiOutput out;
    MIDIFunctions midi(out);
    // A non-empty openError makes the next open fail with that reason; clearing it lets the open
    // succeed.
    out.openError = kRefused;
    ASSERT_FALSE(midi.OpenMIDIPort(-1, 74));
    // The failed open does not mark the cause itself; this query is what marks NoServer as told,
    // so the repeated failure below finds it already told.
    EXPECT_TRUE(midi.troubleTold().firstTime(SoundCause::NoServer));
    ASSERT_FALSE(midi.OpenMIDIPort(-1, 74));
    EXPECT_FALSE(midi.troubleTold().firstTime(SoundCause::NoServer));
    out.openError.clear();
    // A device that opens clears the memory, as worked() would, so NoServer is news again.
    ASSERT_TRUE(midi.OpenMIDIPort(-1, 74));
    EXPECT_TRUE(midi.troubleTold().firstTime(SoundCause::NoServer));

    // What the practice window tells counts as told for the dialogs too.
    midi.troubleTold().worked();
    out.openError = kRefused;
    const Status refused = midi.OpenMIDIPort(-1, 74);
    ASSERT_FALSE(refused);
    // tellFailure returns the Practice wording for the cause of the error and records that cause
    // in the output's shared memory.
    EXPECT_EQ(midi.tellFailure(refused.error(), SoundPlace::Practice),
              "No sound server is running: start PulseAudio or PipeWire, then press Replay.");
    EXPECT_FALSE(midi.troubleTold().firstTime(SoundCause::NoServer));
}

} // namespace
} // namespace fm
