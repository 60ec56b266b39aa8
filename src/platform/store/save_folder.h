#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Makes the save folder (and its parents) when it is not there yet. False with `error` set, in
// one line naming the folder, when there is no folder to make or it cannot be made.
bool makeSaveFolder(const std::filesystem::path& directory, std::string& error);

}  // namespace platform
