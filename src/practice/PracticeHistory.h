#pragma once

#include "common/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;

namespace fm {

// The codes below are stored in the history file: never renumber them, only
// add new ones.
enum class HistoryMode : std::uint8_t { NoteDriller = 0, TimedDrill = 1, FollowMe = 3 };
enum class HistoryShown : std::uint8_t { Notes = 0, Fingering = 1, Both = 2 };
enum class HistoryInput : std::uint8_t { Button = 0, Key = 1, Microphone = 2 };

// One practice session. Times in milliseconds since the Unix epoch, UTC.
struct HistorySession {
    std::int64_t id = 0; // given by the file
    std::int64_t startMs = 0;
    std::optional<std::int64_t> endMs; // none while it runs, or if the program was killed
    HistoryMode mode = HistoryMode::NoteDriller;
    char recorder = 'C'; // the recorder's key, 'C' or 'F'
    std::optional<int> score;

    bool operator==(const HistorySession&) const = default;
};

// One answer.
struct HistoryAnswer {
    std::int64_t timeMs = 0; // since the Unix epoch, UTC
    std::int64_t sessionId = 0;
    char recorder = 'C';
    int noteIndex = 0; // the note asked, as the note catalogue numbers it
    int midiNote = 0;  // as it sounds on this recorder
    HistoryShown shown = HistoryShown::Notes;
    HistoryMode mode = HistoryMode::NoteDriller;
    HistoryInput input = HistoryInput::Button;
    bool right = false;
    std::optional<int> givenIndex; // the note answered; none when time ran out
    int attempt = 1;               // 1 for the first try at this presentation
    int responseMs = 0;
    std::optional<int> cents; // played answers, when the detector gives it

    bool operator==(const HistoryAnswer&) const = default;
};

// What the progress figures read of an answer: the least the file has to
// hand over per row.
struct AnswerBrief {
    std::int64_t timeMs = 0;
    int noteIndex = 0;
    bool right = false;
    std::optional<int> givenIndex;
    int responseMs = 0;
    std::optional<int> cents;
};

// One step of the schema: the SQL that takes the file from version - 1 to
// version. Each step runs in a transaction of its own.
struct HistoryMigration {
    int version;
    const char* sql;
};

// The learner's answer history, in an SQLite file beside the settings file.
// Not thread-safe: one object per thread; several objects, in one program or
// in several, may write to the same file at once.
class PracticeHistory {
public:
    static constexpr const char* FileName = "Fipplemate-history.sqlite";

    // The steps this program knows; the last one's version is the schema's.
    static std::span<const HistoryMigration> migrations();
    static int schemaVersion();

    // Opens the file at `path`, creating it, or bringing an older one up to
    // date. A file that is not a database, or is damaged, is renamed with the
    // date of `nowMs` (UTC) and a new one started; notice() then says so.
    // A read-only file, or one written by a newer version of the program, is
    // an Error and is left as it is.
    static Result<std::unique_ptr<PracticeHistory>> open(const std::string& path, std::int64_t nowMs);
    // The same with the steps given, for the migration tests.
    static Result<std::unique_ptr<PracticeHistory>> open(const std::string& path, std::int64_t nowMs,
                                                         std::span<const HistoryMigration> steps);

    // Where open() puts a damaged file found on `date` (UTC, ms): the name
    // with the date before the extension, numbered when that name is taken.
    // `why` names the reason in the file name: "damaged" here, "until" for
    // a history the learner chose to forget.
    static std::string setAsideName(const std::string& path, std::int64_t nowMs, const char* why = "damaged");

    ~PracticeHistory();
    PracticeHistory(const PracticeHistory&) = delete;
    PracticeHistory& operator=(const PracticeHistory&) = delete;

    // Empty, or one sentence for the learner about what open() had to do.
    const std::string& notice() const { return m_notice; }
    const std::string& path() const { return m_path; }

    // Records a session's start and gives its id.
    Result<std::int64_t> startSession(std::int64_t startMs, HistoryMode mode, char recorder);
    Status endSession(std::int64_t id, std::int64_t endMs, std::optional<int> score);
    // All in one transaction: all are kept or none.
    Status addAnswers(std::span<const HistoryAnswer> answers);
    // A played answer's pitch, which the detector gives once the note has
    // settled, often after the answer was written. An answer not (or no
    // longer) in the file is left alone.
    Status setCents(std::int64_t sessionId, std::int64_t atMs, int cents);

    // Long reads on this connection map the file instead of copying it page
    // by page (years of answers are tens of megabytes). The mapped pages
    // count as the program's memory while the connection lives, so only
    // short-lived readers ask for it.
    void mapIntoMemory();

    // Oldest first.
    Result<std::vector<HistorySession>> sessions();
    // Answers from `sinceMs` on, oldest first.
    Result<std::vector<HistoryAnswer>> answers(std::int64_t sinceMs = INT64_MIN);

    // The streaming reads: `each` sees one answer at a time, oldest first,
    // and nothing is held beyond it. Those of one recorder...
    Status forEachAnswer(char recorder, std::int64_t sinceMs, const std::function<void(const HistoryAnswer&)>& each);
    // ... or of both.
    Status forEachAnswer(std::int64_t sinceMs, const std::function<void(const HistoryAnswer&)>& each);
    // Only the figures the progress report needs; the fastest way through
    // a long history.
    Status forEachAnswerBrief(char recorder, std::int64_t sinceMs, const std::function<void(const AnswerBrief&)>& each);

    // Sessions of `recorder` in `mode` that ended at `endedSinceMs` or
    // later, in the order they ended.
    Result<std::vector<HistorySession>> endedSessions(char recorder, HistoryMode mode, std::int64_t endedSinceMs);

private:
    PracticeHistory(sqlite3* db, std::string path, std::string notice);
    Status fail(const char* what) const;

    sqlite3* m_db;
    std::string m_path;
    std::string m_notice;
};

} // namespace fm
