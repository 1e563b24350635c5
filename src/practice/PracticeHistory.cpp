/*
 * Keeps the practice answer history in an SQLite file. Opening first checks the file: a damaged
 * one is renamed aside together with its journal, and a fresh one is started in its place. It then
 * switches the file to WAL and applies the numbered migrations in order, each one guarded by the
 * file's user_version. The PracticeHistory that open builds owns that single connection and closes
 * it when destroyed. All writes (session start and end, answer batches, pitch updates) and all
 * reads (sessions, answers, briefs, ended sessions) go through it. Each call prepares its own
 * Statement, which is finalized when it leaves scope, and reports failure as a Status or Result
 * whose sentence carries SQLite's own message.
 */
#include "practice/PracticeHistory.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace fm {

namespace {

// Version 1. Small integers and one-letter texts keep an answer's row near
// 40 bytes; the index serves the progress views, which read one recorder
// over a period.
constexpr const char* SchemaV1 = R"sql(
CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER,
  mode INTEGER NOT NULL,
  recorder TEXT NOT NULL CHECK (recorder IN ('C', 'F')),
  score INTEGER
);
CREATE TABLE answers (
  at_ms INTEGER NOT NULL,
  session INTEGER NOT NULL REFERENCES sessions (id),
  recorder TEXT NOT NULL CHECK (recorder IN ('C', 'F')),
  note INTEGER NOT NULL,
  midi INTEGER NOT NULL,
  shown INTEGER NOT NULL,
  mode INTEGER NOT NULL,
  input INTEGER NOT NULL,
  correct INTEGER NOT NULL CHECK (correct IN (0, 1)),
  given INTEGER,
  attempt INTEGER NOT NULL,
  response_ms INTEGER NOT NULL,
  cents INTEGER
);
CREATE INDEX answers_by_recorder_time ON answers (recorder, at_ms);
)sql";

// Version 2. The progress figures read six columns of one recorder's
// answers in time order: an index holding them all serves that read alone,
// in order, without a lookup per answer in the table. It starts as the
// version-1 index did, so that one goes.
constexpr const char* SchemaV2 = R"sql(
CREATE INDEX answers_progress ON answers (recorder, at_ms, note, correct, given, response_ms, cents);
DROP INDEX answers_by_recorder_time;
)sql";

// Versions must ascend: migrate applies every step above the file's user_version in this order,
// and schemaVersion reads the last entry, so a new schema version is appended here with the next
// number.
constexpr std::array<HistoryMigration, 2> Migrations{{
    {1, SchemaV1},
    {2, SchemaV2},
}};

// A writer waits this long for another one (this program's or a second
// Fipplemate's) before giving up.
constexpr int BusyTimeoutMs = 5000;

// Extended result codes are switched on in openOnce, so the low byte is masked off to get the
// primary code; an extended code such as SQLITE_CORRUPT_VTAB still counts as damage.
bool isDamage(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The same mask lets any extended read-only code, such as SQLITE_READONLY_DBMOVED, count as
// read-only.
bool isReadOnly(int rc) { return (rc & 0xff) == SQLITE_READONLY; }

// Owns one prepared statement. Callers must check prepared() before stepping, since a failed
// prepare leaves m_stmt null; finalizing a null statement is a no-op in SQLite.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepared() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    // SQLITE_TRANSIENT makes SQLite copy the byte, since `c` is a parameter that is gone once bind
    // returns.
    void bind(int i, char c) { sqlite3_bind_text(m_stmt, i, &c, 1, SQLITE_TRANSIENT); }
    // An empty optional binds SQL NULL; this serves the nullable columns score, given and cents.
    template <typename T> void bind(int i, const std::optional<T>& v)
    {
        if (v)
            sqlite3_bind_int64(m_stmt, i, *v);
        else
            sqlite3_bind_null(m_stmt, i);
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    std::optional<int> optionalInt(int col) const
    {
        if (sqlite3_column_type(m_stmt, col) == SQLITE_NULL)
            return std::nullopt;
        return sqlite3_column_int(m_stmt, col);
    }
    // Reads the first byte of a text column, giving '?' for NULL or empty text, so an odd row
    // still reads instead of failing.
    char letter(int col) const
    {
        const unsigned char* text = sqlite3_column_text(m_stmt, col);
        return text && *text ? static_cast<char>(*text) : '?';
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

// Runs `sql`; the result code, SQLITE_OK when all went well.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Only on SQLITE_OK has `version` been written; any other result leaves it as the caller set it.
int readUserVersion(sqlite3* db, int& version)
{
    Statement st(db, "PRAGMA user_version");
    if (st.prepared() != SQLITE_OK)
        return st.prepared();
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW)
        return rc;
    version = sqlite3_column_int(st.get(), 0);
    return SQLITE_OK;
}

// Just the last path component, so the notice names the set-aside file without its folder.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

struct Closer {
    // sqlite3_close_v2 defers the real close until any unfinalized statements are gone, so the
    // order of destruction does not matter.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// What one attempt at opening found.
struct Attempt {
    // Damaged makes open set the file aside and try once more; Failed ends with `message`; Opened
    // carries a connection only when openOnce returns it, as migrate's Opened leaves db empty.
    enum Kind { Opened, Damaged, Failed } kind;
    Connection db;
    std::string message; // for Failed
};

Attempt failed(std::string message) { return {Attempt::Failed, nullptr, std::move(message)}; }

Attempt readOnly(const std::string& path)
{
    return failed("The history file " + path + " is read-only, so answers are not being recorded.");
}

// `doing` completes the sentence, so "opened" gives "could not be opened: …". The message comes
// from the connection when there is one, and otherwise from the code alone.
Attempt fromCode(int rc, sqlite3* db, const std::string& path, const std::string& doing)
{
    if (isDamage(rc))
        return {Attempt::Damaged, nullptr, {}};
    if (isReadOnly(rc))
        return readOnly(path);
    return failed("The history file " + path + " could not be " + doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ".");
}

// Brings the file up to the last of `steps`, each step in its own
// transaction. The version is read again inside each one: a second program
// may have taken the step meanwhile.
Attempt migrate(sqlite3* db, const std::string& path, std::span<const HistoryMigration> steps)
{
    for (const HistoryMigration& step : steps) {
        // IMMEDIATE takes the write lock before the version is read, so two programs cannot both
        // apply one step: the second waits in the busy timeout, then sees the new version and
        // skips the step.
        int rc = exec(db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK)
            return fromCode(rc, db, path, "brought up to date");
        int version = 0;
        rc = readUserVersion(db, version);
        // A file already at or past the step commits an empty transaction. Example: a version-1
        // file with steps {1, 2} skips step 1, then runs SchemaV2 and sets user_version to 2.
        if (rc == SQLITE_OK && version < step.version) {
            rc = exec(db, step.sql);
            if (rc == SQLITE_OK)
                rc = exec(db, ("PRAGMA user_version = " + std::to_string(step.version)).c_str());
        }
        if (rc == SQLITE_OK)
            rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            // The message is copied before ROLLBACK, which would otherwise replace it with its
            // own.
            const std::string why = sqlite3_errmsg(db);
            exec(db, "ROLLBACK");
            if (isDamage(rc))
                return {Attempt::Damaged, nullptr, {}};
            if (isReadOnly(rc))
                return readOnly(path);
            return failed("The history file " + path + " could not be brought up to version " +
                          std::to_string(step.version) + ": " + why + ".");
        }
    }
    return {Attempt::Opened, nullptr, {}};
}

// A file that does not even start as a database. Found before SQLite opens
// it: SQLite deletes a journal it takes for stale, and here that journal
// goes aside with the file.
bool startsForeign(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false; // none yet, or unreadable: SQLite says which
    char head[16] = {};
    in.read(head, sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    // An empty file (got 0) is left to SQLite, which starts it as a new database. Anything shorter
    // than 16 bytes, or whose header differs, is foreign: a 10-byte text file gives 10 < 16. The
    // 16-byte compare includes the literal's terminating zero, as SQLite's header does.
    return got > 0 && (got < sizeof head || std::memcmp(head, "SQLite format 3", 16) != 0);
}

Attempt openOnce(const std::string& path, std::span<const HistoryMigration> steps)
{
    if (startsForeign(path))
        return {Attempt::Damaged, nullptr, {}};
    sqlite3* raw = nullptr;
    // One object per thread: the connection needs no lock of its own, which
    // otherwise every column read of a long history would take.
    const int openRc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // From here the connection is owned, so every early return closes it; sqlite3_open_v2 can hand
    // back a handle even when it fails, and that handle is closed too.
    Connection db(raw);
    if (openRc != SQLITE_OK)
        return fromCode(openRc, raw, path, "opened");
    // Extended codes feed isDamage and isReadOnly; the busy timeout covers every later statement,
    // the migrations included.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // SQLite falls back to reading when it may not write.
    if (sqlite3_db_readonly(raw, "main") == 1)
        return readOnly(path);

    // Reading the schema is what finds a file that is no database.
    int rc;
    // The object count tells a new empty file (0 objects, version 0) from another program's
    // database (objects but version 0).
    int objects = 0;
    {
        Statement count(raw, "SELECT count(*) FROM sqlite_schema");
        rc = count.prepared();
        // SQLITE_ROW is turned into SQLITE_OK; any other result, SQLITE_NOTADB for example, goes
        // to fromCode, which sorts it into damage, read-only or failure.
        if (rc == SQLITE_OK && (rc = sqlite3_step(count.get())) == SQLITE_ROW) {
            objects = sqlite3_column_int(count.get(), 0);
            rc = SQLITE_OK;
        }
    }
    int version = 0;
    if (rc == SQLITE_OK)
        rc = readUserVersion(raw, version);
    if (rc != SQLITE_OK)
        return fromCode(rc, raw, path, "read");
    // Tables without a version are not ours: some other program's file.
    if (version == 0 && objects > 0)
        return failed("The history file " + path +
                      " holds a database of another kind; it is left as it is, and answers are not being recorded.");
    // With no steps, known is 0, so any file carrying a version counts as newer.
    const int known = steps.empty() ? 0 : steps.back().version;
    if (version > known)
        return failed("The history file " + path + " was written by a newer version of Fipplemate (schema " +
                      std::to_string(version) + ", this one knows up to " + std::to_string(known) +
                      "), so answers are not being recorded in it.");

    // WAL lets a reader and a writer work at once, and a killed program
    // leaves the file whole; NORMAL syncs at checkpoints only, which in WAL
    // can lose the last transactions on power loss but never damages the file.
    {
        Statement wal(raw, "PRAGMA journal_mode = WAL");
        rc = wal.prepared();
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(wal.get());
            if (rc == SQLITE_ROW)
                rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK)
        rc = exec(raw, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    if (rc != SQLITE_OK)
        return fromCode(rc, raw, path, "prepared for writing");

    // migrate's Opened carries no connection; db still owns it and is handed over below.
    Attempt migrated = migrate(raw, path, steps);
    if (migrated.kind != Attempt::Opened)
        return migrated;
    return {Attempt::Opened, std::move(db), {}};
}

} // namespace

std::span<const HistoryMigration> PracticeHistory::migrations() { return Migrations; }

// The last entry's version, 2 with the table above.
int PracticeHistory::schemaVersion() { return Migrations.back().version; }

// Example: "dir/history.db" with why "x" on day YYYY-MM-DD gives "dir/history-x-YYYY-MM-DD.db";
// while that name exists, "-2", "-3" and so on go before the extension.
std::string PracticeHistory::setAsideName(const std::string& path, std::int64_t nowMs, const char* why)
{
    using namespace std::chrono;
    // sys_time counts from the Unix epoch in UTC, so the date is the UTC day of nowMs.
    const year_month_day day{floor<days>(sys_time<milliseconds>(milliseconds(nowMs)))};
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));

    const std::filesystem::path p(path);
    const std::string base = (p.parent_path() / p.stem()).string() + "-" + why + "-" + date;
    const std::string ext = p.extension().string();
    std::string candidate = base + ext;
    std::error_code ec;
    // An error from exists counts as "not there" and ends the search on that candidate.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n) + ext;
    return candidate;
}

Result<std::unique_ptr<PracticeHistory>> PracticeHistory::open(const std::string& path, std::int64_t nowMs)
{
    return open(path, nowMs, migrations());
}

Result<std::unique_ptr<PracticeHistory>> PracticeHistory::open(const std::string& path, std::int64_t nowMs,
                                                                 std::span<const HistoryMigration> steps)
{
    // Only Damaged goes on to be set aside; Opened and Failed return at once.
    Attempt first = openOnce(path, steps);
    if (first.kind == Attempt::Opened)
        return std::unique_ptr<PracticeHistory>(new PracticeHistory(first.db.release(), path, {}));
    if (first.kind == Attempt::Failed)
        return Error{first.message};

    // Damaged: keep it, with its journal beside it, under a new name.
    const std::string aside = setAsideName(path, nowMs);
    std::error_code ec;
    // If the rename fails, the damaged file stays where it is and nothing is retried.
    std::filesystem::rename(path, aside, ec);
    if (ec)
        return Error{"The history file " + path + " is damaged and could not be set aside: " + ec.message() + "."};
    // The WAL and shared-memory files follow the main file under the same new name; errors are
    // ignored, as the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored))
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }

    // The path is now free, so this attempt creates a new file; should it also come back Damaged,
    // nothing more is set aside.
    Attempt fresh = openOnce(path, steps);
    if (fresh.kind != Attempt::Opened)
        return Error{fresh.kind == Attempt::Failed ? fresh.message
                                                   : "The history file " + path + " is damaged and a new one could not be started."};
    return std::unique_ptr<PracticeHistory>(new PracticeHistory(
        fresh.db.release(), path,
        "The history file was damaged; it was kept as " + fileName(aside) + " and a new one was started."));
}

PracticeHistory::PracticeHistory(sqlite3* db, std::string path, std::string notice)
    : m_db(db), m_path(std::move(path)), m_notice(std::move(notice))
{
}

PracticeHistory::~PracticeHistory() { sqlite3_close_v2(m_db); }

// The text is the connection's latest error, so this must run before anything else on the
// connection, as addAnswers does before its ROLLBACK.
Status PracticeHistory::fail(const char* what) const
{
    return Error{std::string("The history could not ") + what + ": " + sqlite3_errmsg(m_db) + "."};
}

Result<std::int64_t> PracticeHistory::startSession(std::int64_t startMs, HistoryMode mode, char recorder)
{
    // end_ms and score stay NULL until endSession fills them.
    Statement st(m_db, "INSERT INTO sessions (start_ms, mode, recorder) VALUES (?, ?, ?)");
    if (st.prepared() == SQLITE_OK) {
        st.bind(1, startMs);
        st.bind(2, static_cast<std::int64_t>(mode));
        st.bind(3, recorder);
        if (sqlite3_step(st.get()) == SQLITE_DONE)
            return static_cast<std::int64_t>(sqlite3_last_insert_rowid(m_db));
    }
    // .error() turns the Status into the Error that the Result needs.
    return fail("record the session").error();
}

void PracticeHistory::mapIntoMemory()
{
    // A failure only costs speed: the reads go page by page as before.
    sqlite3_exec(m_db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
}

Status PracticeHistory::endSession(std::int64_t id, std::int64_t endMs, std::optional<int> score)
{
    Statement st(m_db, "UPDATE sessions SET end_ms = ?, score = ? WHERE id = ?");
    if (st.prepared() != SQLITE_OK)
        return fail("record the session's end");
    st.bind(1, endMs);
    st.bind(2, score);
    st.bind(3, id);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return fail("record the session's end");
    // An UPDATE that matches no row still ends with SQLITE_DONE, so the change count is what shows
    // the id was unknown.
    if (sqlite3_changes(m_db) != 1)
        return Error{"The history has no session " + std::to_string(id) + " to end."};
    return {};
}

Status PracticeHistory::setCents(std::int64_t sessionId, std::int64_t atMs, int cents)
{
    // Rows are matched by session, moment and microphone input; any number of matches, none
    // included, counts as success.
    Statement st(m_db, "UPDATE answers SET cents = ? WHERE session = ? AND at_ms = ? AND input = ?");
    if (st.prepared() != SQLITE_OK)
        return fail("record a played note's pitch");
    st.bind(1, std::optional<int>(cents));
    st.bind(2, sessionId);
    st.bind(3, atMs);
    st.bind(4, static_cast<std::int64_t>(HistoryInput::Microphone));
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return fail("record a played note's pitch");
    return {};
}

Status PracticeHistory::addAnswers(std::span<const HistoryAnswer> answers)
{
    // IMMEDIATE takes the write lock at once, so that a second writer waits
    // in the busy timeout instead of failing halfway.
    if (exec(m_db, "BEGIN IMMEDIATE") != SQLITE_OK)
        return fail("record the answers");
    {
        Statement st(m_db, "INSERT INTO answers (at_ms, session, recorder, note, midi, shown, mode, input, "
                           "correct, given, attempt, response_ms, cents) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // One statement serves the whole batch; the first failing row stops the loop and the
        // rollback drops the entire batch. An empty span commits an empty transaction.
        bool ok = st.prepared() == SQLITE_OK;
        for (const HistoryAnswer& a : answers) {
            if (!ok)
                break;
            st.bind(1, a.timeMs);
            st.bind(2, a.sessionId);
            st.bind(3, a.recorder);
            st.bind(4, std::int64_t{a.noteIndex});
            st.bind(5, std::int64_t{a.midiNote});
            st.bind(6, static_cast<std::int64_t>(a.shown));
            st.bind(7, static_cast<std::int64_t>(a.mode));
            st.bind(8, static_cast<std::int64_t>(a.input));
            st.bind(9, std::int64_t{a.right ? 1 : 0});
            st.bind(10, a.givenIndex);
            st.bind(11, std::int64_t{a.attempt});
            st.bind(12, std::int64_t{a.responseMs});
            st.bind(13, a.cents);
            ok = sqlite3_step(st.get()) == SQLITE_DONE;
            // Reset keeps the bindings, but every parameter is bound again for each row anyway.
            sqlite3_reset(st.get());
        }
        if (!ok) {
            // The message is taken before ROLLBACK so that it names the insert's error.
            Status failure = fail("record the answers");
            exec(m_db, "ROLLBACK");
            return failure;
        }
    }
    // A COMMIT that fails, for example on a busy timeout, leaves the transaction open, hence the
    // rollback.
    if (exec(m_db, "COMMIT") != SQLITE_OK) {
        Status failure = fail("record the answers");
        exec(m_db, "ROLLBACK");
        return failure;
    }
    return {};
}

Result<std::vector<HistorySession>> PracticeHistory::sessions()
{
    // Rows come in id order, which is the order in which they were started.
    Statement st(m_db, "SELECT id, start_ms, end_ms, mode, recorder, score FROM sessions ORDER BY id");
    if (st.prepared() != SQLITE_OK)
        return fail("be read").error();
    std::vector<HistorySession> out;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        HistorySession s;
        s.id = st.integer(0);
        s.startMs = st.integer(1);
        // end_ms is NULL for a session that has not ended; endMs then keeps its default.
        if (sqlite3_column_type(st.get(), 2) != SQLITE_NULL)
            s.endMs = st.integer(2);
        s.mode = static_cast<HistoryMode>(st.integer(3));
        s.recorder = st.letter(4);
        s.score = st.optionalInt(5);
        out.push_back(s);
    }
    if (rc != SQLITE_DONE)
        return fail("be read").error();
    return out;
}

namespace {

// The trailing space lets a WHERE clause be appended directly; the column order is the one
// readAnswer's indices expect.
constexpr const char* AnswerColumns = "SELECT at_ms, session, recorder, note, midi, shown, mode, input, correct, "
                                      "given, attempt, response_ms, cents FROM answers ";

// The stored integers are cast to the enums unchanged, so the enum values must stay as they were
// written.
HistoryAnswer readAnswer(const Statement& st)
{
    HistoryAnswer a;
    a.timeMs = st.integer(0);
    a.sessionId = st.integer(1);
    a.recorder = st.letter(2);
    a.noteIndex = static_cast<int>(st.integer(3));
    a.midiNote = static_cast<int>(st.integer(4));
    a.shown = static_cast<HistoryShown>(st.integer(5));
    a.mode = static_cast<HistoryMode>(st.integer(6));
    a.input = static_cast<HistoryInput>(st.integer(7));
    a.right = st.integer(8) != 0;
    a.givenIndex = st.optionalInt(9);
    a.attempt = static_cast<int>(st.integer(10));
    a.responseMs = static_cast<int>(st.integer(11));
    a.cents = st.optionalInt(12);
    return a;
}

// Steps through the rows of a prepared statement; SQLITE_DONE when all
// went through.
template <typename Row> int eachRow(Statement& st, Row&& row)
{
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        row();
    return rc;
}

} // namespace

// Collects every recorder's answers since sinceMs in memory, oldest first.
Result<std::vector<HistoryAnswer>> PracticeHistory::answers(std::int64_t sinceMs)
{
    std::vector<HistoryAnswer> out;
    Status read = forEachAnswer(sinceMs, [&out](const HistoryAnswer& a) { out.push_back(a); });
    if (!read.ok())
        return read.error();
    return out;
}

Status PracticeHistory::forEachAnswer(char recorder, std::int64_t sinceMs,
                                      const std::function<void(const HistoryAnswer&)>& each)
{
    // rowid breaks ties, so answers of one moment come in the order they were inserted.
    Statement st(m_db, (std::string(AnswerColumns) + "WHERE recorder = ? AND at_ms >= ? ORDER BY at_ms, rowid").c_str());
    if (st.prepared() != SQLITE_OK)
        return fail("be read");
    st.bind(1, recorder);
    st.bind(2, sinceMs);
    if (eachRow(st, [&] { each(readAnswer(st)); }) != SQLITE_DONE)
        return fail("be read");
    return {};
}

Status PracticeHistory::forEachAnswer(std::int64_t sinceMs, const std::function<void(const HistoryAnswer&)>& each)
{
    // The same read over all recorders; without a recorder to lead with, answers_progress cannot
    // serve the range on at_ms.
    Statement st(m_db, (std::string(AnswerColumns) + "WHERE at_ms >= ? ORDER BY at_ms, rowid").c_str());
    if (st.prepared() != SQLITE_OK)
        return fail("be read");
    st.bind(1, sinceMs);
    if (eachRow(st, [&] { each(readAnswer(st)); }) != SQLITE_DONE)
        return fail("be read");
    return {};
}

Status PracticeHistory::forEachAnswerBrief(char recorder, std::int64_t sinceMs,
                                           const std::function<void(const AnswerBrief&)>& each)
{
    // Answers of one moment come in any order: a tie-break would cost a
    // sort, as the index that serves this read orders them by note.
    Statement st(m_db, "SELECT at_ms, note, correct, given, response_ms, cents FROM answers "
                       "WHERE recorder = ? AND at_ms >= ? ORDER BY at_ms");
    if (st.prepared() != SQLITE_OK)
        return fail("be read");
    st.bind(1, recorder);
    st.bind(2, sinceMs);
    // Reads only the six columns the answers_progress index holds, in its order.
    const int rc = eachRow(st, [&] {
        AnswerBrief a;
        a.timeMs = st.integer(0);
        a.noteIndex = static_cast<int>(st.integer(1));
        a.right = st.integer(2) != 0;
        a.givenIndex = st.optionalInt(3);
        a.responseMs = static_cast<int>(st.integer(4));
        a.cents = st.optionalInt(5);
        each(a);
    });
    if (rc != SQLITE_DONE)
        return fail("be read");
    return {};
}

Result<std::vector<HistorySession>> PracticeHistory::endedSessions(char recorder, HistoryMode mode,
                                                                   std::int64_t endedSinceMs)
{
    // end_ms >= endedSinceMs is never true for NULL, so unfinished sessions are left out and
    // end_ms can be read unconditionally; mode and recorder come from the arguments.
    Statement st(m_db, "SELECT id, start_ms, end_ms, score FROM sessions "
                       "WHERE recorder = ? AND mode = ? AND end_ms >= ? ORDER BY end_ms, id");
    if (st.prepared() != SQLITE_OK)
        return fail("be read").error();
    st.bind(1, recorder);
    st.bind(2, static_cast<std::int64_t>(mode));
    st.bind(3, endedSinceMs);
    std::vector<HistorySession> out;
    const int rc = eachRow(st, [&] {
        HistorySession s;
        s.id = st.integer(0);
        s.startMs = st.integer(1);
        s.endMs = st.integer(2);
        s.mode = mode;
        s.recorder = recorder;
        s.score = st.optionalInt(3);
        out.push_back(s);
    });
    if (rc != SQLITE_DONE)
        return fail("be read").error();
    return out;
}

} // namespace fm
