#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/clip_library.h"

namespace {

namespace fs = std::filesystem;

// The art compiler sits at the top of the build folder, beside the compiled fixture art.
fs::path artcBinary() {
#ifdef ARTC_BINARY
    return ARTC_BINARY;
#else
    return fs::path(FIXTURE_ART_DIR).parent_path() / "artc";
#endif
}

std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n" + body +
           "\n</svg>\n";
}

using Files = std::vector<std::pair<std::string, std::string>>;  // (file name, contents)

// Whether one of an image's drawn pieces holds the point (x, y) of its class, in units.
bool piecesHold(const platform::Atlas::Image& image, double x, double y) {
    const platform::Rect& local = image.local;
    const platform::Point st{(x - local.x) / local.width, (y - local.y) / local.height};
    return std::any_of(image.pieces.begin(), image.pieces.end(), [&](const platform::Rect& piece) { return piece.contains(st); });
}

// Runs artc on SVG files written into a fresh folder.
class ArtCompiler : public ::testing::Test {
protected:
    struct Result {
        int exitCode = -1;
        std::string errors;  // what it printed on stderr
    };

    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("artc_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "src");
    }
    void TearDown() override { fs::remove_all(dir_); }

    Result compile(const Files& files) {
        std::string command = artcBinary().string() + " --jobs 2 --out " + out().string();
        for (const auto& [name, text] : files) {
            std::ofstream(dir_ / "src" / name, std::ios::trunc) << text;
            // Appended in two steps: GCC 12 misreads `" " + path` at -O3 as an overlapping copy.
            command += ' ';
            command += (dir_ / "src" / name).string();
        }
        command += " >/dev/null 2>" + (dir_ / "stderr.txt").string();
        Result result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir_ / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        result.errors = text.str();
        return result;
    }

    nlohmann::json manifest() const { return nlohmann::json::parse(std::ifstream(out() / "manifest.json")); }

    fs::path out() const { return dir_ / "out"; }

    fs::path dir_;
};

TEST_F(ArtCompiler, RejectsFaultyArtNamingFileAndElement) {
    const struct {
        const char* what;
        Files files;
        std::vector<std::string> mentions;
    } cases[] = {
        {"malformed XML",
         {{"bad.svg", svg("<g id=\"A\"><rect width=\"1\" height=\"1\"></g>")}},
         {"bad.svg:", "malformed XML"}},
        {"duplicate class in two files",
         {{"one.svg", svg("<g id=\"Dup\"/>")}, {"two.svg", svg("<defs><g id=\"Dup\"/></defs>")}},
         {"two.svg:", "<g id=\"Dup\">", "duplicate class name 'Dup'", "one.svg:"}},
        {"unknown class",
         {{"a.svg", svg("<g id=\"A\"><use data-name=\"x_mc\" href=\"#Nope\"/></g>")}},
         {"a.svg:2", "<use data-name=\"x_mc\" href=\"#Nope\">", "unknown class 'Nope'"}},
        {"unknown class inside static art",
         {{"a.svg", svg("<g id=\"A\"><g><rect width=\"4\" height=\"4\"/><use xlink:href=\"#Nope\"/></g></g>")}},
         {"a.svg:", "unknown class 'Nope'"}},
        {"frame defined twice",
         {{"a.svg", svg("<g id=\"A\"><g data-frame=\"2\"/><g data-frame=\"2\"/></g>")}},
         {"frame 2 is defined twice"}},
        {"frame that is no number",
         {{"a.svg", svg("<g id=\"A\"><g data-frame=\"two\"/></g>")}},
         {"<g data-frame=\"two\">", "whole number"}},
        {"frame group below a plain group",
         {{"a.svg", svg("<g id=\"A\"><g><g data-frame=\"1\"/></g></g>")}},
         {"direct child"}},
        {"data-frames below the last keyframe",
         {{"a.svg", svg("<g id=\"A\" data-frames=\"3\"><g data-frame=\"5\"/></g>")}},
         {"below keyframe 5"}},
        {"label used twice",
         {{"a.svg",
           svg("<g id=\"A\"><g data-frame=\"1\" data-label=\"go\"/><g data-frame=\"3\" data-label=\"go\"/></g>")}},
         {"label 'go' is already on frame 1"}},
        {"class containing itself",
         {{"a.svg",
           svg("<g id=\"A\"><use href=\"#B\"/></g><g id=\"B\"><g data-frame=\"1\"><use href=\"#A\"/></g></g>")}},
         {"contains itself", "A -> B -> A"}},
        {"bad transform",
         {{"a.svg",
           svg("<g id=\"A\"><use data-name=\"m_mc\" href=\"#B\" transform=\"rotate(1, 2)\"/></g><g id=\"B\"/>")}},
         {"<use data-name=\"m_mc\" href=\"#B\">", "rotate"}},
        {"class named like a gradient",
         {{"a.svg", svg("<defs><linearGradient id=\"Same\"/></defs>")}, {"b.svg", svg("<g id=\"Same\"/>")}},
         {"b.svg:", "Same"}},
        {"external image",
         {{"a.svg", svg("<g id=\"A\"><image href=\"pic.png\" width=\"4\" height=\"4\"/></g>")}},
         {"<image href=\"pic.png\">", "external images"}},
        {"text field colour it cannot read",
         {{"a.svg", svg("<g id=\"A\"><text data-name=\"t_txt\" fill=\"#12\">0</text></g>")}},
         {"<text data-name=\"t_txt\">", "colour"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = compile(c.files);
        EXPECT_EQ(r.exitCode, 1);
        for (const std::string& m : c.mentions) EXPECT_NE(r.errors.find(m), std::string::npos) << r.errors;
        fs::remove_all(dir_ / "src");
        fs::create_directories(dir_ / "src");
    }
}

TEST_F(ArtCompiler, ResolvesGradientsAcrossFilesAndSymbolClasses) {
    const Result r = compile({
        {"shared.svg", svg("<defs><linearGradient id=\"t_blue\"><stop offset=\"0\" stop-color=\"#0000ff\"/>"
                           "</linearGradient></defs>")},
        {"use.svg",
         svg("<symbol id=\"Panel\"><rect x=\"2\" y=\"4\" width=\"20\" height=\"10\" fill=\"url(#t_blue)\"/></symbol>"
             "<g id=\"Screen\"><use data-name=\"panel_mc\" href=\"#Panel\" x=\"100\"/></g>")},
    });
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors.find("artc:"), std::string::npos) << r.errors;  // no warnings

    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const auto screen = library->create("Screen");
    const auto panel = screen->childByName("panel_mc");
    ASSERT_TRUE(panel);
    const platform::Rect b = panel->bounds(screen.get());
    // Exactly the drawn rect: 100 + 2, 4, 20 x 10 (the image's transparent padding is not counted).
    EXPECT_NEAR(b.x, 102, 1e-9);
    EXPECT_NEAR(b.y, 4, 1e-9);
    EXPECT_NEAR(b.width, 20, 1e-9);
    EXPECT_NEAR(b.height, 10, 1e-9);
}

TEST_F(ArtCompiler, SharesIdenticalPixelsAndDropsRunsThatDrawNothing) {
    const std::string square = "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>";
    const Result r =
        compile({{"a.svg", svg("<g id=\"One\">" + square + "</g><g id=\"Two\">" + square +
                               "</g><g id=\"Empty\"><rect width=\"5\" height=\"5\" opacity=\"0\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const nlohmann::json m = manifest();
    ASSERT_EQ(m["images"].size(), 2u);
    EXPECT_EQ(m["images"][0]["x"], m["images"][1]["x"]);
    EXPECT_EQ(m["images"][0]["y"], m["images"][1]["y"]);
    EXPECT_EQ(m["classes"][2]["name"], "Empty");
    EXPECT_TRUE(m["classes"][2]["layer"].empty());
}

TEST_F(ArtCompiler, BigImagesGetTheirOwnPagesAndHugeOnesAreScaledToFit) {
    const Result r =
        compile({{"a.svg", svg("<g id=\"Big\"><rect width=\"1500\" height=\"20\" fill=\"#00ff00\"/></g>"
                               "<g id=\"Huge\"><rect width=\"3000\" height=\"20\" fill=\"#0000ff\"/></g>"
                               "<g id=\"Small\"><rect width=\"20\" height=\"20\" fill=\"#ff0000\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Huge"), std::string::npos) << "expected a warning about the scaled-down run";
    const nlohmann::json m = manifest();
    // Three full-detail pages; the reduced copies go on pages of their own.
    std::set<int> fullDetailPages;
    for (const auto& image : m["images"]) fullDetailPages.insert(image["page"].get<int>());
    EXPECT_EQ(fullDetailPages.size(), 3u);
    for (const auto& page : m["pages"]) {
        EXPECT_LE(page["width"].get<int>(), 4096);
        EXPECT_LE(page["height"].get<int>(), 4096);
    }
    // Big: 3002 px at 2x on a page of its own; Huge: fewer pixels per unit, same place in its class.
    const auto& big = m["images"][0];
    EXPECT_EQ(big["w"], 3002);
    const auto& huge = m["images"][1];
    EXPECT_LE(huge["w"].get<int>(), 4094);
    EXPECT_NEAR(huge["rect"][0].get<double>(), 0, 1.0);
    EXPECT_NEAR(huge["rect"][2].get<double>(), 3000, 2.0);
}

// Every image has reduced copies, each half the one before (rounded up) down to a few pixels, on
// pages apart from the full-detail ones: a window at stage size loads only those.
TEST_F(ArtCompiler, ReducedCopiesHalveEachLevelOnPagesOfTheirOwn) {
    const Result r = compile({{"a.svg", svg("<g id=\"Bar\"><rect width=\"100\" height=\"10\" fill=\"#ff0000\"/></g>"
                                             "<g id=\"Dot\"><rect width=\"1\" height=\"1\" fill=\"#00ff00\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const nlohmann::json m = manifest();
    ASSERT_EQ(m["images"].size(), 2u);
    const auto& bar = m["images"][0];
    ASSERT_EQ(bar["w"], 202);  // 2 px per unit and a pixel of padding each side
    ASSERT_EQ(bar["h"], 22);
    const std::vector<std::pair<int, int>> sizes = {{101, 11}, {51, 6}, {26, 3}};
    ASSERT_EQ(bar["levels"].size(), sizes.size());
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        EXPECT_EQ(bar["levels"][k]["w"], sizes[k].first) << "level " << k + 1;
        EXPECT_EQ(bar["levels"][k]["h"], sizes[k].second) << "level " << k + 1;
        EXPECT_NE(bar["levels"][k]["page"], bar["page"]);
    }
    // Even a tiny image has its first reduced copy.
    const auto& dot = m["images"][1];
    ASSERT_EQ(dot["levels"].size(), 1u);
    EXPECT_EQ(dot["levels"][0]["w"], 2);

    // The runtime reads a level as the image's exact size over 2^k, on its own page.
    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const platform::Atlas::Image& image = library->atlas().images[0];
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_DOUBLE_EQ(image.levels[0].source.width, 101);
    EXPECT_DOUBLE_EQ(image.levels[1].source.width, 50.5);
    EXPECT_DOUBLE_EQ(image.levels[2].source.height, 2.75);
}

TEST_F(ArtCompiler, DataScaleSetsTheDetailOfAClassAndCssApplies) {
    const Result r = compile(
        {{"a.svg",
          svg("<style>.box { fill: #ff0000 }</style>"
              "<g id=\"Coarse\" data-scale=\"1\"><rect class=\"box\" x=\"3\" width=\"20\" height=\"10\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const nlohmann::json m = manifest();
    ASSERT_EQ(m["images"].size(), 1u);  // the CSS fill drew the rect
    const auto& image = m["images"][0];
    EXPECT_EQ(image["w"], 22);  // one pixel per unit, one pixel of padding each side
    EXPECT_EQ(image["h"], 12);
    EXPECT_EQ(image["rect"], nlohmann::json::array({2.0, -1.0, 22.0, 12.0}));
}

TEST_F(ArtCompiler, BadCommandLineIsExitCodeTwo) {
    const int status = std::system((artcBinary().string() + " --frobnicate >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

// An image that is mostly clear lists the parts holding its drawn pixels, which cover every
// drawn pixel; a solid image lists none and is drawn whole.
TEST_F(ArtCompiler, MostlyClearImagesListTheirDrawnParts) {
    const Result r = compile({{"a.svg", svg("<g id=\"Corners\"><rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                                             "<rect x=\"280\" y=\"180\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></g>"
                                             "<g id=\"Solid\"><rect width=\"300\" height=\"200\" fill=\"#00ff00\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const auto& images = library->atlas().images;
    ASSERT_EQ(images.size(), 2u);
    const platform::Atlas::Image& corners = images[0];
    ASSERT_FALSE(corners.pieces.empty());
    double area = 0;
    for (const platform::Rect& piece : corners.pieces) area += piece.width * piece.height;
    EXPECT_LT(area, 0.2);  // two 20-unit squares in a 300 x 200 rect, with margins
    // Both drawn squares' centres lie inside a piece, the rect's centre in none.
    const platform::Rect& local = corners.local;
    EXPECT_TRUE(piecesHold(corners, 10, 10));
    EXPECT_TRUE(piecesHold(corners, 290, 190));
    EXPECT_FALSE(piecesHold(corners, local.x + local.width / 2, local.y + local.height / 2));
    EXPECT_TRUE(images[1].pieces.empty());
}

// A thin band across a wide image (a bridge's deck between two posts) keeps a few pixel rows
// beyond its ink, not whole rows of square cells; its ink stays inside.
TEST_F(ArtCompiler, AThinBandAcrossAWideImageKeepsLittleMoreThanItsInk) {
    // One pixel per unit: posts 20 wide at both ends, a deck 6 tall from y 50 between them.
    const Result r = compile({{"a.svg", svg("<g id=\"Bridge\" data-scale=\"1\">"
                                             "<rect width=\"20\" height=\"100\" fill=\"#808080\"/>"
                                             "<rect x=\"580\" width=\"20\" height=\"100\" fill=\"#808080\"/>"
                                             "<rect y=\"50\" width=\"600\" height=\"6\" fill=\"#303030\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const platform::Atlas::Image& bridge = library->atlas().images.at(0);
    ASSERT_FALSE(bridge.pieces.empty());
    const platform::Rect& local = bridge.local;
    const auto heldAt = [&](double x, double y) { return piecesHold(bridge, x, y); };
    // The height the pieces keep at column x (units).
    const auto keptHeightAt = [&](double x) {
        double kept = 0;
        for (const platform::Rect& piece : bridge.pieces) {
            const double s = (x - local.x) / local.width;
            if (s >= piece.x && s < piece.x + piece.width) kept += piece.height * local.height;
        }
        return kept;
    };
    for (const double x : {100.0, 300.0, 500.0}) {
        EXPECT_TRUE(heldAt(x, 50.5) && heldAt(x, 53) && heldAt(x, 55.5)) << "the deck at x " << x;
        EXPECT_LE(keptHeightAt(x), 6 + 2 * 8 + 4) << "at x " << x;  // the deck, its margins and a row of rounding
        EXPECT_FALSE(heldAt(x, 20)) << "above the deck at x " << x;
    }
    for (const double y : {0.5, 30.0, 99.5}) EXPECT_TRUE(heldAt(10, y) && heldAt(590, y)) << "the posts at y " << y;
}

// An image records its largest opaque part: a solid rect all but its one pixel of clear padding,
// a rect with a hole the larger side of the hole, and a mostly clear one nothing.
TEST_F(ArtCompiler, OpaqueImagesRecordTheirSolidPart) {
    const Result r = compile({{"a.svg", svg("<g id=\"Solid\"><rect width=\"300\" height=\"200\" fill=\"#00ff00\"/></g>"
                                             "<g id=\"Holed\"><path fill-rule=\"evenodd\" fill=\"#0000ff\" "
                                             "d=\"M0 0H300V200H0Z M200 0H220V200H200Z\"/></g>"
                                             "<g id=\"Corners\"><rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                                             "<rect x=\"280\" y=\"180\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const auto& images = library->atlas().images;
    ASSERT_EQ(images.size(), 3u);
    // In units: the fraction of the local rect mapped back onto it.
    const auto unitsOf = [](const platform::Atlas::Image& image) {
        const platform::Rect& l = image.local;
        const platform::Rect& s = image.solid;
        return platform::Rect{l.x + s.x * l.width, l.y + s.y * l.height, s.width * l.width, s.height * l.height};
    };
    const platform::Rect solid = unitsOf(images[0]);
    EXPECT_NEAR(solid.x, 0, 0.51);
    EXPECT_NEAR(solid.y, 0, 0.51);
    EXPECT_NEAR(solid.right(), 300, 0.51);
    EXPECT_NEAR(solid.bottom(), 200, 0.51);
    const platform::Rect holed = unitsOf(images[1]);
    EXPECT_NEAR(holed.x, 0, 0.51);
    EXPECT_NEAR(holed.right(), 200, 0.51);  // left of the hole, the larger part
    EXPECT_TRUE(images[2].solid.empty());
}

// Clear pixels beside an image's drawn ones carry the drawn colour (alpha staying 0), so smooth
// filtering fades an edge out in its own colour; clear pixels farther off stay black.
TEST_F(ArtCompiler, ClearPixelsBesideTheInkTakeItsColour) {
    const Result r = compile({{"a.svg", svg("<g id=\"Frame\"><path fill-rule=\"evenodd\" fill=\"#2080c0\" "
                                            "d=\"M0 0H60V40H0Z M10 10H50V30H10Z\"/></g>")}});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string error;
    const auto library = platform::ClipLibrary::load(out().string(), error);
    ASSERT_TRUE(library) << error;
    const platform::Atlas& atlas = library->atlas();
    ASSERT_FALSE(atlas.images.empty());
    const platform::Atlas::Image& image = atlas.images[0];
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(atlas.pages[static_cast<std::size_t>(image.page)].path.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    std::unique_ptr<SDL_Surface, SurfaceFree> page(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(page);
    const auto at = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(page->pixels) + y * page->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // The image is 120 x 80 pixels of ink inside a clear border of one pixel; the hole is 80 x 40.
    const int left = static_cast<int>(image.source.x), top = static_cast<int>(image.source.y);
    const int middle = top + 1 + 40;
    struct Case {
        const char* what;
        int x, y;
        std::array<int, 4> rgba;
    };
    const Case cases[] = {
        {"the ink", left + 5, middle, {0x20, 0x80, 0xc0, 255}},
        {"the clear border beside it", left, middle, {0x20, 0x80, 0xc0, 0}},
        {"the hole's edge", left + 1 + 20, middle, {0x20, 0x80, 0xc0, 0}},
        {"deep in the hole", left + 1 + 60, middle, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.rgba) << c.what;
}
