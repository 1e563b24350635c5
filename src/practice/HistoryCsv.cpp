/*
 * Writes every answer in the history as one CSV row, each row built by appendRow from an answer
 * and the note names made once by NoteNames. exportHistoryCsv checks the folder first, then
 * creates a new file beside the target. It streams the rows into that file in chunks of about one
 * megabyte, syncs it to disk and renames it over the target. PendingFile owns that file's
 * descriptor, and its destructor removes the file on every early return, so only a finished export
 * takes the target's name.
 */
#include "practice/HistoryCsv.h"

#include "common/NoteCatalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fm {

namespace {

namespace fs = std::filesystem;

// The CRLF line ends here and at each row's end are the ones RFC 4180 uses.
constexpr std::string_view Header = "time_utc,session,recorder,note_index,note,midi,shown,mode,input,right,"
                                    "given_index,given_note,attempt,response_ms,cents\r\n";

// Rows gather in memory up to this much before each write.
constexpr std::size_t WriteChunk = 1 << 20;

const char* shownName(HistoryShown shown)
{
    switch (shown) {
    case HistoryShown::Notes: return "notes";
    case HistoryShown::Fingering: return "fingering";
    case HistoryShown::Both: return "both";
    }
    // Reached only by a value outside the listed enumerators; appendName then writes the number
    // instead.
    return nullptr;
}

const char* modeName(HistoryMode mode)
{
    switch (mode) {
    case HistoryMode::NoteDriller: return "note driller";
    case HistoryMode::TimedDrill: return "timed drill";
    case HistoryMode::FollowMe: return "follow me";
    }
    return nullptr;
}

const char* inputName(HistoryInput input)
{
    switch (input) {
    case HistoryInput::Button: return "button";
    case HistoryInput::Key: return "key";
    case HistoryInput::Microphone: return "microphone";
    }
    return nullptr;
}

void appendNumber(std::string& out, std::int64_t value)
{
    // An int64 needs at most 20 characters with its sign, so 24 always hold it.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A code this program has no name for (from a newer one) goes out as its number.
void appendName(std::string& out, const char* name, int code)
{
    if (name)
        out += name;
    else
        appendNumber(out, code);
}

void appendIso(std::string& out, std::int64_t ms)
{
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds(ms)};
    // floor rounds towards the earlier day, so a negative time still splits into a date and a
    // non-negative time of day.
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{t - day};
    char text[40];
    // The time of day is hours, minutes, seconds and milliseconds, e.g. 3723004 ms into a day
    // gives 01:02:03.004.
    const int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    out.append(text, static_cast<std::size_t>(n));
}

// The written names of both recorders' notes, made once per export.
struct NoteNames {
    // Filled once per export through csvField, so each row copies a ready, already quoted field
    // instead of building the name again.
    NoteTable<std::string> c, f;
    NoteNames()
    {
        for (int n = 1; n <= kNoteCount; ++n) {
            c[n] = csvField(writtenNote("C", n));
            f[n] = csvField(writtenNote("F", n));
        }
    }
    std::string_view of(char recorder, int note) const
    {
        // An index outside 1..kNoteCount gives an empty field rather than an out-of-range table
        // read.
        if (note < 1 || note > kNoteCount)
            return {};
        // Any recorder letter other than 'F' reads the C table.
        return recorder == 'F' ? f[note] : c[note];
    }
};

void appendRow(std::string& out, const HistoryAnswer& a, const NoteNames& names)
{
    appendIso(out, a.timeMs);
    out += ',';
    appendNumber(out, a.sessionId);
    out += ',';
    out += a.recorder; // 'C' or 'F', as the file's check holds it
    out += ',';
    appendNumber(out, a.noteIndex);
    out += ',';
    out += names.of(a.recorder, a.noteIndex);
    out += ',';
    appendNumber(out, a.midiNote);
    out += ',';
    appendName(out, shownName(a.shown), static_cast<int>(a.shown));
    out += ',';
    appendName(out, modeName(a.mode), static_cast<int>(a.mode));
    out += ',';
    appendName(out, inputName(a.input), static_cast<int>(a.input));
    out += a.right ? ",1," : ",0,";
    // With no given note, both given fields stay empty and only their commas are written.
    if (a.givenIndex)
        appendNumber(out, *a.givenIndex);
    out += ',';
    if (a.givenIndex)
        out += names.of(a.recorder, *a.givenIndex);
    out += ',';
    appendNumber(out, a.attempt);
    out += ',';
    appendNumber(out, a.responseMs);
    out += ',';
    // An answer without a pitch leaves the last field empty before the line end.
    if (a.cents)
        appendNumber(out, *a.cents);
    out += "\r\n";
}

std::string systemReason(int error)
{
    // Both out-of-space errors get the same plain wording, whether the disk or the user's quota
    // ran out.
    if (error == ENOSPC || error == EDQUOT)
        return "the disk is full";
    return std::strerror(error);
}

// The file being written, removed unless it was kept.
class PendingFile {
public:
    explicit PendingFile(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    ~PendingFile()
    {
        // m_fd is -1 once finish has closed it, so the descriptor is not closed twice.
        if (m_fd >= 0)
            ::close(m_fd);
        // Every return in exportHistoryCsv before keep() lands here and deletes the partial file.
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return m_path; }
    // errno's value on failure, 0 when all was written.
    int write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // write may take fewer bytes than given; the loop goes on with the rest, and an EINTR
            // retries the same bytes.
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }
    // On disk before the name moves, so that a crash leaves the old file or
    // the whole new one.
    int finish()
    {
        // Both steps run even when fsync fails, so the descriptor is always closed. The fsync
        // error wins when both fail.
        const int synced = ::fsync(m_fd) == 0 ? 0 : errno;
        const int closed = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return synced ? synced : closed;
    }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    int m_fd;
    bool m_kept = false;
};

} // namespace

std::string csvField(std::string_view text)
{
    // Text without a comma, quote, CR or LF is copied unchanged. a"b, for example, becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string isoTimeUtc(std::int64_t ms)
{
    std::string out;
    appendIso(out, ms);
    return out;
}

Status exportHistoryCsv(PracticeHistory& history, const std::string& csvPath)
{
    const fs::path target(csvPath);
    // A bare file name has no parent path, so the folder checked is the current one.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // status reports a missing folder through file_status rather than ec, so only a denied lookup
    // is tested here.
    if (ec == std::errc::permission_denied)
        return Error{"The folder " + folder.string() + " cannot be reached."};
    if (!fs::exists(status))
        return Error{"The folder " + folder.string() + " does not exist."};
    if (!fs::is_directory(status))
        return Error{folder.string() + " is not a folder."};
    if (fs::is_directory(target, ec))
        return Error{csvPath + " is a folder."};

    // Beside the target, so that the rename stays on one file system.
    std::string pendingPath;
    int fd = -1;
    // O_EXCL never opens a file that is already there. A leftover name moves on to .writing1,
    // .writing2, and so on up to .writing99; any error other than EEXIST stops the search.
    for (int n = 0; fd < 0 && n < 100; ++n) {
        pendingPath = csvPath + ".writing" + (n ? std::to_string(n) : std::string());
        fd = ::open(pendingPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // errno still holds the last open's error, because nothing since has changed it.
        const int error = errno;
        if (error == EACCES || error == EROFS || error == EPERM)
            return Error{"The folder " + folder.string() + " is not writable."};
        return Error{"The export to " + csvPath + " could not be started: " + systemReason(error) + "."};
    }
    PendingFile pending(pendingPath, fd);

    const NoteNames names;
    std::string chunk;
    // The extra room takes the row that pushes the chunk past WriteChunk, so the chunk is rarely
    // reallocated.
    chunk.reserve(WriteChunk + 512);
    chunk += Header;
    int writeError = 0;
    Status read = history.forEachAnswer(INT64_MIN, [&](const HistoryAnswer& a) {
        // After a write error the remaining answers are still visited but no longer written.
        if (writeError)
            return;
        appendRow(chunk, a, names);
        if (chunk.size() >= WriteChunk) {
            writeError = pending.write(chunk);
            chunk.clear();
        }
    });
    // On a read error the pending file is deleted by its destructor.
    if (!read.ok())
        return read;
    if (!writeError)
        writeError = pending.write(chunk);
    if (!writeError)
        writeError = pending.finish();
    if (writeError)
        return Error{"The history could not be written to " + csvPath + ": " + systemReason(writeError) + "."};
    // rename replaces an existing target in one step on one file system, so readers see either the
    // old file or the complete new one.
    if (::rename(pending.path().c_str(), csvPath.c_str()) != 0)
        return Error{"The history could not be saved as " + csvPath + ": " + systemReason(errno) + "."};
    // After the rename the pending name no longer exists; keep stops the destructor from unlinking
    // it.
    pending.keep();
    return {};
}

} // namespace fm
