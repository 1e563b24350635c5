#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "practice/NotePlayer.h"
#include "support/RecordingMidiOutput.h"
#include "support/RecordingDelay.h"

namespace fm {
namespace {

using Log = std::vector<std::string>;

// The MIDI traffic, the delays and the discards in one log, so their order shows.
struct Player {
    test::RecordingMidiOutput output;
    MIDIFunctions midi{output};
    test::RecordingDelay delay{output.log};
    std::vector<std::string> warnings;
    NotePlayer player{midi, delay,
                      {[this](const std::string& m) { warnings.push_back(m); },
                       [this] { output.log.push_back("discard"); }}};
};

TEST(NotePlayer, SoundsTheNoteThenDiscardsWhatWasHeard)
{
    SoundPrefs sound;
    sound.midiDeviceNumber = 2;
    sound.volume = 90;
    sound.instrumentNumber = 73;
    sound.noteDuration = 450;
    struct Case {
        const char* name;
        void (*play)(NotePlayer&, const SoundPrefs&);
        Log log;
    };
    const Case cases[] = {
        {"a note, as the preferences say",
         [](NotePlayer& p, const SoundPrefs& s) { p.playNote(s, 72, {}); },
         {"open 2", "msg 193 73 0", "msg 145 72 90", "wait 450", "msg 129 72 90", "close", "discard"}},
        {"the error note, on its own instrument and length",
         [](NotePlayer& p, const SoundPrefs& s) { p.playErrorNote(s, {}); },
         {"open 2", "msg 193 20 0", "msg 145 22 90", "wait 600", "msg 129 22 90", "close", "discard"}},
        {"any note",
         [](NotePlayer& p, const SoundPrefs& s) { p.play(s, 60, 0, 1, {}); },
         {"open 2", "msg 193 0 0", "msg 145 60 90", "wait 1", "msg 129 60 90", "close", "discard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        c.play(p.player, sound);
        EXPECT_EQ(p.output.log, c.log);
        EXPECT_EQ(p.player.played(), 1u);
        EXPECT_TRUE(p.warnings.empty());
    }
}

// One message per failure, not per note; the note still takes its time and
// what was heard meanwhile is still thrown away.
TEST(NotePlayer, AFailedOpenIsToldOncePerFailure)
{
    Player p;
    const SoundPrefs sound;
    p.output.openError = "MIDI device -1: busy";
    p.player.playNote(sound, 72, {});
    p.player.playNote(sound, 72, {});
    EXPECT_EQ(p.output.log, (Log{"open -1 failed", "wait 1000", "discard", "open -1 failed", "wait 1000", "discard"}));
    const std::string message = "Could not open MIDI port\nMIDI device -1: busy";
    EXPECT_EQ(p.warnings, Log{message});

    p.output.openError.clear();
    p.player.playNote(sound, 72, {});
    EXPECT_EQ(p.warnings.size(), 1u);
    p.output.openError = "MIDI device -1: busy";
    p.player.playNote(sound, 72, {});
    p.player.playNote(sound, 72, {});
    EXPECT_EQ(p.warnings, (Log{message, message}));
    EXPECT_EQ(p.player.played(), 5u);
}

// The note's time passes on the delay: the window is free meanwhile, and
// the caller hears of the end only when the time is up.
TEST(NotePlayer, TheNoteEndsWhenItsTimeHasPassed)
{
    Player p;
    p.delay.holding = true;
    SoundPrefs sound;
    sound.noteDuration = 450;
    int done = 0;
    p.player.playNote(sound, 72, [&done] { ++done; });
    EXPECT_EQ(p.output.log, (Log{"open -1", "msg 193 74 0", "msg 145 72 127", "wait 450"}));
    EXPECT_TRUE(p.player.sounding());
    EXPECT_EQ(p.player.played(), 0u);
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(p.delay.runNext());
    EXPECT_EQ(p.output.log,
              (Log{"open -1", "msg 193 74 0", "msg 145 72 127", "wait 450", "msg 129 72 127", "close", "discard"}));
    EXPECT_FALSE(p.player.sounding());
    EXPECT_EQ(p.player.played(), 1u);
    EXPECT_EQ(done, 1);
}

// Stopped by the window (a mode change, Exit), by the next note, or by the
// player's end, a sounding note ends at once as its time would have ended
// it; its callback never runs, not even when the delay comes late.
TEST(NotePlayer, ANoteCutShortEndsAtOnceAndNeverCallsBack)
{
    struct Case {
        const char* name;
        void (*cut)(Player&);
        Log after; // logged after the first note's start
    };
    const Case cases[] = {
        {"stopped", [](Player& p) { p.player.stop(); }, {"msg 129 72 127", "close", "discard"}},
        {"the next note",
         [](Player& p) { p.player.playNote(SoundPrefs{}, 74, {}); },
         {"msg 129 72 127", "close", "discard", "open -1", "msg 193 74 0", "msg 145 74 127", "wait 1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        p.delay.holding = true;
        int done = 0;
        p.player.playNote(SoundPrefs{}, 72, [&done] { ++done; });
        p.output.log.clear();
        c.cut(p);
        EXPECT_EQ(p.output.log, c.after);
        EXPECT_EQ(p.player.played(), 1u);
        p.output.log.clear();
        p.player.stop(); // nothing sounds now but the next note, if any
        p.delay.runAll();
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(p.player.sounding());
    }
}

TEST(NotePlayer, StopWithNothingSoundingSendsNothing)
{
    Player p;
    p.player.stop();
    p.player.playNote(SoundPrefs{}, 72, {});
    p.output.log.clear();
    p.player.stop();
    EXPECT_TRUE(p.output.log.empty());
    EXPECT_EQ(p.player.played(), 1u);
}

TEST(NotePlayer, APlayerGoneSilencesItsNote)
{
    test::RecordingMidiOutput output;
    MIDIFunctions midi{output};
    test::RecordingDelay delay{output.log};
    delay.holding = true;
    {
        NotePlayer player{midi, delay, {}};
        player.playNote(SoundPrefs{}, 72, {});
    }
    EXPECT_EQ(output.log, (Log{"open -1", "msg 193 74 0", "msg 145 72 127", "wait 1000", "msg 129 72 127", "close"}));
}

} // namespace
} // namespace fm
