#include "ProfileStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    // Write beside the real file (through a link, beside its target) so the
    // rename stays on one file system.
    std::error_code ec;
    std::filesystem::path target = m_path;
    if (std::filesystem::is_symlink(m_path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(m_path, ec);
        if (!ec)
            target = resolved;
    }
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();

    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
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
    if (::close(fd) != 0) {
        Error reason = lastError("cannot close it");
        ::unlink(tmpl.c_str());
        return reason;
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        Error reason = lastError("cannot replace it");
        ::unlink(tmpl.c_str());
        return reason;
    }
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
