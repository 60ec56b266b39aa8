/*
 * Creates a directory path on demand and reports failure as a message instead of a filesystem
 * exception.
 */
#include "platform/store/save_folder.h"

#include <system_error>

#include "platform/text/quote_for_line.h"

namespace platform {

bool makeSaveFolder(const std::filesystem::path& directory, std::string& error) {
    if (directory.empty()) {
        error = "no save directory";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // create_directories also returns false for a folder that already exists, so only ec tells
    // failure.
    if (ec) {
        error = "cannot make " + quoteForLine(directory.string(), 400) + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace platform
