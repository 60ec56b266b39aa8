#pragma once

// One copy of the game at a time on a save folder: an advisory lock on a lock file in it.

#include <filesystem>

#include "platform/store/file_descriptor.h"

namespace platform {

struct FolderLock {
    enum class State {
        Held,         // this process holds it until `file` closes
        HeldElsewhere,  // another process (or another open store of this one) holds it
        Unavailable,  // no lock file can be made or opened (a read-only folder): nobody can hold it
    };
    State state = State::Unavailable;
    FileDescriptor file;
};

// Takes the exclusive lock on `lockFile` without waiting, making the file when missing. The file
// is never followed through a symbolic link, so it is made only in its own folder.
FolderLock lockFolder(const std::filesystem::path& lockFile);

}  // namespace platform
