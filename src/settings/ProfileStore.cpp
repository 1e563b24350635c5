#include "ProfileStore.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace fm {

namespace {

Error lastError(const char* what)
{
    return Error{std::string(what) + ": " + std::strerror(errno)};
}

bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class ReadResult { Ok, Missing, Unreadable };

// The whole file, or why not. A directory or a failing read is Unreadable,
// not Missing, so that update() does not replace what it could not see.
ReadResult readFile(const std::filesystem::path& path, std::string& out)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            return ReadResult::Unreadable;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Where a save must write: the path itself, or, when it is a link, the file
// its chain of links ends at, so that the links stay. A relative link is
// read from the folder the link is in.
Result<std::filesystem::path> finalTarget(std::filesystem::path path)
{
    constexpr int kMaxLinks = 40; // as the kernel allows
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path; // what is missing or unreachable fails later, saying why
        if (hops == kMaxLinks) {
            errno = ELOOP;
            return lastError("cannot follow its link");
        }
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec)
            return Error{"cannot follow its link: " + ec.message()};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

// mkostemp() fills the six X with these.
bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    constexpr std::size_t kRandom = 6;
    if (name.size() != prefix.size() + kRandom || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum)
            return false;
    }
    return true;
}

// Removes temporary files that killed saves of this file left in `dir`. A
// save holds a lock on its temporary file until it is renamed, so one that
// can be locked belongs to nobody any more.
void removeStaleTemporaries(const std::filesystem::path& dir, std::string_view prefix)
{
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return;
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // The name must still be the file that was locked, not one a save
        // has just created under it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// A new temporary file made from `pattern`, locked as in use; its name goes
// to `tmpl`. Made again when another save removed it between its creation
// and the lock.
int createLockedTemporary(const std::string& pattern, std::string& tmpl)
{
    for (int attempt = 0;; ++attempt) {
        tmpl = pattern;
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Where locks are not supported the save still works, only unguarded.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        ::close(fd);
        if (attempt == 3) {
            errno = ENOENT;
            return -1;
        }
    }
}

} // namespace

Profile ProfileStore::load() const
{
    std::string text;
    if (readFile(m_path, text) != ReadResult::Ok)
        return {};
    return Profile::fromText(std::move(text));
}

Status ProfileStore::save(const Profile& profile) const
{
    // Write beside the real file (through links, beside their last target)
    // so the rename stays on one file system and the links stay links.
    Result<std::filesystem::path> resolved = finalTarget(m_path);
    if (!resolved)
        return resolved.error();
    const std::filesystem::path target = std::move(*resolved);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    // The folder may let anyone replace the file; the file's own mode still
    // decides whether this user may change it. Anything other than a file in
    // the way fails below, saying why.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
        && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        return Error{"the file is read-only"};

    const std::string prefix = "." + target.filename().string() + ".";
    std::string tmpl;
    const int fd = createLockedTemporary((dir / (prefix + "XXXXXX")).string(), tmpl);
    if (fd < 0)
        return lastError("cannot create a file in its folder");
    auto fail = [&](const char* what) {
        Error reason = lastError(what);
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Status(std::move(reason));
    };

    // Keep the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0)
        return fail("cannot set its permissions");
    if (!writeAll(fd, profile.text()))
        return fail("cannot write it");
    if (::fsync(fd) != 0)
        return fail("cannot flush it to disk");
    // The lock is held until the rename, so no other save takes this file
    // for a killed one's.
    if (::rename(tmpl.c_str(), target.c_str()) != 0)
        return fail("cannot replace it");
    // Already flushed: a failing close loses nothing.
    ::close(fd);
    removeStaleTemporaries(dir, prefix);
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Status ProfileStore::update(const std::function<void(Profile&)>& change) const
{
    // A file that exists but cannot be read must not be replaced by one
    // holding only the keys written now.
    std::string text;
    if (readFile(m_path, text) == ReadResult::Unreadable)
        return Error{"cannot read the existing file, so it is left as it is"};
    Profile p = Profile::fromText(std::move(text));
    change(p);
    return save(p);
}

} // namespace fm
