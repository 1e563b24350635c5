// The built-in synthesizer through a real sound server: a note played the way
// the practice window plays it is heard on the server's null sink at the
// catalogue's pitch. Runs under tests/audio/with-pulseaudio.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "audio/SoundTrouble.h"
#include "audio/platform/PulseDefaultSource.h"
#include "audio/platform/SoundSources.h"
#include "audio/platform/SystemMidiOutput.h"
#include "common/NoteCatalogue.h"
#include "support/SinkRecorder.h"
#include "support/Spectrum.h"

namespace fm {
namespace {

// Stops or starts the private server, as a crash and a restart would.
void daemon(const char* action)
{
    const char* script = std::getenv("PULSE_TEST_DAEMON");
    ASSERT_NE(script, nullptr) << "run under with-pulseaudio.sh";
    ASSERT_EQ(std::system((std::string(script) + " " + action).c_str()), 0) << action;
}

// Plays a note for 1.2 s and checks that the server's sink heard it at its
// pitch.
void expectHeard(MIDIFunctions& midi, int note, const std::string& what)
{
    test::SinkRecorder recorder;
    ASSERT_TRUE(recorder.waitForData(std::chrono::seconds(4)));
    const Status opened = midi.OpenMIDIPort(-1, 74);
    ASSERT_TRUE(opened) << what << ": " << opened.error().message;
    midi.NoteOn(static_cast<std::int16_t>(note), 127);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    midi.NoteOff(static_cast<std::int16_t>(note), 127);
    midi.CloseMIDIPort();
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the tail reaches the sink
    const auto sound = recorder.finish();
    ASSERT_GT(sound.size(), 44100u);

    const auto loudest = test::loudestWindow(sound, 16384);
    ASSERT_GT(test::peak(loudest), 3000) << "nothing heard: " << what;
    const double expected = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    const double measured = test::dominantFrequency(loudest, 44100);
    EXPECT_NEAR(1200.0 * std::log2(measured / expected), 0.0, 30.0) << what << ": " << measured << " Hz";
}

TEST(SoundServer, BuiltInSynthPlaysTheNoteThroughTheServer)
{
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under with-pulseaudio.sh";
    SystemMidiOutput output; // plays through the server named by PULSE_SERVER
    MIDIFunctions midi(output);
    for (const char* key : {"C", "F"})
        expectHeard(midi, midiNote(key, 8), std::string("key ") + key);
}

// The server dies while a note sounds and comes back: the next note is
// heard again, without a new synthesizer.
TEST(SoundServer, SoundComesBackAfterTheServerRestarts)
{
    SystemMidiOutput output;
    MIDIFunctions midi(output);
    const int note = midiNote("C", 8);
    expectHeard(midi, note, "before the crash");

    ASSERT_TRUE(midi.OpenMIDIPort(-1, 74));
    midi.NoteOn(static_cast<std::int16_t>(note), 127);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    daemon("stop");
    // The later tests need the server, whatever fails here.
    struct Restart {
        bool needed = true;
        ~Restart()
        {
            if (needed)
                std::system((std::string(std::getenv("PULSE_TEST_DAEMON")) + " start").c_str());
        }
    } restart;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    midi.NoteOff(static_cast<std::int16_t>(note), 127);
    midi.CloseMIDIPort();

    // While the server is down the open fails, and says why.
    const Status refused = midi.OpenMIDIPort(-1, 74);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("no sound server"), std::string::npos) << refused.error().message;

    daemon("start");
    restart.needed = false;
    expectHeard(midi, midiNote("C", 12), "after the restart");
}

TEST(SoundServer, NoServerMeansTheOpenFailsAndALaterOpenRetries)
{
    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
    SystemMidiOutput output;
    MIDIFunctions midi(output);
    const Status refused = midi.OpenMIDIPort(-1, 74);
    ASSERT_FALSE(refused);
    const std::string& message = refused.error().message;
    EXPECT_TRUE(message.starts_with("MIDI device -1 (Built-in General MIDI synthesizer): no sound server")) << message;
    setenv("PULSE_SERVER", server.c_str(), 1);
    const Status opened = midi.OpenMIDIPort(-1, 74);
    EXPECT_TRUE(opened) << opened.error().message;
    midi.CloseMIDIPort();
}

// Nothing on the server's socket is no server; a running server whose only
// sources are monitors (what Qt leaves out) is a server without input.
TEST(SoundServer, NoServerIsToldApartFromAServerWithoutSources)
{
    ASSERT_EQ(std::system("pactl unload-module module-virtual-source"), 0);
    struct Restore {
        ~Restore()
        {
            std::system("pactl load-module module-virtual-source source_name=virtmic master=nullsink.monitor "
                        "source_properties=device.description=VirtualMic > /dev/null && "
                        "pactl set-default-source virtmic");
        }
    } restore;
    EXPECT_TRUE(soundServerAnswers());
    EXPECT_EQ(ServerCaptureSources().whyNone(), SoundCause::NoInputDevice);

    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
    EXPECT_FALSE(soundServerAnswers());
    EXPECT_EQ(ServerCaptureSources().whyNone(), SoundCause::NoServer);
    SystemMidiOutput output;
    MIDIFunctions midi(output);
    const Status refused = midi.OpenMIDIPort(-1, 74);
    ASSERT_FALSE(refused);
    EXPECT_EQ(soundCauseOf(refused.error()), SoundCause::NoServer) << refused.error().message;
    setenv("PULSE_SERVER", server.c_str(), 1);
}

} // namespace
} // namespace fm
