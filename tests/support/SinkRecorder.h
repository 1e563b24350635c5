/*
 * Records what the private sound server's null sink plays: a spawned parec writes raw mono 16-bit
 * samples at 44100/s into a pipe, and a reader thread appends them to a buffer under a mutex.
 * waitForData polls that buffer until the stream has started, and finish stops parec, joins the
 * thread and returns everything heard.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fm::test {

// Records the null sink's monitor of the private sound server
// (with-pulseaudio.sh) with parec until stopped.
class SinkRecorder {
public:
    SinkRecorder()
    {
        int fds[2];
        // If the pipe cannot be made, there is no process, file descriptor or thread, and the
        // destructor has nothing to join.
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // The child keeps only the write end as its stdout; the read end stays with the parent.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = {"parec", "--latency-msec=20", "-d", "nullsink.monitor", "--raw", "--format=s16le",
                              "--rate=44100", "--channels=1", nullptr};
        // A failed spawn leaves m_pid at -1, so finish sends no signal.
        if (posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must be closed, or the reader would never see end of file once
        // parec exits.
        close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] {
            std::int16_t buffer[4096];
            ssize_t n;
            while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard lock(m_mutex);
                // Bytes become samples by halving the count: 8192 bytes give 4096 samples.
                m_samples.insert(m_samples.end(), buffer, buffer + n / 2);
            }
        });
    }
    ~SinkRecorder()
    {
        // After finish the thread is no longer joinable, so the destructor does not stop parec
        // twice.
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
            // After parec is reaped, its end of the pipe is closed, read returns 0 and the reader
            // thread ends; only then can join return.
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

} // namespace fm::test
