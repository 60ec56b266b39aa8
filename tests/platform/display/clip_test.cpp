/*
 * Checks how a timeline clip arrives at its frame, label and keyframe content, both when sent to a
 * frame and when a stage ticks it. Four tests share the clip from tenFrameClip, whose labels,
 * keyframes and stop frame fall on partly different frames, so that one cannot pass for another.
 * shownKeyframe reads the current keyframe back from the child list. The wrapping test builds a
 * bare three-frame timeline instead, since a stop frame would hold it at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/clip.h"
#include "platform/display/stage.h"

using namespace platform;

namespace {

// A 10-frame clip: keyframes at 1, 5 and 10 each holding one named child; labels "start" (1),
// "middle" (4), "end" (10); a stop on frame 10; a persistent child "marker" authored before the
// frames, so keyframe content sits above it.
std::shared_ptr<Clip> tenFrameClip() {
    auto clip = std::make_shared<Clip>();
    auto marker = std::make_shared<DisplayObject>();
    marker->setName("marker");
    clip->addChild(marker);
    Clip::Timeline t;
    t.totalFrames = 10;
    for (int frame : {1, 5, 10}) {
        auto content = std::make_shared<DisplayObject>();
        // Appended rather than "k" + to_string: GCC 12 at -O3 misreads that operator+ as an
        // overlapping copy (-Wrestrict).
        std::string name = "k";
        name += std::to_string(frame);
        content->setName(name);
        t.keyframes.push_back({frame, {content}});
    }
    t.labels = {{1, "start"}, {4, "middle"}, {10, "end"}};
    t.stopFrames = {10};
    // Child index at which keyframe content goes in: 1 puts it just above the marker, which has
    // index 0 because it was added first.
    t.keyframeSlot = 1;
    clip->setTimeline(std::move(t));
    return clip;
}

// Matches on the first letter, so other children in these tests must not have names that start
// with k. With no match the result is empty.
std::string shownKeyframe(const Clip& c) {
    for (const auto& child : c.children())
        if (child->name().starts_with("k")) return child->name();
    return "";
}

}  // namespace

TEST(Clip, FramesLabelsAndKeyframeSpans) {
    auto clip = tenFrameClip();
    // A label lasts until the next one begins, while the frame label is set on its own frame
    // alone: frame 5 still reads "middle" but has no frame label. Frame numbers out of range are
    // clamped, 0 to 1 and 99 to 10.
    const struct {
        int frame;
        const char* label;
        const char* frameLabel;
        const char* keyframe;
    } cases[] = {{1, "start", "start", "k1"},  {3, "start", "", "k1"},  {4, "middle", "middle", "k1"},
                 {5, "middle", "", "k5"},      {9, "middle", "", "k5"}, {10, "end", "end", "k10"},
                 {0, "start", "start", "k1"},  {99, "end", "end", "k10"}};
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentLabel(), c.label) << c.frame;
        EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel) << c.frame;
        EXPECT_EQ(shownKeyframe(*clip), c.keyframe) << c.frame;
        EXPECT_EQ(clip->childIndex(clip->childByName("marker").get()), 0);  // persistent layer stays beneath
    }
    clip->gotoAndStop("middle");
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->gotoAndStop("no such label");  // reported, ignored
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST(Clip, PlaysOneFramePerStageTickAndStopsOnAStopFrame) {
    auto stage = std::make_shared<Stage>();
    auto clip = tenFrameClip();
    stage->addChild(clip);
    EXPECT_TRUE(clip->isPlaying());  // starts playing like an authored timeline
    // Five ticks from frame 1 lead to 6; the ten after that would run past 10 but for the stop.
    for (int i = 0; i < 5; ++i) stage->tick();
    EXPECT_EQ(clip->currentFrame(), 6);
    for (int i = 0; i < 10; ++i) stage->tick();
    EXPECT_EQ(clip->currentFrame(), 10);  // stop frame holds
    EXPECT_FALSE(clip->isPlaying());

    clip->gotoAndPlay("middle");
    stage->tick();
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST(Clip, WrapsToFrameOneWithoutAStop) {
    auto stage = std::make_shared<Stage>();
    auto clip = std::make_shared<Clip>();
    Clip::Timeline t;
    t.totalFrames = 3;
    clip->setTimeline(t);
    stage->addChild(clip);
    int seen[6];
    for (int& f : seen) {
        stage->tick();
        f = clip->currentFrame();
    }
    // The clip starts on frame 1, so the first tick already shows 2.
    EXPECT_EQ(std::vector<int>(std::begin(seen), std::end(seen)), (std::vector<int>{2, 3, 1, 2, 3, 1}));
}

TEST(Clip, ChildrenAddedAtRunTimeSurviveFrameChangesAndNamedKeyframeChildrenKeepState) {
    auto clip = tenFrameClip();
    auto added = std::make_shared<DisplayObject>();
    clip->addChild(added);
    // Frame 5 puts k5 in the place of k1. The way back must show the same k1 object again, or its
    // alpha would be lost.
    clip->childByName("k1")->setAlpha(0.3);
    clip->gotoAndStop(5);
    clip->gotoAndStop(1);
    EXPECT_TRUE(clip->contains(added.get()));
    EXPECT_EQ(clip->childByName("k1")->alpha(), 0.3);
    EXPECT_EQ(clip->childAt(clip->numChildren() - 1), added);  // still on top
}

TEST(Clip, NextFrameStepsAndHoldsOnTheLastFrame) {
    auto clip = tenFrameClip();
    clip->gotoAndStop(9);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->isPlaying());
}
