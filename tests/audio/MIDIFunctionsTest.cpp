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
    ASSERT_TRUE(midi.OpenMIDIPort(2, 74));
    midi.NoteOn(72, 27);
    midi.NoteOff(72, 27);
    midi.CloseMIDIPort();
    midi.CloseMIDIPort();
    EXPECT_EQ(out.log, (Log{"open 2", "msg 193 74 0", "msg 145 72 27", "msg 129 72 27", "close"}));
}

TEST(MIDIFunctions, FailedOpenSendsNothing)
{
    test::RecordingMidiOutput out;
    out.openSucceeds = false;
    MIDIFunctions midi(out);
    EXPECT_FALSE(midi.OpenMIDIPort(-1, 74));
    midi.NoteOn(72, 127);
    midi.NoteOff(72, 127);
    midi.CloseMIDIPort();
    EXPECT_EQ(out.log, (Log{"open -1 failed"}));
    EXPECT_FALSE(midi.isOpen());
}

} // namespace
} // namespace fm
