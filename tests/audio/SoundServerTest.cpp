// The built-in synthesizer through a real sound server: a note played the way
// the practice window plays it is heard on the server's null sink at the
// catalogue's pitch. Runs under tests/audio/with-pulseaudio.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "audio/platform/SystemMidiOutput.h"
#include "common/NoteCatalogue.h"
#include "support/Spectrum.h"

namespace fm {
namespace {

// Records the null sink's monitor with parec until stopped.
class Recorder {
public:
    Recorder()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = {"parec", "--latency-msec=20", "-d", "nullsink.monitor", "--raw", "--format=s16le",
                              "--rate=44100", "--channels=1", nullptr};
        if (posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] {
            std::int16_t buffer[4096];
            ssize_t n;
            while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard lock(m_mutex);
                m_samples.insert(m_samples.end(), buffer, buffer + n / 2);
            }
        });
    }
    ~Recorder()
    {
        if (m_thread.joinable())
            finish();
    }
    // The first data comes only after the stream is set up, which takes a
    // second or two.
    bool waitForData(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard lock(m_mutex);
                if (!m_samples.empty())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::vector<std::int16_t> finish()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        m_thread.join();
        close(m_fd);
        return m_samples;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::int16_t> m_samples;
};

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
    Recorder recorder;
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

} // namespace
} // namespace fm
