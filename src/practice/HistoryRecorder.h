#pragma once

#include "common/Result.h"
#include "practice/PracticeHistory.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fm {

// Writes the practice history on a thread of its own, so that answering
// never waits for the disk. The user-interface thread queues answers and
// session events; the writer opens the file itself and commits what is
// queued once per period, at once when asked, and on destruction.
//
// When the file cannot be written (read-only, newer, full, locked by
// another program) the answers stay queued in memory, up to maxQueued, and
// the writer tries again later; the file is never deleted nor overwritten.
// Each cause is told once through `notify`, on the writer thread; it is told
// again only if it comes back after a commit went through.
class HistoryRecorder {
public:
    using Notify = std::function<void(std::string message)>;
    using Token = std::int64_t; // a session as the caller knows it; never 0

    struct Options {
        std::string path;
        // Wall-clock time, ms since the Unix epoch: the date of a damaged
        // or forgotten file's new name.
        std::function<std::int64_t()> nowMs;
        // Zero: no commit by the period, only when asked (tests, tools).
        std::chrono::milliseconds period{1000};
        // The waits before trying a failing file again, doubling up to the
        // longest; asking for a commit always tries at once.
        std::chrono::milliseconds firstRetry{5000};
        std::chrono::milliseconds longestRetry{30000};
        std::size_t maxQueued = 100'000;
    };

    HistoryRecorder(Options options, Notify notify);
    // Commits everything queued, then stops the writer.
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // Starts the writer, which opens the file. Until then everything is
    // queued; a recorder never started writes its queue on destruction.
    void start();

    // Caller side: each returns at once, without I/O.
    // A session's row is written with its first answer; one with no answer
    // is written at its end only when `keepEmpty` (a timed drill that ran
    // to its end has a score even without answers).
    Token startSession(std::int64_t startMs, HistoryMode mode, char recorder);
    void endSession(Token token, std::int64_t endMs, std::optional<int> score, bool keepEmpty = false);
    // `answer.sessionId` is the token startSession gave.
    void add(const HistoryAnswer& answer);
    // The pitch of a played answer added before (the same token and
    // timeMs), known once its note settled; written with the answer when
    // it is still queued, into the file otherwise.
    void amendCents(Token token, std::int64_t answerTimeMs, int cents);
    // Asks for a commit now, without waiting for it (the end of a drill).
    void commitSoon();

    // Waits until what was queued before the call has been tried; whether
    // nothing is left queued. For tests and tools, not the window.
    bool flush();

    // Runs `job` on the writer with the open file, after the file opens.
    // When it cannot open, `ifClosed` runs instead (on the writer).
    void runOnWriter(std::function<void(PracticeHistory&)> job, std::function<void()> ifClosed = {});

    // Commits what is queued, closes the file, renames it and its journal
    // to PracticeHistory::setAsideName(path, nowMs, "until") and starts a new one.
    // The new name of the old file. Waits for the writer.
    Result<std::string> forget(std::int64_t nowMs);

    const std::string& path() const { return m_options.path; }

    // Answers queued and not yet in the file.
    std::size_t queued() const;

private:
    enum class Cause { ReadOnly, Newer, Foreign, Full, Locked, Overflow, Other, Count };
    enum class Kind : std::uint8_t { Start, Answer, End, Cents };
    struct Event {
        Kind kind = Kind::Answer;
        HistoryAnswer answer; // Answer: sessionId is the token
        Token token = 0;      // Start, End
        std::int64_t timeMs = 0;
        HistoryMode mode = HistoryMode::NoteDriller;
        char recorder = 'C';
        std::optional<int> score; // End; Cents: the cents
        bool keepEmpty = false;
    };
    struct SessionRow {
        std::int64_t startMs = 0;
        HistoryMode mode = HistoryMode::NoteDriller;
        char recorder = 'C';
        std::optional<std::int64_t> id; // once written
    };
    struct Job {
        std::function<void(PracticeHistory&)> run;
        std::function<void()> ifClosed;
    };

    void push(const Event& e);
    void writerLoop();
    // Writer side, under m_writeMutex.
    void takeQueue();
    bool commitPending(bool asked);
    bool ensureOpen(bool asked);
    bool writePending();
    void runJobs();
    void fault(Cause cause, const std::string& detail);
    void cleared();
    Result<std::string> forgetNow(std::int64_t nowMs);

    Options m_options;
    Notify m_notify;

    // Shared with the caller.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<Event> m_queue;
    std::vector<Job> m_jobs;
    std::size_t m_queueAnswers = 0;  // answers in m_queue
    std::size_t m_writerAnswers = 0; // answers the writer holds unwritten
    std::uint64_t m_asked = 0;       // commit requests made
    std::uint64_t m_answered = 0;    // and carried out
    std::function<void()> m_task;    // a call waiting for the writer (forget)
    bool m_stopping = false;
    bool m_overflowed = false;
    Token m_nextToken = 1;
    std::thread m_thread;

    // The writer's own.
    std::mutex m_writeMutex;
    std::unique_ptr<PracticeHistory> m_history;
    std::vector<Event> m_taken; // swapped with m_queue, so both keep their room
    std::vector<Event> m_pending;
    std::vector<HistoryAnswer> m_batch;
    std::vector<std::pair<Token, SessionRow>> m_sessions;
    // The file's ids of the sessions ended last: a note's pitch may come
    // just after its drill ended.
    std::vector<std::pair<Token, std::int64_t>> m_endedIds;
    bool m_told[static_cast<int>(Cause::Count)] = {};
    std::chrono::steady_clock::time_point m_retryAt{};
    std::chrono::milliseconds m_retryWait{0};
};

} // namespace fm
