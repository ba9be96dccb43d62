#pragma once
// Replacing a file whole, the one way every writer of a bank (and of the bank tool's other
// outputs) does it. The new bytes go to a temporary file in the folder of the file being
// replaced and are renamed over it only once complete and on the disk, so that a failure
// leaves the old file as it was and readers never see half a file.
//
// A name that is a symbolic link is followed to the file it points to, and that file is
// replaced: the installed program reads its bank through a link into /var/lib/mockexam,
// and a rename over the link itself would turn it into a file that the next upgrade puts
// back, taking the teacher's bank with it. The replaced file keeps its mode, and its owner
// and group where this process may give them; a new file is 0644 whatever the umask, since
// a bank is there to be read by the candidates' accounts.
#include <sys/types.h>

#include <string>

namespace mx {

// The file `path` leads to once every symbolic link on the way to its last part is followed
// (a relative link against the folder the link is in), whether or not that file exists yet.
// `path` itself when it is no link; when links go round, `path`, which then fails to open.
std::string FollowLinks(const std::string& path);

// The mode a new file is given.
inline constexpr mode_t kNewFileMode = 0644;

struct ReplaceFailure {
    int system = 0;         // errno
    std::string file;       // the temporary file, or the target when renaming failed
    bool renaming = false;  // the new file was complete but could not take the target's name
};

class FileReplacement {
  public:
    FileReplacement() = default;
    // An uncommitted temporary file is removed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file beside the file `path` leads to. A `path` that leads to
    // something other than a file (a folder: EISDIR; a device, pipe or socket: ENOTSUP) is
    // refused and left as it is.
    bool Open(const std::string& path, ReplaceFailure& failure);
    // Open for writing between Open and Commit; -1 otherwise.
    int Descriptor() const { return fd_; }
    // The file that will be replaced (the end of the links).
    const std::string& Target() const { return target_; }
    const std::string& Temporary() const { return temporary_; }
    // Puts the written bytes on the disk, gives the file the target's mode, owner and group
    // (kNewFileMode when there is no target yet) and renames it over the target. On failure
    // the temporary file is gone and the target untouched.
    bool Commit(ReplaceFailure& failure);

  private:
    void Discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace mx
