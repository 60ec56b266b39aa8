// The art manifest reader given any bytes as manifest.json: never crashes; a manifest it accepts
// only refers to atlas pages inside its own folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_targets.h"
#include "platform/assets/art_manifest.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceMessages();
    const std::filesystem::path& dir = fuzz::scratchDir("manifest");
    // Pages the seeds name, so that inputs reach the checks after the page list.
    for (int i = 0; i < 4; ++i) std::ofstream(dir / ("page" + std::to_string(i) + ".png")) << "";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = fuzz::scratchDir("manifest");
    std::ofstream(dir / "manifest.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const auto manifest = platform::readArtManifest(dir.string(), error);
    if (!manifest) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const auto& page : manifest->atlas.pages)
        if (std::filesystem::path(page.path).parent_path() != dir) std::abort();
    return 0;
}
