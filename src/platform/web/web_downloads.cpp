#include "platform/web/web_downloads.h"

#include <emscripten.h>

#include "platform/media/music_rendering.h"

namespace platform {

namespace {

// The page's piece list (Module.pieces, pieces.js) by file path; without it (a page of another
// kind) every file counts as here, as on the desktop.
EM_JS(int, webPieceHere, (const char* path), {
    return !Module.pieces || Module.pieces.here(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(void, webPieceRequest, (const char* path), {
    if (Module.pieces) Module.pieces.request(UTF8ToString(path));
});
EM_JS(void, webPieceRetry, (const char* path), {
    if (Module.pieces) Module.pieces.retry(UTF8ToString(path));
});
// Bytes received (out[0]) and in all (out[1]) of a piece; 1 when its fetch failed.
EM_JS(int, webPieceProgress, (const char* path, double* out), {
    const p = Module.pieces ? Module.pieces.progress(UTF8ToString(path)) : {received : 0, total : 0, failed : false};
    HEAPF64[out >> 3] = p.received;
    HEAPF64[(out >> 3) + 1] = p.total;
    return p.failed ? 1 : 0;
});
EM_JS(void, webPiecesFetchRest, (), {
    if (Module.pieces) Module.pieces.fetchRest();
});

// The browser plays a MIDI piece from the build's rendering of it: that is the file to fetch.
std::string fileFetched(const std::string& path) {
    const std::string rendering = musicRenderingOf(path);
    return rendering.empty() ? path : rendering;
}

class WebDownloads final : public Downloads {
public:
    void request(std::span<const std::string> paths) override {
        for (const std::string& path : paths) webPieceRequest(fileFetched(path).c_str());
    }
    bool here(const std::string& path) const override { return webPieceHere(fileFetched(path).c_str()) != 0; }
    Progress progress(std::span<const std::string> paths) const override {
        Progress sum;
        for (const std::string& path : paths) {
            double bytes[2] = {0, 0};
            sum.failed = webPieceProgress(fileFetched(path).c_str(), bytes) != 0 || sum.failed;
            sum.received += static_cast<std::uint64_t>(bytes[0]);
            sum.total += static_cast<std::uint64_t>(bytes[1]);
        }
        return sum;
    }
    void retry(std::span<const std::string> paths) override {
        for (const std::string& path : paths) webPieceRetry(fileFetched(path).c_str());
    }
    void fetchRestInBackground() override { webPiecesFetchRest(); }
};

}  // namespace

std::unique_ptr<Downloads> createWebDownloads() { return std::make_unique<WebDownloads>(); }

bool webFileHereOrAsked(const std::string& path) {
    if (webPieceHere(path.c_str())) return true;
    webPieceRequest(path.c_str());
    return false;
}

}  // namespace platform
