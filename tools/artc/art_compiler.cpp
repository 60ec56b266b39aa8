#include "art_compiler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>
#include <unordered_map>

#include "art_error.h"
#include "atlas_packer.h"
#include "class_builder.h"
#include "ink_pieces.h"
#include "solid_part.h"
#include "manifest_writer.h"
#include "rasterizer.h"
#include "reduced_images.h"
#include "svg_library.h"

namespace artc {

namespace {

struct RunJob {
    const ClassTree* owner;
    StaticRun* run;
};

std::vector<RunJob> collectRuns(std::vector<ClassTree>& classes) {
    std::vector<RunJob> jobs;
    const auto add = [&](const ClassTree& owner, std::vector<ClassNode>& nodes) {
        for (ClassNode& node : nodes)
            if (auto* run = std::get_if<StaticRun>(&node)) jobs.push_back({&owner, run});
    };
    for (ClassTree& tree : classes) {
        add(tree, tree.layer);
        for (Keyframe& k : tree.keyframes) add(tree, k.nodes);
    }
    return jobs;
}

// Rasterizes every run on `threads` threads; results come back in job order, so the output does
// not depend on the thread count. The first failing job (in job order) is rethrown.
std::vector<std::optional<RasterImage>> rasterizeAll(const Rasterizer& rasterizer, const std::vector<RunJob>& jobs,
                                                     unsigned threads) {
    std::vector<std::optional<RasterImage>> results(jobs.size());
    std::vector<std::exception_ptr> errors(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                results[i] = rasterizer.rasterize(*jobs[i].owner, *jobs[i].run);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return results;
}

std::uint64_t pixelHash(const RasterImage& image) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(image.width));
    mix(static_cast<std::uint64_t>(image.height));
    for (std::uint32_t p : image.pixels) mix(p);
    return h;
}

bool samePixels(const RasterImage& a, const RasterImage& b) {
    return a.width == b.width && a.height == b.height &&
           std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(std::uint32_t)) == 0;
}

// Old pages beyond the new count would only confuse whoever looks at the folder.
void removeStalePages(const std::string& outDir, std::size_t pageCount) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(outDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("page") || !name.ends_with(".png")) continue;
        const std::string number = name.substr(4, name.size() - 8);
        if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (std::stoul(number) >= pageCount) std::filesystem::remove(entry.path(), ec);
    }
}

// Which pages an image goes on: the art file it came from (one theme or one screen's art, so the
// game, which loads a page when it first draws from it, loads only the pages of what it shows)
// and its detail tier (0: full detail, 1: the first reduced copies, 2: every smaller copy), so a
// window that draws at stage size never loads a full-detail page.
struct PageGroup {
    const SvgFile* file = nullptr;
    int tier = 0;
    bool operator==(const PageGroup&) const = default;
};

// Packs each group's images onto pages of their own, groups in order of first appearance.
AtlasLayout packByGroup(const std::vector<const RasterImage*>& slots, const std::vector<PageGroup>& slotGroup) {
    AtlasLayout layout;
    layout.placements.resize(slots.size());
    std::vector<PageGroup> groups;
    for (const PageGroup& group : slotGroup)
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    for (const PageGroup& group : groups) {
        std::vector<const RasterImage*> members;
        std::vector<std::size_t> indices;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slotGroup[i] == group) {
                members.push_back(slots[i]);
                indices.push_back(i);
            }
        const AtlasLayout part = packAtlas(members);
        const int firstPage = static_cast<int>(layout.pages.size());
        layout.pages.insert(layout.pages.end(), part.pages.begin(), part.pages.end());
        for (std::size_t k = 0; k < indices.size(); ++k) {
            PagePlacement placement = part.placements[k];
            placement.page += firstPage;
            layout.placements[indices[k]] = placement;
        }
    }
    return layout;
}

}  // namespace

CompileSummary compileArt(const CompileOptions& options) {
    const auto started = std::chrono::steady_clock::now();

    SvgLibrary library;
    for (const std::string& file : options.files) library.addFile(file);

    const ClassBuilder builder(library);
    std::vector<ClassTree> classes;
    classes.reserve(library.classes().size());
    for (const ClassSource& source : library.classes()) classes.push_back(builder.build(source));
    checkForCycles(classes);

    const Rasterizer rasterizer(library, options.scale);
    const std::vector<RunJob> jobs = collectRuns(classes);
    const unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::optional<RasterImage>> rasters = rasterizeAll(rasterizer, jobs, threads);

    // Images that look the same share their pixels on the atlas.
    std::vector<const RasterImage*> slots;
    std::vector<const SvgFile*> slotFile;  // the file whose class first drew each slot
    std::vector<ManifestImage> images;
    std::unordered_multimap<std::uint64_t, std::size_t> slotByHash;
    std::vector<std::vector<Box>> slotPieces;  // the drawn parts of each slot's image
    std::vector<std::optional<Box>> slotSolid;  // and its largest opaque part
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!rasters[i]) continue;
        const RasterImage& raster = *rasters[i];
        const std::uint64_t hash = pixelHash(raster);
        std::optional<std::size_t> slot;
        const auto [begin, end] = slotByHash.equal_range(hash);
        for (auto it = begin; it != end && !slot; ++it)
            if (samePixels(*slots[it->second], raster)) slot = it->second;
        if (!slot) {
            slot = slots.size();
            slots.push_back(&raster);
            slotFile.push_back(jobs[i].owner->file);
            slotPieces.push_back(inkPieces(raster));
            slotSolid.push_back(solidPart(raster));
            slotByHash.emplace(hash, *slot);
        }
        jobs[i].run->imageId = static_cast<int>(images.size());
        images.push_back({*slot, raster.width, raster.height, raster.local, raster.ink, {}, slotPieces[*slot], slotSolid[*slot]});
    }

    // Reduced copies of every distinct image, packed after the full-detail ones.
    std::vector<ReducedCopies> reduced(slots.size());
    {
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i = next++; i < slots.size(); i = next++) reduced[i] = reduceImage(*slots[i]);
        };
        std::vector<std::thread> workers;
        for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
        work();
        for (std::thread& w : workers) w.join();
    }
    std::vector<const RasterImage*> packed = slots;
    std::vector<PageGroup> packedGroup;
    for (const SvgFile* file : slotFile) packedGroup.push_back({file, 0});
    std::vector<std::vector<std::size_t>> slotCopies(slots.size());  // packed index of each copy
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (std::size_t k = 0; k < reduced[i].copies.size(); ++k) {
            slotCopies[i].push_back(packed.size());
            packed.push_back(&reduced[i].copies[k]);
            packedGroup.push_back({slotFile[i], k == 0 ? 1 : 2});
        }
    for (ManifestImage& image : images) image.copies = slotCopies[image.slot];

    const AtlasLayout layout = packByGroup(packed, packedGroup);
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) throw ArtError("cannot create " + options.outDir + ": " + ec.message());
    writeAtlasPages(layout, packed, options.outDir);
    removeStalePages(options.outDir, layout.pages.size());
    writeManifest(options.outDir, options.scale, classes, images, packed, layout);

    CompileSummary summary;
    summary.classes = classes.size();
    summary.images = images.size();
    summary.atlasImages = slots.size();
    summary.pages = layout.pages.size();
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return summary;
}

}  // namespace artc
