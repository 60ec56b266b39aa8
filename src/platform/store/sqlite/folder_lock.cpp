#include "platform/store/sqlite/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace platform {

FolderLock lockFolder(const std::filesystem::path& lockFile) {
    FolderLock lock;
    // flock, not fcntl: its lock belongs to the open file, so a second store opened in the same
    // process is refused as a second copy is, and closing some other descriptor of the file
    // cannot let it go. A folder that may not be written may still hold the file to lock.
    lock.file = FileDescriptor(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!lock.file.valid()) lock.file = FileDescriptor(::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!lock.file.valid()) return lock;
    while (::flock(lock.file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        lock.state = errno == EWOULDBLOCK ? FolderLock::State::HeldElsewhere : FolderLock::State::Unavailable;
        lock.file.reset();
        return lock;
    }
    lock.state = FolderLock::State::Held;
    return lock;
}

}  // namespace platform
