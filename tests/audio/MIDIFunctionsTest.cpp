#include <gtest/gtest.h>

#include <initializer_list>

#include "audio/MIDIFunctions.h"
#include "audio/MidiTuning.h"
#include "support/RecordingMidiOutput.h"

namespace fm {
namespace {

using Log = std::vector<std::string>;

TEST(MIDIFunctions, PacksStatusThenDataBytes)
{
    EXPECT_EQ(MIDIFunctions::pack(193, 74, 0), 0x4AC1u);
    EXPECT_EQ(MIDIFunctions::pack(145, 72, 127), 0x7F4891u);
    EXPECT_EQ(MIDIFunctions::pack(129, 99, 27), 0x1B6381u);
}

TEST(MIDIFunctions, OpenSendsTheProgramChangeAndCloseOnlyWhenOpen)
{
    test::RecordingMidiOutput out;
    MIDIFunctions midi(out);
    midi.CloseMIDIPort(); // nothing open: nothing to close
    const Status opened = midi.OpenMIDIPort(2, 74);
    ASSERT_TRUE(opened) << opened.error().message;
    midi.NoteOn(72, 27);
    midi.NoteOff(72, 27);
    midi.CloseMIDIPort();
    midi.CloseMIDIPort();
    EXPECT_EQ(out.log, (Log{"open 2", "msg 193 74 0", "msg 145 72 27", "msg 129 72 27", "close"}));
}

TEST(MIDIFunctions, FailedOpenPassesTheDevicesReasonOnAndSendsNothing)
{
    test::RecordingMidiOutput out;
    out.openError = "MIDI device -1 (synthesizer): no soundfont found";
    MIDIFunctions midi(out);
    const Status opened = midi.OpenMIDIPort(-1, 74);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "MIDI device -1 (synthesizer): no soundfont found");
    midi.NoteOn(72, 127);
    midi.NoteOff(72, 127);
    midi.CloseMIDIPort();
    EXPECT_EQ(out.log, (Log{"open -1 failed"}));
    EXPECT_FALSE(midi.isOpen());
}

// The device closes itself before it tries to open again, so after a failed
// reopen there is nothing left to send to.
TEST(MIDIFunctions, FailedReopenLeavesNothingOpen)
{
    test::RecordingMidiOutput out;
    MIDIFunctions midi(out);
    ASSERT_TRUE(midi.OpenMIDIPort(0, 74));
    out.openError = "MIDI device 3 (keyboard): unplugged";
    EXPECT_FALSE(midi.OpenMIDIPort(3, 74));
    midi.NoteOn(72, 127);
    midi.CloseMIDIPort();
    EXPECT_EQ(out.log, (Log{"open 0", "msg 193 74 0", "open 3 failed"}));
    EXPECT_FALSE(midi.isOpen());
}

// The tuning RPNs on the channel the notes use, as a device receives them.
Log tuningOnChannel2(int a4)
{
    Log out;
    for (const std::uint32_t m : tuningMessages(MIDIFunctions::kChannel, centsFrom440(a4)))
        out.push_back("msg " + std::to_string(m & 0xFF) + " " + std::to_string((m >> 8) & 0xFF) + " " +
                      std::to_string((m >> 16) & 0xFF));
    return out;
}

Log joined(std::initializer_list<Log> parts)
{
    Log out;
    for (const Log& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Every open tunes the device after its program change, and a change of
// standard tunes an open device at once. At 440 a device is left alone
// until this program has tuned one: then 440 is sent to put it back.
TEST(MIDIFunctions, PitchStandardTunesEveryOpenAndAnOpenDeviceAtOnce)
{
    test::RecordingMidiOutput out;
    MIDIFunctions midi(out);
    EXPECT_EQ(midi.pitchStandard(), 440);
    ASSERT_TRUE(midi.OpenMIDIPort(0, 74));
    midi.setPitchStandard(440); // unchanged: nothing sent
    EXPECT_EQ(out.log, (Log{"open 0", "msg 193 74 0"}));

    out.log.clear();
    midi.setPitchStandard(415);
    midi.NoteOn(72, 100);
    ASSERT_TRUE(midi.OpenMIDIPort(2, 74));
    EXPECT_EQ(out.log, joined({tuningOnChannel2(415), {"msg 145 72 100", "open 2", "msg 193 74 0"},
                               tuningOnChannel2(415)}));

    out.log.clear();
    midi.CloseMIDIPort();
    midi.setPitchStandard(442); // closed: kept for the next open
    midi.setPitchStandard(440);
    ASSERT_TRUE(midi.OpenMIDIPort(1, 74));
    EXPECT_EQ(out.log, joined({{"close", "open 1", "msg 193 74 0"}, tuningOnChannel2(440)}));
    EXPECT_EQ(midi.pitchStandard(), 440);

    // A failed open sends no tuning.
    out.log.clear();
    midi.setPitchStandard(443);
    out.openError = "unplugged";
    EXPECT_FALSE(midi.OpenMIDIPort(1, 74));
    EXPECT_EQ(out.log, joined({tuningOnChannel2(443), {"open 1 failed"}}));
}

} // namespace
} // namespace fm
