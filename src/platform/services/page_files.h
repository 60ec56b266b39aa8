#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Files handed between the player and the game through the page around it: in the browser, a
// download of bytes the game made and a file the player picks in the browser's file chooser. The
// desktop program has no such page (it takes files on its command line): there, none of it is
// available and nothing happens.

// Whether this build can give and take files through its page.
bool filesThroughPage();

// Gives the player `bytes` as a download named `fileName`. False where there is no page.
bool offerDownload(const std::string& fileName, std::span<const std::uint8_t> bytes);

// A file the player picked: its bytes, or that it was larger than the caller takes (then unread).
struct PickedFile {
    std::vector<std::uint8_t> bytes;
    bool tooLarge = false;
};

// Opens the page's file chooser (a press of the player's must have just happened: browsers open it
// only then). What is picked arrives later through takePickedFile; a cancelled choice never does.
// A file longer than `maxBytes` is not read.
void pickFile(std::size_t maxBytes);

// The file picked since the last call, once it has been read; nullopt while none has come.
std::optional<PickedFile> takePickedFile();

}  // namespace platform
