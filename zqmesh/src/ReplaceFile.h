#ifndef ZQMESH_REPLACEFILE_H
#define ZQMESH_REPLACEFILE_H

#include <functional>
#include <string>

namespace zqmesh {

// A file written beside its target and renamed over it only once complete, so
// that a failed write (a full disk, a size limit) leaves the old file as it was.
// The temporary file keeps the target's extension, since the writers pick their
// format by it, and is removed unless committed. A link is followed (the file it
// names is replaced, the link stays); a target that is no regular file (a
// device, a pipe) is written in place.
class ReplaceFile {
public:
    explicit ReplaceFile(const std::string& target);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // The file to write; empty when none could be made beside the target.
    const std::string& path() const { return m_path; }
    // Syncs the written file and renames it over the target with the target's
    // permissions; false with error() set.
    bool commit();
    // After a failed write, while errno still holds the writer's error: keeps
    // it (a full disk when errno names no failure of a write) and removes the
    // temporary file.
    void fail();
    // The errno of the failure; 0 when none is known.
    int error() const { return m_error; }

private:
    std::string m_target;
    std::string m_path;
    bool m_inPlace = false;
    bool m_done = false;
    int m_error = 0;
};

// Runs write on a file beside target and replaces target with it when write
// returns 0. Returns write's result, or -1 when the file could not be made or
// committed; on failure errno tells why (0 when unknown).
int replaceWith(const std::string& target, const std::function<int(const std::string&)>& write);

// The errno of the last replaceWith of this thread that failed since the last
// reset, 0 when there was none or its cause is unknown: a caller above other
// layers (which may print, and so change errno) learns why a save failed.
int lastReplaceError();
void resetReplaceError();

} // namespace zqmesh

#endif
