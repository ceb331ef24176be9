#include "files/modFileAccess.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pennix {
namespace {

void setReason(std::string* reason, const std::string& text)
{
    if (reason != nullptr) *reason = text;
}

std::string systemText(int err) { return std::generic_category().message(err); }

int fail(std::string* reason, int err)
{
    setReason(reason, systemText(err));
    return -1;
}

// Closes on every path out of a function.
class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard() { reset(); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the close error: on some file systems a late write error shows only here.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }
    void reset()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// The system sends SIGXFSZ along with EFBIG when a write passes the file size limit, and its
// default action ends the process. Blocking it for the duration of our writes and taking back a
// signal that our own write raised turns the limit into an ordinary -1.
class XfszGuard {
public:
    XfszGuard()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGXFSZ);
        m_blocked = pthread_sigmask(SIG_BLOCK, &m_set, &m_old) == 0;
        sigset_t pending;
        sigemptyset(&pending);
        m_wasPending = m_blocked && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    ~XfszGuard()
    {
        if (!m_blocked) return;
        if (!m_wasPending) {
            const timespec zero{};
            const int saved = errno;
            while (sigtimedwait(&m_set, nullptr, &zero) == SIGXFSZ) {
            }
            errno = saved;
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    XfszGuard(const XfszGuard&) = delete;
    XfszGuard& operator=(const XfszGuard&) = delete;

private:
    sigset_t m_set{};
    sigset_t m_old{};
    bool m_blocked = false;
    bool m_wasPending = false;
};

// Returns 0, or the errno of the failed write.
int writeFully(int fd, const unsigned char* data, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // no progress and no error: give up rather than spin
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links to the path that really holds the bytes. A dangling link
// resolves to the missing file it names, which the write then creates.
int resolveLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= link.size()) return ENAMETOOLONG;  // changed under us
        link.resize(static_cast<std::size_t>(n));
        target = (!link.empty() && link.front() == '/') ? link : folderOf(target) + "/" + link;
    }
    return ELOOP;
}

std::atomic<unsigned> g_tempCounter{0};

// Creates a fresh, exclusive temporary file in `folder`. Returns the fd or -1 with errno set.
int makeTemp(const std::string& folder, const std::string& name, std::string& tempPath)
{
    // Keep the temporary name within NAME_MAX even for a long target name.
    const std::string stem = name.size() > 64 ? name.substr(0, 64) : name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned n = g_tempCounter.fetch_add(1, std::memory_order_relaxed);
        tempPath = folder + "/." + stem + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(n);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already done, this only hastens its durability
    ::close(fd);
}

int writeInPlace(const std::string& target, const unsigned char* data, std::size_t count, std::string* reason)
{
    FdGuard fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (fd.get() < 0) return fail(reason, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(reason, errno);
    if (!S_ISREG(st.st_mode)) return fail(reason, EINVAL);
    if (int err = writeFully(fd.get(), data, count)) return fail(reason, err);
    if (::ftruncate(fd.get(), static_cast<off_t>(count)) != 0) return fail(reason, errno);
    if (::fsync(fd.get()) != 0) return fail(reason, errno);
    if (fd.close() != 0) return fail(reason, errno);
    return 0;
}

}  // namespace

std::int64_t FileReadAll(const std::string& path, ByteBuffer& buffer, std::string* reason)
{
    // Refuse folders, FIFOs and devices before opening them: opening some devices has effects.
    struct stat st {};
    if (path.empty()) return fail(reason, ENOENT);
    if (::stat(path.c_str(), &st) != 0) return fail(reason, errno);
    if (!S_ISREG(st.st_mode)) {
        setReason(reason, S_ISDIR(st.st_mode) ? systemText(EISDIR) : std::string("Not a regular file"));
        return -1;
    }
    // O_NONBLOCK: the path may have been swapped for a FIFO since the stat; the fstat below catches it.
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return fail(reason, errno);
    if (::fstat(fd.get(), &st) != 0) return fail(reason, errno);
    if (!S_ISREG(st.st_mode)) {
        setReason(reason, "Not a regular file");
        return -1;
    }
    if (st.st_size == 0) {
        setReason(reason, "File is empty");
        return -1;
    }
    if (st.st_size > kFileReadAllLimit) {
        setReason(reason, "File is larger than " + std::to_string(kFileReadAllLimit / (1024 * 1024)) + " MB");
        return -1;
    }
    const auto length = static_cast<std::size_t>(st.st_size);
    ByteBuffer bytes;
    try {
        bytes.assign(length + 1, 0);
    } catch (const std::bad_alloc&) {
        return fail(reason, ENOMEM);
    }
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, length - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(reason, errno);
        }
        if (n == 0) break;  // the file shrank since the fstat
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) {
        setReason(reason, "File is empty");
        return -1;
    }
    bytes.resize(got + 1);
    buffer.swap(bytes);
    return static_cast<std::int64_t>(got + 1);
}

int FileWriteAll(const std::string& path, const unsigned char* data, std::size_t count, std::string* reason)
{
    if (path.empty()) return fail(reason, ENOENT);
    if (data == nullptr && count > 0) return fail(reason, EINVAL);

    std::string target;
    if (int err = resolveLinks(path, target)) return fail(reason, err);

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return fail(reason, errno);
    if (existed && S_ISDIR(old.st_mode)) return fail(reason, EISDIR);
    if (existed && !S_ISREG(old.st_mode)) {
        // Renaming over a FIFO or device would replace the node itself.
        setReason(reason, "Not a regular file");
        return -1;
    }

    const XfszGuard xfsz;
    const std::string folder = folderOf(target);
    std::string tempPath;
    FdGuard fd(makeTemp(folder, nameOf(target), tempPath));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM) return writeInPlace(target, data, count, reason);
        return fail(reason, err);
    }

    auto abandon = [&](int err) {
        fd.reset();
        ::unlink(tempPath.c_str());
        return fail(reason, err);
    };
    if (existed) {
        // Owner first: changing the owner may clear set-id bits that the mode then restores.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd.get(), old.st_uid, old.st_gid);
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return abandon(errno);
    }
    if (int err = writeFully(fd.get(), data, count)) return abandon(err);
    if (::fsync(fd.get()) != 0) return abandon(errno);
    if (fd.close() != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return fail(reason, err);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return fail(reason, err);
    }
    syncFolder(folder);
    return 0;
}

int FileWriteAll(const std::string& path, const ByteBuffer& buffer, std::size_t count, std::string* reason)
{
    if (count > buffer.size()) {
        setReason(reason, "Byte count is larger than the buffer");
        return -1;
    }
    return FileWriteAll(path, buffer.data(), count, reason);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace pennix
