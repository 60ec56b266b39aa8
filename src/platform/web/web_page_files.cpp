// Files through the page: a download made from the game's bytes (a link to a blob, clicked), and
// a file from the browser's file chooser (an <input type=file> opened on the player's press), read
// whole and kept on the page until the game takes it.

#include <emscripten.h>

#include <cstdlib>

#include "platform/services/page_files.h"

namespace platform {

namespace {

EM_JS(void, webOfferDownload, (const char* name, const std::uint8_t* bytes, int count), {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + count)], {type : 'application/octet-stream'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});

EM_JS(void, webPickFile, (double maxBytes), {
    const input = document.createElement('input');
    input.type = 'file';
    input.hidden = true;
    input.addEventListener('change', function() {
        const file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        if (file.size > maxBytes) {
            Module.pickedFile = {tooLarge : true, bytes : null};
            return;
        }
        file.arrayBuffer().then(function(buffer) {
            Module.pickedFile = {tooLarge : false, bytes : new Uint8Array(buffer)};
        }).catch(function() {
            Module.pickedFile = {tooLarge : false, bytes : new Uint8Array(0)};
        });
    });
    input.addEventListener('cancel', function() { input.remove(); });
    document.body.append(input);
    input.click();
});

// -1: nothing picked yet; -2: too large; else the byte count, ready for webTakePickedFile.
EM_JS(int, webPickedFileState, (), {
    const picked = Module.pickedFile;
    if (!picked) return -1;
    return picked.tooLarge ? -2 : picked.bytes.length;
});

EM_JS(void, webTakePickedFile, (std::uint8_t* into), {
    const picked = Module.pickedFile;
    Module.pickedFile = null;
    if (picked && picked.bytes) HEAPU8.set(picked.bytes, into);
});

}  // namespace

bool filesThroughPage() { return true; }

bool offerDownload(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    webOfferDownload(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void pickFile(std::size_t maxBytes) {
    EM_ASM({ Module.pickedFile = null; });
    webPickFile(static_cast<double>(maxBytes));
}

std::optional<PickedFile> takePickedFile() {
    const int state = webPickedFileState();
    if (state == -1) return std::nullopt;
    PickedFile picked;
    if (state == -2) {
        picked.tooLarge = true;
        webTakePickedFile(nullptr);
        return picked;
    }
    picked.bytes.resize(static_cast<std::size_t>(state));
    webTakePickedFile(picked.bytes.data());
    return picked;
}

}  // namespace platform
