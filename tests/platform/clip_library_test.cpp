/*
 * Tests the clip library in two ways: against the compiled fixture art and against small manifests
 * written on the spot. The first tests create clips by class name from one shared constant library
 * and check children, transforms, bounds, text styles and timelines; a clip is built anew for the
 * test, so moving its timeline doesn't disturb the others. A middle group checks how a matrix is
 * split into position, scale and rotation. The last group damages a valid manifest in one place at
 * a time and expects the load to give no library and an error text that names the trouble.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/clip_library.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"

using namespace platform;

namespace {

// The compiled tests/fixtures/art/fixture.svg, loaded once.
const ClipLibrary& fixtureArt() {
    // The load runs on the first call. If it throws, the static stays uninitialised and the next
    // caller tries again, so tests that need the art each fail with the load error instead of
    // using an empty library.
    static const ClipLibrary library = [] {
        std::string error;
        std::optional<ClipLibrary> loaded = ClipLibrary::load(FIXTURE_ART_DIR, error);
        if (!loaded) throw std::runtime_error("fixture art: " + error);
        return std::move(*loaded);
    }();
    return library;
}

std::shared_ptr<Clip> create(std::string_view className) { return fixtureArt().create(className); }

// Flattens the direct children into one string, so a single comparison covers their number, order
// and names. It doesn't go down into nested clips.
std::string names(const DisplayObject& parent) {
    std::string out;
    for (const auto& child : parent.children()) {
        if (!out.empty()) out += ',';
        // The type is tested before the name, so an image reads as [image] whatever it is called.
        if (std::dynamic_pointer_cast<ArtImage>(child))
            out += "[image]";
        else
            out += child->name().empty() ? "[unnamed]" : child->name();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Instances and their children

TEST(ClipLibrary, CreatesUnnamedClipsOfTheClassThatAreIndependentOfEachOther) {
    const auto a = create("FixtureBox");
    const auto b = create("FixtureBox");
    EXPECT_EQ(a->name(), "");
    EXPECT_EQ(a->className(), "FixtureBox");
    EXPECT_EQ(names(*a), "[image]");
    // The images are compared by pointer: two clips of one class must not share child objects.
    EXPECT_NE(a->childAt(0), b->childAt(0));
    EXPECT_TRUE(fixtureArt().has("FixtureBox"));
    // One class name is the start of the other, so this shows that names are matched whole.
    EXPECT_FALSE(fixtureArt().has("FixtureBoxes"));
}

TEST(ClipLibrary, UnknownClassThrowsANamedError) {
    try {
        create("NoSuchClass");
        // Reached only if create() returns. An exception of another type isn't caught here and
        // fails the test as well.
        FAIL() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown clip class 'NoSuchClass'");
    }
}

// The expected state of one named child, with rotation in degrees. The scales are signed, because
// a mirrored instance is described by a negative scale and not by a turn.
struct Placed {
    const char* name;
    const char* className;
    double x, y, scaleX, scaleY, rotation, alpha;
    bool visible;
};

TEST(ClipLibrary, InstancesKeepTheirNamesAndTransforms) {
    const auto clip = create("FixtureNested");
    // Frame 1's keyframe is empty: only the persistent layer shows, in document order.
    EXPECT_EQ(names(*clip), "[image],marker_mc,flipped_mc,[unnamed],hidden_mc");

    const Placed cases[] = {
        // translate(50,60) rotate(90) scale(2,3)
        {"marker_mc", "FixtureMarker", 50, 60, 2, 3, 90, 1, true},
        // scale(-1,1) inside translate(100,0), opacity 0.5: a flip is a negative scaleX
        {"flipped_mc", "FixtureMarker", 100, 0, -1, 1, 0, 0.5, true},
        {"hidden_mc", "FixtureMarker", 20, 0, 1, 1, 0, 1, false},
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.name);
        const auto child = clip->child<Clip>(c.name);
        // The lookup gives null if the name is missing or the child isn't a Clip; stopping here
        // keeps the lines below from dereferencing it.
        ASSERT_TRUE(child);
        EXPECT_EQ(child->className(), c.className);
        EXPECT_NEAR(child->x(), c.x, 1e-9);
        EXPECT_NEAR(child->y(), c.y, 1e-9);
        EXPECT_NEAR(child->scaleX(), c.scaleX, 1e-9);
        EXPECT_NEAR(child->scaleY(), c.scaleY, 1e-9);
        EXPECT_NEAR(child->rotation(), c.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(child->alpha(), c.alpha);
        EXPECT_EQ(child->visible(), c.visible);
    }
    // Without a name it can only be reached by position: index 3, after the image, marker_mc and
    // flipped_mc.
    const auto unnamed = std::dynamic_pointer_cast<Clip>(clip->childAt(3));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->className(), "FixtureMarker");
    EXPECT_DOUBLE_EQ(unnamed->x(), 5);
    EXPECT_DOUBLE_EQ(unnamed->y(), 5);

    // An instance inside a frame group takes the group's transform too.
    clip->gotoAndStop(2);
    // Looked up only after the jump, since framed_mc isn't among the children on frame 1.
    const auto framed = clip->child<Clip>("framed_mc");
    ASSERT_TRUE(framed);
    EXPECT_DOUBLE_EQ(framed->x(), 34);
    EXPECT_DOUBLE_EQ(framed->y(), 30);
    EXPECT_EQ(names(*clip), "[image],marker_mc,flipped_mc,[unnamed],hidden_mc,framed_mc");
}

TEST(ClipLibrary, NestedInstanceTransformsCompose) {
    // The origin and one point along each axis are enough to fix an affine transform, so these
    // three points check the whole chain of parents.
    const auto deep = create("FixtureDeep");
    const auto marker = deep->findByPath("nested_mc/marker_mc");
    ASSERT_TRUE(marker);
    // Marker corner (0,0) -> (50,60) in FixtureNested -> *0.5 + (200,100) in FixtureDeep.
    const Point origin = marker->localToGlobal({0, 0});
    // 50 * 0.5 + 200 = 225 and 60 * 0.5 + 100 = 130.
    EXPECT_NEAR(origin.x, 225, 1e-9);
    EXPECT_NEAR(origin.y, 130, 1e-9);
    // (8,0) scales to (16,0), turns a quarter clockwise to (0,16): (50,76) -> (225,138).
    const Point corner = marker->localToGlobal({8, 0});
    EXPECT_NEAR(corner.x, 225, 1e-9);
    EXPECT_NEAR(corner.y, 138, 1e-9);
    // (0,8) scales to (0,24), turns to (-24,0): (26,60) -> (213,130).
    const Point other = marker->localToGlobal({0, 8});
    EXPECT_NEAR(other.x, 213, 1e-9);
    EXPECT_NEAR(other.y, 130, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Bounds

struct KnownBounds {
    const char* className;
    Rect drawn;        // the authored shapes' exact extent
    double tolerance;  // how far the compiled bounds may lie outside it
};

TEST(ClipLibrary, BoundsMatchTheDrawnShapes) {
    const KnownBounds cases[] = {
        {"FixtureBox", {10, 20, 30, 40}, 0.5},
        {"FixtureMarker", {0, 0, 8, 8}, 0.5},
        // Nested groups (translate then scale) and a square turned 45 degrees, whose lowest corner
        // (y = 40 + 10 * sqrt 2) falls inside a pixel: one more half unit of slack there.
        {"FixtureBounds", {-15, -5, 65, 5 + 40 + 10 * std::sqrt(2.0)}, 1.0},
    };
    for (const KnownBounds& c : cases) {
        SCOPED_TRACE(c.className);
        const auto clip = create(c.className);
        // Measured in the clip's own space, so the numbers compare directly with the authored
        // shapes. For FixtureBounds the drawn extent runs from x = -15 to 50 and from y = -5 to
        // about 54.14.
        const Rect b = clip->bounds(clip.get());
        // Never inside the drawn shapes (a hit test must not miss ink), at most `tolerance` outside.
        EXPECT_LE(b.x, c.drawn.x);
        // The slack is one-sided. For FixtureBox the left edge may lie from 9.5 to 10, and the
        // right edge from 40 to 40.5.
        EXPECT_GE(b.x, c.drawn.x - c.tolerance);
        EXPECT_LE(b.y, c.drawn.y);
        EXPECT_GE(b.y, c.drawn.y - c.tolerance);
        EXPECT_GE(b.right(), c.drawn.right());
        EXPECT_LE(b.right(), c.drawn.right() + c.tolerance);
        EXPECT_GE(b.bottom(), c.drawn.bottom());
        EXPECT_LE(b.bottom(), c.drawn.bottom() + c.tolerance);

        // The class bounds are available without creating an instance and must agree with what an
        // instance reports.
        const std::optional<Rect> compiled = fixtureArt().classBounds(c.className);
        ASSERT_TRUE(compiled);
        EXPECT_DOUBLE_EQ(compiled->x, b.x);
        EXPECT_DOUBLE_EQ(compiled->width, b.width);
    }
    // The three rects of FixtureBounds are one static run: one image.
    EXPECT_EQ(names(*create("FixtureBounds")), "[image]");
}

TEST(ClipLibrary, AtlasImagesAreConsistentWithTheirPages) {
    const Atlas& atlas = fixtureArt().atlas();
    // Without a page there would be nothing for the loop below to check, and it would pass
    // silently.
    ASSERT_FALSE(atlas.pages.empty());
    for (const Atlas::Page& page : atlas.pages) EXPECT_TRUE(std::filesystem::exists(page.path)) << page.path;
    for (const Atlas::Image& image : atlas.images) {
        // A negative page index turns into a huge value in the cast, so at() throws for it just as
        // for an index past the end.
        const Atlas::Page& page = atlas.pages.at(static_cast<std::size_t>(image.page));
        EXPECT_LE(image.source.right(), page.width);
        EXPECT_LE(image.source.bottom(), page.height);
        // Art is drawn at the atlas scale, so pixels and class units agree.
        EXPECT_DOUBLE_EQ(image.source.width, image.local.width * atlas.scale);
        EXPECT_DOUBLE_EQ(image.source.height, image.local.height * atlas.scale);
    }
}

// ---------------------------------------------------------------------------------------------
// Text fields

struct ExpectedText {
    const char* name;
    const char* font;
    bool bold;
    double size;
    Rgb colour;
    TextAlign align;
    double x, y;
    const char* sample;
};

TEST(ClipLibrary, TextFieldsCarryTheirStyleAnchorAndSampleText) {
    const auto clip = create("FixtureTexts");
    const ExpectedText cases[] = {
        {"left_txt", "League Spartan", true, 28, {255, 255, 255}, TextAlign::Left, 10, 30, "000"},
        {"centre_txt", "Bebas Neue", false, 40, {255, 204, 0}, TextAlign::Center, 320, 60, "TITLE"},
        {"right_txt", "DejaVu Sans", false, 12, {255, 0, 0}, TextAlign::Right, 630, 90, "right side"},
        // Fill, size and transform from the enclosing group; weight 900 from its style attribute.
        {"inherited_txt", "League Spartan", true, 18, {0, 255, 0}, TextAlign::Left, 105, 206, "inh"},
    };
    for (const ExpectedText& c : cases) {
        SCOPED_TRACE(c.name);
        const auto field = clip->child<TextField>(c.name);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->style().font, c.font);
        // The style keeps only a flag, not the numeric weight, so a weight of 900 shows up here as
        // true.
        EXPECT_EQ(field->style().bold, c.bold);
        EXPECT_DOUBLE_EQ(field->style().size, c.size);
        EXPECT_EQ(field->style().colour, c.colour);
        EXPECT_EQ(field->style().align, c.align);
        EXPECT_DOUBLE_EQ(field->x(), c.x);
        EXPECT_DOUBLE_EQ(field->y(), c.y);
        EXPECT_EQ(field->text(), c.sample);
    }
    // The caption without data-name is drawn into the art.
    EXPECT_EQ(names(*clip), "left_txt,centre_txt,right_txt,inherited_txt,[image]");
}

// ---------------------------------------------------------------------------------------------
// Timelines

std::string phase(const Clip& clip) {
    // Looks the field up again on every call, because a keyframe change may replace the object. A
    // missing field gives an empty string, which makes the caller's comparison fail instead of
    // crashing.
    const auto field = clip.child<TextField>("phase_txt");
    return field ? field->text() : "";
}

TEST(ClipLibrary, LabelsAndStopsDriveTheTimeline) {
    const auto clip = create("FixtureLabels");
    EXPECT_EQ(clip->totalFrames(), 10);
    EXPECT_TRUE(clip->isPlaying());  // frame 1 carries no stop
    EXPECT_EQ(clip->currentLabel(), "start");
    EXPECT_EQ(phase(*clip), "start");

    clip->gotoAndStop("middle");
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(phase(*clip), "middle");

    clip->gotoAndStop(6);  // unlabelled: the label before it, but no label of its own
    EXPECT_EQ(clip->currentLabel(), "middle");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    EXPECT_EQ(phase(*clip), "middle");

    clip->gotoAndPlay("start");
    // "start" is frame 1, so nine steps lead exactly to frame 10.
    for (int i = 0; i < 9; ++i) clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->isPlaying());  // the stop on frame 10
    EXPECT_EQ(clip->currentFrameLabel(), "end");
    EXPECT_EQ(phase(*clip), "end");
    // The clip has stopped, so a further step must leave it where it is; a playing clip would wrap
    // to frame 1, as PlayWrapsFromTheLastFrameToTheFirst shows.
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
}

TEST(ClipLibrary, KeyframeContentSpansUntilTheNextKeyframeBetweenPersistentChildren) {
    const auto clip = create("FixtureSpans");
    EXPECT_EQ(clip->totalFrames(), 12);  // data-frames beyond the last keyframe
    // Held across all the jumps below, to compare the object itself and not just its name.
    const auto top = clip->childByName("top_mc");
    ASSERT_TRUE(top);
    // Tries both ends of the spans 1 to 4, 5 to 9 and 10 to 12, except that frame 1 is followed by
    // 4 directly, then jumps back to 2 to show that going backwards restores the earlier content.
    const struct {
        int frame;
        const char* shown;
    } cases[] = {{1, "a_mc"}, {4, "a_mc"}, {5, "b_mc"}, {9, "b_mc"}, {10, "c_mc"}, {12, "c_mc"}, {2, "a_mc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        clip->gotoAndStop(c.frame);
        // The order matters as well: the keyframe's child must sit between the image and top_mc,
        // not on top of the persistent layer.
        EXPECT_EQ(names(*clip), std::string("[image],") + c.shown + ",top_mc");
        EXPECT_EQ(clip->childByName("top_mc"), top);  // the persistent layer keeps its objects
    }
}

TEST(ClipLibrary, PlayWrapsFromTheLastFrameToTheFirst) {
    const auto clip = create("FixtureSpans");
    // Starts on the last frame, so a single step must cross the end.
    clip->gotoAndPlay(12);
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    // The first keyframe's content must return along with the frame number.
    EXPECT_TRUE(clip->childByName("a_mc"));
}

TEST(ClipLibrary, DemoSceneHasItsNamedParts) {
    const auto scene = create("FixtureScene");
    const auto title = scene->child<TextField>("title_txt");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->style().align, TextAlign::Center);
    const auto button = scene->child<Clip>("play_btn");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isPlaying());  // every button frame stops
    EXPECT_EQ(button->currentLabel(), "up");
    EXPECT_TRUE(button->hasLabel("over"));
    const auto wheel = scene->child<Clip>("wheel_mc");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->totalFrames(), 12);
    EXPECT_TRUE(wheel->isPlaying());
    // Only the horizontal extent is checked: the scene must cover at least x = 0 to 640.
    const Rect b = scene->bounds(scene.get());
    EXPECT_LE(b.x, 0);
    EXPECT_GE(b.right(), 640);
}

// ---------------------------------------------------------------------------------------------
// Transform decomposition

TEST(DecomposeTransform, RebuildsEveryTransformWithoutSkew) {
    // Matrices are given as a, b, c, d, tx, ty, where (a, b) is the image of the x axis and (c, d)
    // that of the y axis. The split isn't unique: a half turn could also be two negative scales,
    // and a flip in x could be a half turn with a negative scaleY. The table pins the choice:
    // positive scales for the half turn, and no rotation for a plain flip. With zero width the x
    // axis has no direction, yet scaleY and the rotation must still come out as 2 and 0.
    const struct {
        const char* what;
        Affine m;
        double scaleX, scaleY, rotation;
    } cases[] = {
        {"identity", {}, 1, 1, 0},
        {"translate", {1, 0, 0, 1, 7, -3}, 1, 1, 0},
        {"rotate 90", {0, 1, -1, 0, 0, 0}, 1, 1, 90},
        {"rotate 180", {-1, 0, 0, -1, 0, 0}, 1, 1, 180},
        {"scale 2,3", {2, 0, 0, 3, 0, 0}, 2, 3, 0},
        {"rotate 30 scale 2,3", Affine::fromParts(0, 0, 2, 3, 30), 2, 3, 30},
        {"flip x", {-1, 0, 0, 1, 0, 0}, -1, 1, 0},
        {"flip y", {1, 0, 0, -1, 0, 0}, 1, -1, 0},
        {"flip x rotated 20", Affine::fromParts(0, 0, -1.5, 2, 20), -1.5, 2, 20},
        {"zero width", {0, 0, 0, 2, 0, 0}, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildPlacement p = decomposeTransform(c.m);
        EXPECT_NEAR(p.scaleX, c.scaleX, 1e-9);
        EXPECT_NEAR(p.scaleY, c.scaleY, 1e-9);
        EXPECT_NEAR(p.rotation, c.rotation, 1e-9);
        // Putting the parts together again must give the same matrix, which holds only because
        // none of the cases has skew.
        const Affine back = Affine::fromParts(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
        EXPECT_NEAR(back.a, c.m.a, 1e-9);
        EXPECT_NEAR(back.b, c.m.b, 1e-9);
        EXPECT_NEAR(back.c, c.m.c, 1e-9);
        EXPECT_NEAR(back.d, c.m.d, 1e-9);
        // The translation takes no part in the split, so it is compared without the 1e-9 margin.
        EXPECT_DOUBLE_EQ(back.tx, c.m.tx);
        EXPECT_DOUBLE_EQ(back.ty, c.m.ty);
    }
}

TEST(DecomposeTransform, SkewKeepsTheFirstAxisAndTheArea) {
    // skewX(45): the x axis stays, the area (determinant) stays, the shear is dropped.
    const ChildPlacement p = decomposeTransform({1, 0, 1, 1, 0, 0});
    // The x axis (1, 0) has length 1 and no turn, giving scaleX 1 and rotation 0. The determinant
    // is 1 * 1 - 0 * 1 = 1, so scaleY is 1 / 1 = 1, and not the slanted y axis's length of sqrt 2.
    EXPECT_NEAR(p.rotation, 0, 1e-9);
    EXPECT_NEAR(p.scaleX, 1, 1e-9);
    EXPECT_NEAR(p.scaleY, 1, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Damaged manifests

class DamagedManifest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this fixture don't write
        // into each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("clip_library_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Three letters, not a real image. That is enough for the valid manifest to load, since
        // the loader needs the page file to exist but doesn't decode it.
        std::ofstream(dir_ / "page0.png") << "png";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A small valid manifest: one page, one image, a class using it and one using that class.
    static nlohmann::json valid() {
        // Parsed anew on each call, so a test may change its copy freely. Leaf has one image in
        // its persistent layer and its keyframe slot after it; Tree has an empty layer and shows a
        // Leaf on frame 2 only. The image is 20 pixels wide for 10 units, in keeping with the
        // scale of 2.
        return nlohmann::json::parse(R"({
            "format": "motorcycle-art", "version": 1, "scale": 2,
            "pages": [{"file": "page0.png", "width": 64, "height": 64}],
            "images": [{"page": 0, "x": 1, "y": 1, "w": 20, "h": 20, "rect": [0, 0, 10, 10]}],
            "classes": [
              {"name": "Leaf", "frames": 1, "labels": [], "stops": [], "keyframeSlot": 1,
               "layer": [{"image": 0}], "keyframes": []},
              {"name": "Tree", "frames": 2, "labels": [[2, "two"]], "stops": [2], "keyframeSlot": 0,
               "layer": [], "keyframes": [{"frame": 2, "children": [
                 {"instance": "Leaf", "name": "leaf_mc", "transform": [1, 0, 0, 1, 3, 4]}]}]}
            ]})");
    }

    std::optional<ClipLibrary> loadText(const std::string& text, std::string& error) const {
        // Replaces any manifest written earlier in the same test. The temporary stream closes at
        // the end of the statement, so load() sees the whole text.
        std::ofstream(dir_ / "manifest.json", std::ios::trunc) << text;
        return ClipLibrary::load(dir_.string(), error);
    }

    std::filesystem::path dir_;
};

// The control for the tests below: they prove something only if the undamaged manifest loads, as
// otherwise any change to it would seem to be detected.
TEST_F(DamagedManifest, TheSmallManifestIsValid) {
    std::string error;
    const auto library = loadText(valid().dump(), error);
    ASSERT_TRUE(library) << error;
    const auto tree = library->create("Tree");
    // leaf_mc exists only from frame 2 on, so the clip has to move there before the lookup.
    tree->gotoAndStop("two");
    const auto leaf = tree->child<Clip>("leaf_mc");
    ASSERT_TRUE(leaf);
    // The fifth number of the instance's transform, its tx.
    EXPECT_DOUBLE_EQ(leaf->x(), 3);
}

TEST_F(DamagedManifest, TextThatIsNoManifestIsAnError) {
    // Cutting this text in half gives the truncated case, which begins like a real manifest but
    // never closes.
    const std::string whole = valid().dump();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"format\": \"motorcycle-art\", "},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"empty file", ""},
        {"an array", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(loadText(c.text, error));
        EXPECT_NE(error.find("manifest.json is damaged"), std::string::npos) << error;
    }
}

TEST_F(DamagedManifest, InconsistentContentIsAnErrorNamingThePlace) {
    using nlohmann::json;
    // One damaged value per case, with a fragment the error must contain. The numbers go just past
    // a limit: an image at x = 60 and 20 wide ends at 80 on a page of 64, keyframe 3 lies beyond
    // Tree's 2 frames, and slot 2 lies beyond Leaf's layer of one item, where 1 is still valid.
    // The self-containing case is indirect: Leaf is given a Tree, and Tree already holds a Leaf.
    const struct {
        const char* what;
        const char* pointer;  // the value replaced in the valid manifest
        json value;
        const char* mentions;
    } cases[] = {
        {"not an art manifest", "/format", "other", "format"},
        {"no classes", "/classes", nullptr, "classes"},
        {"image out of range", "/classes/0/layer/0/image", 5, "class 'Leaf'"},
        {"image off its page", "/images/0/x", 60, "images[0]"},
        {"unknown instance class", "/classes/1/keyframes/0/children/0/instance", "Nope", "unknown class 'Nope'"},
        {"class containing itself",
         "/classes/0/layer/1",
         {{"instance", "Tree"}, {"transform", {1, 0, 0, 1, 0, 0}}},
         "contains itself"},
        {"keyframe beyond the last frame", "/classes/1/keyframes/0/frame", 3, "out of range"},
        {"transform of five numbers", "/classes/1/keyframes/0/children/0/transform", {1, 0, 0, 1, 0}, "transform"},
        {"keyframe slot beyond the layer", "/classes/0/keyframeSlot", 2, "keyframeSlot"},
        {"duplicate class", "/classes/1/name", "Leaf", "duplicate"},
        {"missing page file", "/pages/0/file", "page9.png", "page9.png"},
        {"page outside the folder", "/pages/0/file", "../page0.png", "page file name"},
        {"colour that is no colour",
         "/classes/1/keyframes/0/children/0",
         {{"text", "t"},
          {"font", "x"},
          {"weight", 400},
          {"size", 10},
          {"colour", "red"},
          {"align", "left"},
          {"transform", {1, 0, 0, 1, 0, 0}},
          {"sample", ""}},
         "colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so that damage from one case doesn't carry over and hide what the
        // next one tests.
        json m = valid();
        // Most pointers replace an existing value. "/classes/0/layer/1" is one past the end of
        // Leaf's layer, and writing through it appends an item.
        m[json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(loadText(m.dump(), error));
        EXPECT_NE(error.find("manifest.json is damaged"), std::string::npos) << error;
        // The general prefix alone would also match damage found in the wrong place, so the
        // fragment ties the error to this case.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(DamagedManifest, AMissingManifestIsAnError) {
    std::string error;
    // The folder itself doesn't exist. The message differs from the one for damaged content, so a
    // missing manifest can be told from a broken one.
    EXPECT_FALSE(ClipLibrary::load((dir_ / "nothing_here").string(), error));
    EXPECT_NE(error.find("cannot open art manifest"), std::string::npos) << error;
}

}  // namespace
