/*
 * Creates a uniquely named temporary file beside a target, lets a caller's writer fill it, then
 * syncs it and renames it over the target. A link is resolved to the file it names, and a target
 * that exists but is not a regular file is written in place. replaceWith drives the order:
 * construct, write, then either fail() or commit(). The destructor removes the temporary unless it
 * was committed or failed. A failure's errno is kept in the object and, per thread, until
 * resetReplaceError.
 */
#include "ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zqmesh {

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A path like "/a" yields "/" rather than an empty folder, and a bare name like "a" yields
    // ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Errors a failing write or close reports by itself.
bool namesWriteFailure(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO || error == EROFS ||
           error == EACCES || error == EPERM || error == ENAMETOOLONG || error == ENOENT;
}

thread_local int t_lastError = 0;

bool folderIsFull(const std::string& folder)
{
    struct statvfs fs;
    // A failing statvfs counts as not full, so callers keep the error they already had.
    return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

} // namespace

ReplaceFile::ReplaceFile(const std::string& target) : m_target(target)
{
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved)) m_target = resolved;
    }
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        m_inPlace = true;
        m_path = m_target;
        return;
    }
    const size_t slash = m_target.rfind('/');
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    // For "/d/mesh.stl" the prefix is "/d/.mesh.stl.", so a candidate looks like
    // "/d/.mesh.stl.0a1b2c.stl", which keeps the extension.
    const std::string prefix = m_target.substr(0, m_target.size() - name.size()) + "." + name + ".";
    static std::atomic<unsigned> counter{0};
    const unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(::getpid()) << 20);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[32];
        // The tag is the low 24 bits as six hex digits. The shared counter keeps attempts from
        // this process distinct, and the pid and clock in the seed separate processes.
        std::snprintf(tag, sizeof tag, "%06llx", (seed + counter.fetch_add(1) * 7919ULL) & 0xffffffULL);
        const std::string candidate = prefix + tag + ext;
        // O_EXCL makes a taken name fail with EEXIST, which retries up to 100 names; any other
        // error stops the loop.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The replacement keeps what the user allowed on the old file.
            if (exists) ::fchmod(fd, st.st_mode & 07777);
            ::close(fd);
            m_path = candidate;
            return;
        }
        if (errno != EEXIST) break;
    }
    // This is the errno of the last open: EEXIST when all 100 names were taken.
    m_error = errno;
}

ReplaceFile::~ReplaceFile()
{
    if (!m_done && !m_inPlace && !m_path.empty()) ::unlink(m_path.c_str());
}

bool ReplaceFile::commit()
{
    if (m_inPlace || m_path.empty()) {
        m_done = true;
        // In-place targets report success; without a temporary file, the constructor's error
        // stands.
        return !m_path.empty();
    }
    // On disk before it takes the target's name: a crash right after the
    // rename must not leave an empty file under it.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Captured before close can change errno. When open failed, this holds open's error.
    const int syncError = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        m_error = syncError;
        if (m_error == 0 || !namesWriteFailure(m_error))
            m_error = folderIsFull(folderOf(m_path)) ? ENOSPC : m_error;
        return false;
    }
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) {
        m_error = errno;
        return false;
    }
    m_done = true;
    return true;
}

void ReplaceFile::fail()
{
    int error = errno;
    // Without a temporary file, the target's folder is checked instead.
    if (!namesWriteFailure(error) && folderIsFull(folderOf(m_path.empty() ? m_target : m_path)))
        error = ENOSPC;
    m_error = error;
    if (!m_inPlace && !m_path.empty()) ::unlink(m_path.c_str());
    // Setting m_done keeps the destructor from unlinking a second time.
    m_done = true;
}

int replaceWith(const std::string& target, const std::function<int(const std::string&)>& write)
{
    int result = 0;
    int error = 0;
    {
        // The scope ends here so the destructor's unlink runs before errno is set below.
        ReplaceFile file(target);
        if (file.path().empty()) {
            error = file.error();
            result = -1;
        } else if ((result = write(file.path())) != 0) {
            file.fail();
            error = file.error();
        } else if (!file.commit()) {
            error = file.error();
            result = -1;
        }
    }
    // Set last: removing the temporary file must not change what is reported.
    if (result != 0) t_lastError = error;
    errno = error;
    return result;
}

int lastReplaceError()
{
    return t_lastError;
}

void resetReplaceError()
{
    t_lastError = 0;
}

} // namespace zqmesh
