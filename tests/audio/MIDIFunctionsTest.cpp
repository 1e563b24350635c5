#include <gtest/gtest.h>

#include "audio/MIDIFunctions.h"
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

} // namespace
} // namespace fm
