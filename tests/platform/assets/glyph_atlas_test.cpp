/*
 * Checks how text is laid out over a glyph atlas and how the atlas's JSON map is loaded. The
 * layout tests share a small atlas built in memory and a helper that picks a face, lays out the
 * text and returns the placed glyphs, so expected positions can be worked out by hand from round
 * numbers. The last test writes maps into a temporary folder and reads them back through the
 * loader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/glyph_atlas.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Two faces at 10 page pixels per em: "Sans" (the fallback) with 'A', '?' and a blank space, and
// "Title" bold with 'A' and 'B' only. Every glyph advances 10 pixels and is 8 wide.
GlyphAtlas fixture() {
    // No two glyphs with ink share a source x (0, 10, 20, 30, 40), so a test can tell from
    // source.x alone which face and character was used.
    GlyphAtlas atlas;
    atlas.width = 100;
    atlas.height = 100;
    atlas.emPixels = 10;
    GlyphAtlas::Face title{"Title", true, 8, 2, {}};
    // After the source rectangle come the left offset, the top above the baseline and the advance,
    // in page pixels.
    title.glyphs[U'A'] = {{0, 0, 8, 9}, 1, 7, 10};
    title.glyphs[U'B'] = {{10, 0, 8, 9}, 1, 7, 10};
    GlyphAtlas::Face sans{"Sans", false, 8, 2, {}};
    sans.glyphs[U'A'] = {{20, 0, 8, 9}, 1, 7, 10};
    sans.glyphs[U'?'] = {{30, 0, 8, 9}, 1, 7, 10};
    sans.glyphs[U'é'] = {{40, 0, 8, 9}, 1, 7, 10};
    sans.glyphs[U' '] = {{}, 0, 0, 10};
    // Sans stands second, so getting it for an unknown family can't come from simply taking the
    // first face.
    atlas.faces = {title, sans};
    return atlas;
}

std::vector<PlacedGlyph> layout(const GlyphAtlas& atlas, const char* family, bool bold, std::string_view text,
                                double size, TextAlign align = TextAlign::Left) {
    // The result of face() is dereferenced unchecked, so the atlas needs a face to fall back on.
    // The line height is fixed at 1.5 times the size.
    std::vector<PlacedGlyph> out;
    layoutText(atlas, *atlas.face(family, bold), text, size, align, 1.5, out);
    return out;
}

}  // namespace

TEST(GlyphAtlas, FacesAreFoundByFamilyWithoutCaseThenByWeightThenFallBack) {
    const GlyphAtlas atlas = fixture();
    EXPECT_EQ(atlas.face("title", true)->family, "Title");
    EXPECT_EQ(atlas.face("TITLE", false)->family, "Title");  // the only weight there is
    // Bold is asked for and Title is bold, yet the plain fallback wins: a matching weight doesn't
    // make up for a wrong family.
    EXPECT_EQ(atlas.face("Nonesuch", true)->family, "Sans");
}

TEST(GlyphAtlas, LinesAreLaidOutAtTheDrawnSizeFromTheAnchor) {
    const GlyphAtlas atlas = fixture();
    // Size 20 on a 10-pixel em: every length doubles.
    const auto left = layout(atlas, "Title", true, "AB", 20);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_DOUBLE_EQ(left[0].dest.x, 2);
    EXPECT_DOUBLE_EQ(left[0].dest.y, -14);  // the glyph's top is 7 pixels above the baseline
    EXPECT_DOUBLE_EQ(left[0].dest.width, 16);
    // One advance of 10 plus the left offset of 1, doubled: 22. The source rectangle below stays
    // in page pixels, unscaled.
    EXPECT_DOUBLE_EQ(left[1].dest.x, 22);
    EXPECT_DOUBLE_EQ(left[1].source.x, 10);

    struct Case {
        TextAlign align;
        double firstX;
    };
    // The line is two advances wide, 2 x 20 = 40, so centring moves it left by 20 and right
    // alignment by 40.
    for (const Case c : {Case{TextAlign::Center, 2 - 20}, Case{TextAlign::Right, 2 - 40}}) {
        const auto placed = layout(atlas, "Title", true, "AB", 20, c.align);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_DOUBLE_EQ(placed[0].dest.x, c.firstX);
    }
}

TEST(GlyphAtlas, EachLineIsAlignedOnItsOwnAndSitsALineHeightLower) {
    const GlyphAtlas atlas = fixture();
    const auto placed = layout(atlas, "Title", true, "AB\nA", 10, TextAlign::Right);
    // The line break places no glyph, so index 2 is the second line's 'A'.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[0].dest.x, 1 - 20);
    EXPECT_DOUBLE_EQ(placed[2].dest.x, 1 - 10);
    EXPECT_DOUBLE_EQ(placed[2].dest.y - placed[0].dest.y, 15);  // size 10 x line height 1.5
}

TEST(GlyphAtlas, MissingCharactersComeFromTheFallbackFaceThenAsAQuestionMark) {
    const GlyphAtlas atlas = fixture();
    // 'é' is only in the fallback; 'Z' is nowhere; "\xff" is not UTF-8; the space draws nothing.
    const auto placed = layout(atlas, "Title", true, "\xc3\xa9 Z\xff", 10);
    // Four characters go in, but the blank only moves the pen.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[0].source.x, 40);  // é from Sans
    EXPECT_DOUBLE_EQ(placed[1].source.x, 30);  // '?' for Z
    EXPECT_DOUBLE_EQ(placed[1].dest.x, 21);    // after é and the blank
    EXPECT_DOUBLE_EQ(placed[2].source.x, 30);  // '?' for the stray byte
}

TEST(GlyphAtlas, ACutMultiByteCharacterDoesNotReadPastTheText) {
    const GlyphAtlas atlas = fixture();
    const auto placed = layout(atlas, "Sans", false, "A\xc3", 10);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_DOUBLE_EQ(placed[1].source.x, 30);
}

TEST(GlyphAtlas, LoadingReportsAMissingOrMalformedMap) {
    const test::TempDir dir("glyph-atlas");
    std::string error;
    EXPECT_FALSE(GlyphAtlas::load(dir.string(), error));
    EXPECT_NE(error.find("no glyph map"), std::string::npos);

    const char* broken[] = {
        "{",
        R"({"file":"g.png","width":10,"height":10,"emPixels":10,"spread":4,"faces":[]})",
        R"({"file":"g.png","width":10,"height":10,"emPixels":10,"spread":4,"faces":[{"family":"A","bold":false,"ascent":1,"descent":1,"glyphs":{"65":[1,2,3]}}]})",
    };
    for (const char* text : broken) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load.
        std::ofstream(dir / "glyphs.json") << text;
        error.clear();
        EXPECT_FALSE(GlyphAtlas::load(dir.string(), error)) << text;
        EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
    std::ofstream(dir / "glyphs.json")
        << R"({"file":"g.png","width":10,"height":12,"emPixels":10,"spread":4,"faces":[{"family":"A","bold":true,"ascent":8,"descent":2,"glyphs":{"65":[1,2,3,4,5,6,7]}}]})";
    const auto loaded = GlyphAtlas::load(dir.string(), error);
    ASSERT_TRUE(loaded);
    // No g.png was written: loading the map only builds the page's path.
    EXPECT_EQ(loaded->pagePath, (dir / "g.png").string());
    // The key "65" is the decimal code of 'A'. Its seven numbers are x, y, width, height, left,
    // top and advance, so height is 4 and top is 6.
    const GlyphAtlas::Glyph& a = loaded->faces[0].glyphs.at(U'A');
    EXPECT_DOUBLE_EQ(a.source.height, 4);
    EXPECT_DOUBLE_EQ(a.top, 6);
    EXPECT_DOUBLE_EQ(a.advance, 7);
}
