#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/glyph_atlas.h"

namespace {

namespace fs = std::filesystem;

// The glyph page of the game's fonts, as the art compiler rendered it for this test run (the
// test GlyphPage.RendersWithTheArtCompiler), loaded once per test program.
class GlyphPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = GLYPH_PAGE_DIR;
        std::string error;
        if (auto loaded = platform::GlyphAtlas::load(dir.string(), error)) atlas_ = std::move(*loaded);
        loadError_ = error;
        page_.reset(IMG_Load((dir / "glyphs.png").c_str()));
    }
    static void TearDownTestSuite() { page_.reset(); }

    // The distance value (0..255) at a page pixel.
    static int value(int x, int y) {
        const SDL_Surface* s = page_.get();
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        return row[x * s->format->BytesPerPixel];
    }

    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    static inline std::string loadError_;
    static inline platform::GlyphAtlas atlas_;
    static inline std::unique_ptr<SDL_Surface, FreeSurface> page_;
};

}  // namespace

TEST_F(GlyphPage, HoldsEveryFaceTheArtUsesWithEveryPrintableAsciiCharacter) {
    ASSERT_TRUE(loadError_.empty()) << loadError_;
    ASSERT_TRUE(page_);
    EXPECT_EQ(page_->w, atlas_.width);
    EXPECT_EQ(page_->h, atlas_.height);
    EXPECT_EQ(page_->format->BytesPerPixel, 1);  // one 8-bit channel
    for (const char* family : {"League Spartan", "Bebas Neue", "DejaVu Sans"}) {
        for (bool bold : {false, true}) {
            const platform::GlyphAtlas::Face* face = atlas_.face(family, bold);
            ASSERT_TRUE(face);
            EXPECT_EQ(face->family, family);
            EXPECT_EQ(face->bold, bold);
            EXPECT_GT(face->ascent, 0);
            for (char32_t c = 0x21; c <= 0x7e; ++c) {
                const auto it = face->glyphs.find(c);
                ASSERT_NE(it, face->glyphs.end()) << family << " lacks " << static_cast<char>(c);
                const platform::Rect& r = it->second.source;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= atlas_.width && r.bottom() <= atlas_.height);
                EXPECT_GT(it->second.advance, 0);
            }
        }
    }
    EXPECT_EQ(atlas_.faces.back().family, "DejaVu Sans");  // the fallback
}

TEST_F(GlyphPage, FieldsAreInsideAboveTheOutlineAndOutsideBelowIt) {
    ASSERT_TRUE(page_);
    ASSERT_TRUE(atlas_.face("DejaVu Sans", true)) << loadError_;
    // A bold 'l' is a plain upright bar: its middle is inside, its box's corners outside.
    const platform::GlyphAtlas::Glyph& l = atlas_.face("DejaVu Sans", true)->glyphs.at(U'l');
    const int cx = static_cast<int>(l.source.x + l.source.width / 2);
    const int cy = static_cast<int>(l.source.y + l.source.height / 2);
    EXPECT_GT(value(cx, cy), 160);
    EXPECT_LT(value(static_cast<int>(l.source.x), static_cast<int>(l.source.y)), 100);
    // The field reaches `spread` pixels beyond the outline, so the box is wider than the bar.
    EXPECT_GE(l.source.width, 2 * atlas_.spread);
}

TEST_F(GlyphPage, TheRealFontsLayOutLeftToRight) {
    ASSERT_TRUE(atlas_.face("League Spartan", false)) << loadError_;
    std::vector<platform::PlacedGlyph> placed;
    platform::layoutText(atlas_, *atlas_.face("League Spartan", false), "SPEED 120", 20, platform::TextAlign::Left, 1.15,
                         placed);
    ASSERT_EQ(placed.size(), 8u);  // the space draws nothing
    for (std::size_t i = 1; i < placed.size(); ++i) EXPECT_GT(placed[i].dest.x, placed[i - 1].dest.x);
    EXPECT_LT(placed[0].dest.y, 0);                 // above the baseline
    EXPECT_NEAR(placed[0].dest.bottom(), 0, 20);    // a capital sits on it, give or take the field
}
