/*
 * Draws the characters of a set of fonts as distance fields, packs them on one page and writes
 * that page with a JSON map of it. The work runs in passes over one list of Bitmaps: FreeType
 * supplies sizes, offsets and pixels, the shelf pass gives each drawn glyph its place, and the
 * last pass copies pixels to a cairo surface and numbers to the map. Nothing reaches the disk
 * until every font has rendered, and the PNG is written before the JSON.
 */
#include "glyph_pages.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "art_error.h"

namespace artc {

namespace {

constexpr int kPageWidth = 1024;
constexpr int kGap = 1;  // pixels between glyphs, so filtering never reads a neighbour

// The characters rendered: printable ASCII and Latin-1, and the punctuation and symbols of
// typeset text beyond them.
std::vector<char32_t> characters() {
    // The codes left out between the two ranges, 0x7f to 0x9f, are control codes with nothing to
    // draw. The order here also decides the order of placement among equally tall glyphs of one
    // face.
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7e; ++c) out.push_back(c);
    for (char32_t c = 0xa0; c <= 0xff; ++c) out.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x20ac, 0x2190, 0x2191,
                       0x2192, 0x2193, 0x2212})
        out.push_back(c);
    return out;
}

// The two closers let unique_ptr free the FreeType handles on every way out of writeGlyphPages,
// its throws included. A face belongs to its library, so it has to be closed first.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// A rendered glyph waiting to be placed.
struct Bitmap {
    // Index into options.faces and also into the JSON `faces` array, which gets one entry per face
    // in the same order.
    std::size_t face = 0;
    char32_t character = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap's top-left from the pen on the baseline (top: upwards)
    double advance = 0;
    std::vector<std::uint8_t> pixels;
    int x = 0, y = 0;  // on the page, once placed
};

// FreeType gives these lengths in 64ths of a pixel, so 1632 becomes 25.5.
double pixels26_6(FT_Pos value) { return static_cast<double>(value) / 64.0; }

}  // namespace

// The order of this list becomes the order of `faces` in glyphs.json. Each file must be installed,
// since writeGlyphPages throws on the first one it cannot open.
std::vector<GlyphFace> gameFaces() {
    return {
        {"League Spartan", false, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Regular.otf"},
        {"League Spartan", true, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
        {"Bebas Neue", false, "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"},
        {"Bebas Neue", true, "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
        {"DejaVu Sans", false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"DejaVu Sans", true, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    };
}

void writeGlyphPages(const GlyphOptions& options) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) throw ArtError("glyphs: cannot start FreeType");
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(raw);
    // The spread is a setting of the library's renderer, not of a face, so it is set once before
    // any glyph is rendered.
    FT_Int spread = options.spread;
    if (FT_Property_Set(library.get(), "sdf", "spread", &spread) != 0)
        throw ArtError("glyphs: this FreeType cannot render distance fields");

    nlohmann::json faces = nlohmann::json::array();
    std::vector<Bitmap> bitmaps;
    const std::vector<char32_t> wanted = characters();
    for (std::size_t f = 0; f < options.faces.size(); ++f) {
        const GlyphFace& spec = options.faces[f];
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), spec.file.c_str(), 0, &rawFace) != 0)
            throw ArtError("glyphs: cannot read font " + spec.file);
        // Owned inside the loop, so each face closes before the next one opens and before the
        // library goes.
        const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
        // A width of 0 tells FreeType to use the height for both directions.
        if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(options.emPixels)) != 0)
            throw ArtError("glyphs: cannot size font " + spec.file);
        for (char32_t c : wanted) {
            const FT_UInt index = FT_Get_Char_Index(face.get(), c);
            if (index == 0 && c != 0x20) continue;  // not in this font: the runtime falls back
            // Without hinting the advance keeps its fraction of a pixel, which is why Bitmap holds
            // it as a double.
            if (FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
                throw ArtError("glyphs: cannot load character " + std::to_string(c) + " of " + spec.file);
            FT_GlyphSlot slot = face->glyph;
            Bitmap b;
            b.face = f;
            b.character = c;
            b.advance = pixels26_6(slot->advance.x);
            // A glyph without contours, such as a space, keeps a zero size and no pixels; only its
            // advance counts.
            if (slot->outline.n_contours > 0) {
                if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0)
                    throw ArtError("glyphs: cannot render character " + std::to_string(c) + " of " + spec.file);
                const FT_Bitmap& bm = slot->bitmap;
                b.width = static_cast<int>(bm.width);
                b.height = static_cast<int>(bm.rows);
                b.left = slot->bitmap_left;
                b.top = slot->bitmap_top;
                b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
                // The slot is reused by the next FT_Load_Glyph, so the pixels are copied out now.
                // They go row by row because the pitch of FreeType's buffer may differ from the
                // width.
                for (int y = 0; y < b.height; ++y)
                    std::memcpy(b.pixels.data() + static_cast<std::size_t>(y * b.width),
                                bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, static_cast<std::size_t>(b.width));
            }
            bitmaps.push_back(std::move(b));
        }
        // FreeType's descender is negative below the baseline, so the sign is turned to give a
        // positive descent. `glyphs` stays empty until the glyphs have their places.
        faces.push_back({{"family", spec.family},
                         {"bold", spec.bold},
                         {"ascent", pixels26_6(face->size->metrics.ascender)},
                         {"descent", -pixels26_6(face->size->metrics.descender)},
                         {"glyphs", nlohmann::json::object()}});
    }

    // Shelves, tallest glyphs first.
    std::vector<Bitmap*> order;
    // These point into `bitmaps`, which must not grow from here on.
    for (Bitmap& b : bitmaps) order.push_back(&b);
    // With heights descending, the first glyph on a shelf sets its height and little is wasted
    // above the rest. The stable sort keeps ties in face and character order, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->height > b->height; });
    int x = 0, y = 0, shelf = 0;
    for (Bitmap* b : order) {
        if (b->width == 0) continue;
        // With glyphs 30 pixels wide, each takes 31 with its gap: 33 of them bring x to 1023, and
        // the next would need 1054, so it opens a new shelf.
        if (x + b->width + kGap > kPageWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        b->x = x;
        b->y = y;
        x += b->width + kGap;
        shelf = std::max(shelf, b->height);
    }
    // The last shelf needs no gap below it. With nothing placed this is 0, hence the minimum of
    // one row for the surface.
    const int pageHeight = y + shelf;

    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> page(
        cairo_image_surface_create(CAIRO_FORMAT_A8, kPageWidth, std::max(pageHeight, 1)), cairo_surface_destroy);
    if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS) throw ArtError("glyphs: cannot make the page");
    cairo_surface_flush(page.get());
    std::uint8_t* data = cairo_image_surface_get_data(page.get());
    const int stride = cairo_image_surface_get_stride(page.get());
    // In FreeType's fields 0 means farthest outside, so the unused parts of the page read as
    // empty.
    std::memset(data, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::max(pageHeight, 1)));
    for (const Bitmap& b : bitmaps) {
        for (int row = 0; row < b.height; ++row)
            std::memcpy(data + (b.y + row) * stride + b.x, b.pixels.data() + static_cast<std::size_t>(row * b.width),
                        static_cast<std::size_t>(b.width));
        // The key is the code point in decimal, so 'A' is "65". The values are known only by
        // position and must stay in step with `glyphFields` below.
        faces[b.face]["glyphs"][std::to_string(static_cast<std::uint32_t>(b.character))] = {
            b.x, b.y, b.width, b.height, b.left, b.top, b.advance};
    }
    cairo_surface_mark_dirty(page.get());

    std::filesystem::create_directories(options.outDir);
    const std::string pagePath = options.outDir + "/glyphs.png";
    if (cairo_surface_write_to_png(page.get(), pagePath.c_str()) != CAIRO_STATUS_SUCCESS)
        throw ArtError("glyphs: cannot write " + pagePath);
    const nlohmann::json manifest = {{"file", "glyphs.png"},     {"width", kPageWidth}, {"height", pageHeight},
                                     {"emPixels", options.emPixels}, {"spread", options.spread},
                                     {"glyphFields", {"x", "y", "width", "height", "left", "top", "advance"}},
                                     {"faces", faces}};
    std::ofstream out(options.outDir + "/glyphs.json");
    out << manifest.dump() << "\n";
    if (!out) throw ArtError("glyphs: cannot write " + options.outDir + "/glyphs.json");
}

}  // namespace artc
