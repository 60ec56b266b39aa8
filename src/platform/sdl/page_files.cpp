// The desktop program has no page around it: ghosts and other files come and go through its
// command line instead.

#include "platform/services/page_files.h"

namespace platform {

bool filesThroughPage() { return false; }

bool offerDownload(const std::string&, std::span<const std::uint8_t>) { return false; }

void pickFile(std::size_t) {}

std::optional<PickedFile> takePickedFile() { return std::nullopt; }

}  // namespace platform
