/*
 * Queues answers and session events from callers under m_mutex and writes them on a writer thread
 * under m_writeMutex. writerLoop wakes once per period, or when a commit, forget or job is asked
 * for. takeQueue then moves the queue into m_sessions and m_pending, and writePending writes
 * session rows, answers, pitches and ends in that order. Failures go to fault, which sets a
 * doubling wait before periodic retries and tells each cause once; cleared resets both after a
 * commit goes through. Without a started thread, the destructor, flush and forget do the same work
 * on the caller's thread. m_asked and m_answered pair each flush with the writer pass that served
 * it.
 */
#include "practice/HistoryRecorder.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <system_error>
#include <utility>

namespace fm {

namespace {

using SteadyTime = std::chrono::steady_clock;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Trailing dots and spaces are removed so a detail fits the "(…)." of fault's message: "disk I/O
// error. " becomes "disk I/O error".
std::string withoutFullStop(std::string s)
{
    while (!s.empty() && (s.back() == '.' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The queue starts this large, so that a drill's answers are queued without
// allocating.
constexpr std::size_t QueueReserve = 4096;

} // namespace

HistoryRecorder::HistoryRecorder(Options options, Notify notify)
    : m_options(std::move(options)), m_notify(std::move(notify))
{
    // With no clock given, wall-clock milliseconds since the Unix epoch are used.
    if (!m_options.nowMs)
        m_options.nowMs = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    // m_queue and m_taken trade buffers at each takeQueue, so both keep this room.
    m_queue.reserve(QueueReserve);
    m_taken.reserve(QueueReserve);
    m_pending.reserve(QueueReserve);
    m_batch.reserve(QueueReserve);
}

HistoryRecorder::~HistoryRecorder()
{
    // m_stopping is set under the lock so the writer's wait predicate sees it. The writer makes
    // one last pass that counts as asked, which ignores the retry wait, and then leaves its loop.
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        return;
    }
    // Never started: the queue is written here, or nowhere.
    std::lock_guard write(m_writeMutex);
    takeQueue();
    // Passing true ignores any retry wait, because this is the last chance to write.
    commitPending(true);
}

void HistoryRecorder::start()
{
    // A second call while the writer runs changes nothing.
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { writerLoop(); });
}

// ---- Caller side ----

void HistoryRecorder::push(const Event& e)
{
    std::lock_guard lock(m_mutex);
    if (e.kind == Kind::Answer) {
        // Answers the writer holds but has not written also count. With maxQueued 100000, 99990
        // held and 10 queued, the next answer is dropped. Start, End and Cents events are never
        // dropped, so sessions can still end.
        if (m_writerAnswers + m_queueAnswers >= m_options.maxQueued) {
            m_overflowed = true;
            return;
        }
        ++m_queueAnswers;
    }
    m_queue.push_back(e);
}

HistoryRecorder::Token HistoryRecorder::startSession(std::int64_t startMs, HistoryMode mode, char recorder)
{
    Event e;
    e.kind = Kind::Start;
    e.timeMs = startMs;
    e.mode = mode;
    e.recorder = recorder;
    {
        std::lock_guard lock(m_mutex);
        // Tokens begin at 1 and only grow, which keeps 0 unused.
        e.token = m_nextToken++;
    }
    push(e);
    return e.token;
}

void HistoryRecorder::endSession(Token token, std::int64_t endMs, std::optional<int> score, bool keepEmpty)
{
    Event e;
    e.kind = Kind::End;
    e.token = token;
    e.timeMs = endMs;
    e.score = score;
    e.keepEmpty = keepEmpty;
    push(e);
}

void HistoryRecorder::add(const HistoryAnswer& answer)
{
    Event e;
    e.kind = Kind::Answer;
    e.answer = answer;
    push(e);
}

void HistoryRecorder::amendCents(Token token, std::int64_t answerTimeMs, int cents)
{
    Event e;
    e.kind = Kind::Cents;
    e.token = token;
    e.timeMs = answerTimeMs;
    // The pitch rides in the score field, which the writer reads as cents for this kind.
    e.score = cents;
    push(e);
}

void HistoryRecorder::commitSoon()
{
    {
        std::lock_guard lock(m_mutex);
        // A request counter above m_answered wakes the writer and makes its pass count as asked.
        ++m_asked;
    }
    m_wake.notify_all();
}

bool HistoryRecorder::flush()
{
    // With no writer, the queue is written on this thread with the retry wait ignored.
    if (!m_thread.joinable()) {
        std::lock_guard write(m_writeMutex);
        takeQueue();
        return commitPending(true);
    }
    std::unique_lock lock(m_mutex);
    // Only a pass that read m_asked at or above this number can satisfy this call, so events
    // pushed before it are always taken.
    const std::uint64_t mine = ++m_asked;
    m_wake.notify_all();
    m_done.wait(lock, [&] { return m_answered >= mine; });
    // True only when no answer waits in the queue or in the writer's hands.
    return m_queueAnswers == 0 && m_writerAnswers == 0;
}

void HistoryRecorder::runOnWriter(std::function<void(PracticeHistory&)> job, std::function<void()> ifClosed)
{
    {
        std::lock_guard lock(m_mutex);
        // Jobs run after the commit in the writer's next pass.
        m_jobs.push_back({std::move(job), std::move(ifClosed)});
    }
    m_wake.notify_all();
}

Result<std::string> HistoryRecorder::forget(std::int64_t nowMs)
{
    if (!m_thread.joinable()) {
        std::lock_guard write(m_writeMutex);
        takeQueue();
        return forgetNow(nowMs);
    }
    std::promise<Result<std::string>> done;
    auto result = done.get_future();
    {
        std::lock_guard lock(m_mutex);
        // done outlives the task, because this call blocks in result.get() until set_value runs.
        m_task = [this, nowMs, &done] { done.set_value(forgetNow(nowMs)); };
    }
    m_wake.notify_all();
    return result.get();
}

std::size_t HistoryRecorder::queued() const
{
    std::lock_guard lock(m_mutex);
    return m_writerAnswers + m_queueAnswers;
}

// ---- Writer side ----

void HistoryRecorder::writerLoop()
{
    const bool timed = m_options.period.count() > 0;
    auto nextTick = SteadyTime::now() + m_options.period;
    // The first pass runs without waiting, so the file opens as soon as the writer starts.
    bool first = true;
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto wanted = [&] {
            return first || m_stopping || m_asked > m_answered || m_task || !m_jobs.empty();
        };
        // A timeout wakes the writer with the predicate false: a periodic pass, not asked, which
        // respects the retry wait.
        if (timed)
            m_wake.wait_until(lock, nextTick, wanted);
        else
            m_wake.wait(lock, wanted);
        // Requests made after this snapshot are left to a later pass, because m_answered is raised
        // only to this value.
        const std::uint64_t asked = m_asked;
        const bool stopping = m_stopping;
        const bool isAsked = stopping || asked > m_answered;
        std::function<void()> task = std::move(m_task);
        m_task = nullptr;
        // Callers can queue while the writer does I/O, because only m_writeMutex is held from here
        // on.
        lock.unlock();
        {
            std::lock_guard write(m_writeMutex);
            takeQueue();
            // The file opens here, never on the caller's thread; one that
            // just failed to open is not tried twice in a row.
            const bool refused = first && !ensureOpen(true);
            // forgetNow commits by itself, so the task replaces the commit.
            if (task)
                task();
            else if (!refused)
                commitPending(isAsked);
            runJobs();
        }
        first = false;
        // The tick moves only once it has passed, so an early wake for a request keeps the
        // periodic schedule.
        if (timed && SteadyTime::now() >= nextTick)
            nextTick = SteadyTime::now() + m_options.period;
        lock.lock();
        // Waiting flush calls recheck their number against this.
        m_answered = std::max(m_answered, asked);
        m_done.notify_all();
        if (stopping)
            break;
    }
}

void HistoryRecorder::takeQueue()
{
    // Only the swap holds the caller's lock; the events are sorted out after.
    bool overflowed = false;
    // The buffer handed to m_queue by the swap must be empty, since callers append to it.
    m_taken.clear();
    {
        std::lock_guard lock(m_mutex);
        m_taken.swap(m_queue);
        m_writerAnswers += m_queueAnswers;
        m_queueAnswers = 0;
        overflowed = m_overflowed;
    }
    for (const Event& e : m_taken) {
        switch (e.kind) {
        // Only held in memory here; its row is written with its first answer or at a kept end.
        case Kind::Start: m_sessions.push_back({e.token, SessionRow{e.timeMs, e.mode, e.recorder, std::nullopt}}); break;
        case Kind::Answer: m_pending.push_back(e); break;
        case Kind::Cents: {
            // Still unwritten: the answer takes it; in the file: an update.
            const auto it = std::find_if(m_pending.rbegin(), m_pending.rend(), [&](const Event& p) {
                return p.kind == Kind::Answer && p.answer.sessionId == e.token && p.answer.timeMs == e.timeMs;
            });
            if (it != m_pending.rend())
                it->answer.cents = e.score;
            else
                m_pending.push_back(e);
            break;
        }
        case Kind::End: {
            // A session nobody answered in leaves no row, unless asked.
            const auto it = std::find_if(m_sessions.begin(), m_sessions.end(),
                                         [&](const auto& s) { return s.first == e.token; });
            // Only answers still pending count. A session whose row was already written keeps its
            // End through the id test.
            const bool answered = std::any_of(m_pending.begin(), m_pending.end(), [&](const Event& p) {
                return p.kind == Kind::Answer && p.answer.sessionId == e.token;
            });
            // An End for a token with no known session is dropped.
            if (it != m_sessions.end() && !it->second.id && !answered && !e.keepEmpty)
                m_sessions.erase(it);
            else if (it != m_sessions.end())
                m_pending.push_back(e);
            break;
        }
        }
    }
    m_taken.clear();
    // Reported after the swap, outside the caller's lock, because fault may call notify.
    if (overflowed)
        fault(Cause::Overflow, {});
}

bool HistoryRecorder::ensureOpen(bool asked)
{
    if (m_history)
        return true;
    // The retry wait applies only to calls with asked false.
    if (!asked && m_retryWait.count() > 0 && SteadyTime::now() < m_retryAt)
        return false;
    auto opened = PracticeHistory::open(m_options.path, m_options.nowMs());
    if (!opened) {
        const std::string& why = opened.error().message;
        // The cause is read from the error text; "read-only" and the version and kind wordings are
        // checked before SQLite's own strings.
        Cause cause = Cause::Other;
        if (contains(why, "read-only"))
            cause = Cause::ReadOnly;
        else if (contains(why, "newer version"))
            cause = Cause::Newer;
        else if (contains(why, "another kind"))
            cause = Cause::Foreign;
        else if (contains(why, sqlite3_errstr(SQLITE_FULL)))
            cause = Cause::Full;
        else if (contains(why, sqlite3_errstr(SQLITE_BUSY)) || contains(why, sqlite3_errstr(SQLITE_LOCKED)))
            cause = Cause::Locked;
        fault(cause, why);
        return false;
    }
    m_history = std::move(*opened);
    if (!m_history->notice().empty()) {
        // A new file: the sessions' rows were in the one set aside.
        for (auto& s : m_sessions)
            s.second.id.reset();
        // The notice is passed on as it is.
        if (m_notify)
            m_notify(m_history->notice());
    }
    return true;
}

bool HistoryRecorder::commitPending(bool asked)
{
    // Nothing pending counts as success without opening the file.
    if (m_pending.empty())
        return true;
    // A periodic pass inside the wait does nothing: with firstRetry 5000, a tick one second after
    // a failure returns false without trying.
    if (!asked && m_retryWait.count() > 0 && SteadyTime::now() < m_retryAt)
        return false;
    if (!ensureOpen(true))
        return false;
    if (!writePending())
        return false;
    // Reached only after every pending event was written.
    cleared();
    return true;
}

bool HistoryRecorder::writePending()
{
    const auto session = [&](Token token) {
        return std::find_if(m_sessions.begin(), m_sessions.end(), [&](const auto& s) { return s.first == token; });
    };
    const auto failed = [&](const Error& error) {
        const std::string& why = error.message;
        Cause cause = Cause::Other;
        if (contains(why, sqlite3_errstr(SQLITE_FULL)))
            cause = Cause::Full;
        else if (contains(why, sqlite3_errstr(SQLITE_BUSY)) || contains(why, sqlite3_errstr(SQLITE_LOCKED)))
            cause = Cause::Locked;
        else if (contains(why, sqlite3_errstr(SQLITE_READONLY)))
            cause = Cause::ReadOnly;
        fault(cause, why);
        // Opened again at the next try: the file may have been made
        // writable, or moved, meanwhile.
        m_history.reset();
        return false;
    };

    // Rows for the sessions first, each written once.
    for (const Event& e : m_pending) {
        const Token token = e.kind == Kind::Answer ? e.answer.sessionId : e.token;
        const auto it = session(token);
        if (it == m_sessions.end() || it->second.id)
            continue;
        auto id = m_history->startSession(it->second.startMs, it->second.mode, it->second.recorder);
        if (!id)
            return failed(id.error());
        it->second.id = *id;
    }

    m_batch.clear();
    for (const Event& e : m_pending) {
        if (e.kind != Kind::Answer)
            continue;
        const auto it = session(e.answer.sessionId);
        if (it == m_sessions.end())
            continue; // never started: nowhere to put it
        m_batch.push_back(e.answer);
        // The caller's token is swapped for the session's id in the file.
        m_batch.back().sessionId = *it->second.id;
    }
    // The answers go in one call. If it fails, they all stay pending, while the session ids
    // already written stay set, so a retry does not write those sessions again.
    if (!m_batch.empty()) {
        const Status added = m_history->addAnswers(m_batch);
        if (!added)
            return failed(added.error());
    }
    std::erase_if(m_pending, [](const Event& e) { return e.kind == Kind::Answer; });
    {
        std::lock_guard lock(m_mutex);
        // Every answer the writer held is now written, or was dropped for having no session.
        m_writerAnswers = 0;
    }

    for (const Event& e : m_pending) {
        // Any pitch left here belongs to an answer written in an earlier pass.
        if (e.kind != Kind::Cents || !e.score)
            continue;
        std::optional<std::int64_t> id;
        // Running sessions are searched first, then the last ended ones.
        if (const auto it = session(e.token); it != m_sessions.end())
            id = it->second.id;
        else if (const auto ended = std::find_if(m_endedIds.begin(), m_endedIds.end(),
                                                 [&](const auto& s) { return s.first == e.token; });
                 ended != m_endedIds.end())
            id = ended->second;
        if (!id)
            continue; // its answer never reached the file
        const Status set = m_history->setCents(*id, e.timeMs, *e.score);
        if (!set)
            return failed(set.error());
    }
    std::erase_if(m_pending, [](const Event& e) { return e.kind == Kind::Cents; });

    // Only End events are left. Each is removed once done, so a failure keeps just the ends not
    // yet written.
    while (!m_pending.empty()) {
        const Event& e = m_pending.front();
        const auto it = session(e.token);
        if (it != m_sessions.end()) {
            const Status ended = m_history->endSession(*it->second.id, e.timeMs, e.score);
            if (!ended)
                return failed(ended.error());
            m_endedIds.emplace_back(it->first, *it->second.id);
            // Only the four newest ended sessions are remembered; a fifth end pushes out the
            // oldest.
            if (m_endedIds.size() > 4)
                m_endedIds.erase(m_endedIds.begin());
            m_sessions.erase(it);
        }
        m_pending.erase(m_pending.begin());
    }
    return true;
}

void HistoryRecorder::runJobs()
{
    std::vector<Job> jobs;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so that jobs queued meanwhile wait for the next pass without holding the
        // lock.
        jobs.swap(m_jobs);
    }
    if (jobs.empty())
        return;
    const bool open = ensureOpen(true);
    for (Job& job : jobs) {
        if (open && m_history)
            job.run(*m_history);
        else if (job.ifClosed)
            job.ifClosed();
    }
}

void HistoryRecorder::fault(Cause cause, const std::string& detail)
{
    // With the defaults the waits run 5000, 10000, 20000, 30000 and then 30000 ms.
    const auto wait = m_retryWait.count() == 0 ? m_options.firstRetry : std::min(m_retryWait * 2, m_options.longestRetry);
    // An overflow is not a failure of the file, so it sets no retry wait.
    if (cause != Cause::Overflow) {
        m_retryWait = wait;
        m_retryAt = SteadyTime::now() + m_retryWait;
    }
    // One flag per cause, so each is told once until cleared resets them.
    bool& told = m_told[static_cast<int>(cause)];
    if (told || !m_notify)
        return;
    told = true;

    const std::string file = std::filesystem::path(m_options.path).filename().string();
    const char* kept = " Practice goes on; the answers are kept while the program runs";
    std::string message;
    switch (cause) {
    case Cause::ReadOnly:
        message = "The practice history could not be saved: the history file " + m_options.path +
                  " is read-only." + kept + " and saved once the file may be written.";
        break;
    case Cause::Newer:
        message = "The practice history could not be saved: the history file " + m_options.path +
                  " was written by a newer version of Fipplemate and is left as it is." + kept + ".";
        break;
    case Cause::Foreign:
        message = "The practice history could not be saved: the file " + m_options.path +
                  " holds another program's data and is left as it is." + kept + ".";
        break;
    case Cause::Full:
        message = "The practice history could not be saved: the disk is full. Practice goes on; the answers are "
                  "kept until there is room.";
        break;
    case Cause::Locked:
        message = "The practice history could not be saved: another program is holding " + file +
                  ". Practice goes on; the answers are kept and saved once it lets go.";
        break;
    case Cause::Overflow:
        message = "The practice history has " + std::to_string(m_options.maxQueued) +
                  " answers waiting to be saved; newer answers are no longer kept until saving works again.";
        break;
    case Cause::Other:
    case Cause::Count:
        message = "The practice history could not be saved (" + withoutFullStop(detail) + ")." + kept +
                  " and saving is tried again.";
        break;
    }
    m_notify(message);
}

void HistoryRecorder::cleared()
{
    // push sets m_overflowed, so it is reset under the caller's lock; the retry wait and flags are
    // writer-only.
    m_retryWait = std::chrono::milliseconds{0};
    for (bool& told : m_told)
        told = false;
    std::lock_guard lock(m_mutex);
    m_overflowed = false;
}

Result<std::string> HistoryRecorder::forgetNow(std::int64_t nowMs)
{
    // What was answered so far belongs to the history being put away.
    commitPending(true);
    m_history.reset();
    const std::string aside = PracticeHistory::setAsideName(m_options.path, nowMs, "until");
    std::error_code ec;
    // The history is closed by now; the next pass that needs it opens it again.
    if (!std::filesystem::exists(m_options.path, ec))
        return Error{"There is no practice history to put away yet."};
    std::filesystem::rename(m_options.path, aside, ec);
    if (ec) {
        // The old file is opened again when its rename fails.
        ensureOpen(true);
        return Error{"The history file " + m_options.path + " could not be renamed: " + ec.message() + "."};
    }
    // The SQLite journal files move with the database; a failure to move them is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(m_options.path + suffix, ignored))
            std::filesystem::rename(m_options.path + suffix, aside + suffix, ignored);
    }
    // Sessions still running start again in the new file.
    for (auto& s : m_sessions)
        s.second.id.reset();
    cleared();
    // Opens or creates the new file, and then writes what is still pending into it.
    ensureOpen(true);
    commitPending(true);
    return aside;
}

} // namespace fm
