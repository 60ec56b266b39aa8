#pragma once

#include <string>
#include <vector>

namespace artc {

struct CompileOptions {
    std::string outDir;
    std::vector<std::string> files;
    double scale = 2;   // atlas pixels per stage pixel
    unsigned jobs = 0;  // rasterizing threads; 0 = one per core
};

struct CompileSummary {
    std::size_t classes = 0;
    std::size_t images = 0;       // images in the manifest
    std::size_t atlasImages = 0;  // distinct pixel blocks on the pages
    std::size_t pages = 0;
    double seconds = 0;
};

// The whole build: parse every file, build the class trees, rasterize the static runs, pack and
// write the atlas pages and the manifest. Throws ArtError on anything wrong with the art.
CompileSummary compileArt(const CompileOptions& options);

}  // namespace artc
