/*
 * Steps a Tweener on a virtual clock and checks the values it writes to display objects, frame by
 * frame. A tween waits out its delay, reads its start values from the object, takes over the
 * properties it names from older tweens, moves them along its ease, lands exactly on the targets
 * and then calls onComplete. Durations and delays are in seconds while the clock and ease work in
 * milliseconds, so a duration of 1 is 30 frames. The tests also cover who keeps the target alive,
 * and completions that add or remove tweens during the update.
 */
#include "platform/anim/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// A tweener on the virtual clock, stepped like the main loop: advance a frame, then update.
class TweenerOnFrames : public ::testing::Test {
protected:
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advanceFrame();
            tweener.update(clock.nowMs());
        }
    }
    double nowMs() const { return clock.nowMs(); }

    // Must precede the tweener, which is constructed from it.
    Clock clock = Clock::makeVirtual();
    Tweener tweener{clock};
    std::shared_ptr<DisplayObject> object = std::make_shared<DisplayObject>();
};

TEST_F(TweenerOnFrames, EndsExactlyOnEveryTargetValue) {
    object->setPosition(10, 20);
    object->setTint(Rgb::fromHex(0x000000), 0);
    object->setBrightness(3);
    bool done = false;
    // C++20 designated initialisers have to follow the order in which the members are declared, so
    // a new option goes in at its declared place. Properties left out are not touched by the
    // tween.
    tweener.tween(object, {.duration = 1,
                           .ease = Ease::ElasticOut,
                           .x = -18.3,
                           .y = 244.7,
                           .scaleX = 0.1,
                           .scaleY = 3,
                           .alpha = 0.35,
                           .tint = TintTarget{Rgb::fromHex(0x33FFCC), 0.3},
                           .brightness = 1,
                           .onComplete = [&] { done = true; }});
    // Frame 29 is 966.7 ms, just short of the end; frame 30 is exactly 1000 ms and must give the
    // targets themselves, hence the exact comparisons below.
    runFrames(29);
    EXPECT_FALSE(done);
    EXPECT_NE(object->x(), -18.3);
    runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(object->x(), -18.3);
    EXPECT_EQ(object->y(), 244.7);
    EXPECT_EQ(object->scaleX(), 0.1);
    EXPECT_EQ(object->scaleY(), 3);
    EXPECT_EQ(object->alpha(), 0.35);
    EXPECT_EQ(object->colorEffect().tint, Rgb::fromHex(0x33FFCC));
    EXPECT_EQ(object->colorEffect().tintAmount, 0.3);
    EXPECT_EQ(object->colorEffect().brightness, 1);
    EXPECT_FALSE(tweener.isTweening(object.get()));
}

TEST_F(TweenerOnFrames, InBetweenValuesFollowTheEasing) {
    struct Case {
        Ease ease;
        int frame;
    };
    const Case cases[] = {{Ease::QuadOut, 15}, {Ease::ElasticOut, 3}, {Ease::ElasticInOut, 20}, {Ease::ExpoOut, 5}};
    for (const Case& c : cases) {
        auto o = std::make_shared<DisplayObject>();
        o->setScale(3);
        const double startMs = nowMs();
        tweener.tween(o, {.duration = 1, .ease = c.ease, .scaleX = 1, .scaleY = 1});
        runFrames(c.frame);
        // The change is 1 - 3 = -2 over 1000 ms. For QuadOut at frame 15, half the time gives 3 -
        // 2 * 0.75 = 1.5.
        const double expected = ease(c.ease, nowMs() - startMs, 3, -2, 1000);
        EXPECT_DOUBLE_EQ(o->scaleX(), expected) << easeName(c.ease);
        EXPECT_DOUBLE_EQ(o->scaleY(), expected) << easeName(c.ease);
        // These cases stop before their tweens end, so the leftovers are cleared before the next
        // case starts.
        tweener.removeAllTweens();
    }
}

TEST_F(TweenerOnFrames, DefaultEaseIsQuadraticOut) {
    tweener.tween(object, {.duration = 1, .x = 100});
    runFrames(15);
    // Half way, the quadratic gives 1 - 0.5 * 0.5 = 0.75 of the way to 100.
    EXPECT_DOUBLE_EQ(object->x(), 75);
}

TEST_F(TweenerOnFrames, StartValuesAreReadWhenTheDelayEnds) {
    object->setX(0);
    tweener.tween(object, {.duration = 0.5, .delay = 0.5, .x = 100});
    runFrames(10);
    EXPECT_EQ(object->x(), 0);  // untouched while waiting
    object->setX(50);           // set during the delay: becomes the start value
    runFrames(5);               // frame 15: the delay ends
    // On the frame where the delay ends, no time of the tween itself has passed, so the object
    // still shows the start value.
    EXPECT_EQ(object->x(), 50);
    runFrames(7);
    // Frame 22 is 733.3 ms, 233.3 ms into the motion after the 500 ms delay, which puts x near
    // 85.8 on its way from 50 to 100.
    EXPECT_DOUBLE_EQ(object->x(), ease(Ease::QuadOut, nowMs() - 500, 50, 50, 500));
    runFrames(8);
    EXPECT_EQ(object->x(), 100);
}

TEST_F(TweenerOnFrames, ZeroDurationJumpsWhenItsDelayEnds) {
    // "Become opaque at once" after 1.45 s, i.e. between frames 43 and 44.
    object->setAlpha(0);
    int completions = 0;
    tweener.tween(object, {.duration = 0, .delay = 1.45, .alpha = 1, .onComplete = [&] { ++completions; }});
    runFrames(43);
    EXPECT_EQ(object->alpha(), 0);
    runFrames(1);
    EXPECT_EQ(object->alpha(), 1);
    // The completion belongs to the same update as the jump and is called once.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenerOnFrames, ANewTweenTakesOverOnlyThePropertiesItNames) {
    int firstDone = 0;
    tweener.tween(object, {.duration = 1, .x = 100, .y = 100, .onComplete = [&] { ++firstDone; }});
    runFrames(10);
    // Elapsed time of the new tween counts from this moment, although its start value is read one
    // frame later.
    const double takeOverMs = nowMs();
    tweener.tween(object, {.duration = 1, .ease = Ease::Linear, .y = -100});
    // The new tween starts at the next update, after the older one has made its step there, and
    // goes on from that value.
    const double yAtTakeOver = ease(Ease::QuadOut, nowMs() + Clock::kFrameMs, 0, 100, 1000);
    runFrames(20);  // frame 30: the first tween ends with x only
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(object->x(), 100);
    // y stood at about 59.9 when it changed hands at frame 11. By frame 30, two thirds of the new
    // second have passed, so y is near 59.9 - 159.9 * 2 / 3 = -46.7.
    EXPECT_DOUBLE_EQ(object->y(), ease(Ease::Linear, nowMs() - takeOverMs, yAtTakeOver, -100 - yAtTakeOver, 1000));
    runFrames(10);
    EXPECT_EQ(object->y(), -100);
    EXPECT_FALSE(tweener.isTweening(object.get()));
}

TEST_F(TweenerOnFrames, ATweenLeftWithNoPropertiesIsDroppedWithoutItsCompletion) {
    // Hover then hover-out on a track button: y and tint both change hands.
    int hoverDone = 0, outDone = 0;
    object->setY(300);
    tweener.tween(object, {.duration = 1,
                           .ease = Ease::ExpoOut,
                           .y = 280,
                           .tint = TintTarget{Rgb::fromHex(0x33FFCC), 0.3},
                           .onComplete = [&] { ++hoverDone; }});
    runFrames(5);
    tweener.tween(object, {.duration = 1,
                           .ease = Ease::ExpoOut,
                           .y = 300,
                           .tint = TintTarget::none(),
                           .onComplete = [&] { ++outDone; }});
    runFrames(1);
    // One update is enough: the new tween starts, takes both y and tint, and the hover tween, left
    // with nothing to move, is gone.
    EXPECT_EQ(tweener.tweenCount(), 1u);
    runFrames(60);
    // The hover tween would have ended at frame 30, well inside these frames, so a completion that
    // still ran would show here.
    EXPECT_EQ(hoverDone, 0);
    EXPECT_EQ(outDone, 1);
    EXPECT_EQ(object->y(), 300);
    EXPECT_EQ(object->colorEffect().tintAmount, 0);
}

TEST_F(TweenerOnFrames, ADelayedTweenTakesOverOnlyWhenItStarts) {
    // Fade in now, fade out later: the later tween must not cancel the earlier one.
    object->setAlpha(0);
    std::vector<int> completions;
    tweener.tween(object, {.duration = 1, .alpha = 1, .onComplete = [&] { completions.push_back(1); }});
    // Starts at frame 60, when the fade-in has been over for 30 frames. Taking alpha over at
    // creation would have left the object invisible.
    tweener.tween(object, {.duration = 1, .delay = 2, .alpha = 0, .onComplete = [&] { completions.push_back(2); }});
    runFrames(30);
    EXPECT_EQ(object->alpha(), 1);
    runFrames(30);
    EXPECT_EQ(object->alpha(), 1);
    // Frame 75 is the middle of the fade-out, where QuadOut leaves alpha at 1 - 0.75 = 0.25.
    runFrames(15);
    EXPECT_GT(object->alpha(), 0);
    EXPECT_LT(object->alpha(), 1);
    runFrames(15);
    EXPECT_EQ(object->alpha(), 0);
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
}

TEST_F(TweenerOnFrames, TweensOfOtherPropertiesAndObjectsRunSideBySide) {
    // A button parked off screen jumps into place and then fades in: nothing cancels anything.
    object->setAlpha(0);
    object->setPosition(1000, 1000);
    int completions = 0;
    // The jump comes at 3.5 s, frame 105; the fade runs from 3.7 s to 4.7 s, frames 111 to 141.
    // They share an object but no property, so both complete within the 150 frames.
    tweener.tween(object, {.duration = 0, .delay = 3.5, .x = 262, .y = 281, .onComplete = [&] { ++completions; }});
    tweener.tween(object, {.duration = 1, .delay = 3.7, .alpha = 1, .onComplete = [&] { ++completions; }});
    auto other = std::make_shared<DisplayObject>();
    tweener.tween(other, {.duration = 1, .x = 5});
    runFrames(150);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(object->x(), 262);
    EXPECT_EQ(object->y(), 281);
    EXPECT_EQ(object->alpha(), 1);
    EXPECT_EQ(other->x(), 5);
}

TEST_F(TweenerOnFrames, CompletionsRunWithTheirBoundArgumentsInCreationOrder) {
    std::vector<int> calls;
    auto record = [&](int slot) { calls.push_back(slot); };
    for (int slot : {3, 1, 2}) {
        auto target = std::make_shared<DisplayObject>();
        // The slot is copied into the completion because the loop variable is gone when it runs.
        // The target's local pointer is gone by then too, which leaves the tween to hold it.
        tweener.tween(target, {.duration = 0.5, .x = 1, .onComplete = [=] { record(slot); }});
    }
    runFrames(15);
    // All three end in the same update, so only the order of creation can decide.
    EXPECT_EQ(calls, (std::vector<int>{3, 1, 2}));
}

TEST_F(TweenerOnFrames, ACompletionMayStartTheNextTweenOfTheSameObject) {
    tweener.tween(object, {.duration = 1, .x = 100, .onComplete = [&] {
                               // Added while the tweener is still inside its update at frame 30.
                               // The new tween sets off from 100, the value the finished one has
                               // just written.
                               tweener.tween(object, {.duration = 1, .ease = Ease::Linear, .x = 0});
                           }});
    runFrames(30);
    EXPECT_EQ(object->x(), 100);
    EXPECT_TRUE(tweener.isTweening(object.get()));
    runFrames(15);
    // Linear and half way, 15 frames after the completion, so the second tween's time counts from
    // frame 30.
    EXPECT_NEAR(object->x(), 50, 1e-9);
    runFrames(15);
    EXPECT_EQ(object->x(), 0);
    EXPECT_EQ(tweener.tweenCount(), 0u);
}

TEST_F(TweenerOnFrames, KeepsItsTargetAliveUntilTheCompletionHasRun) {
    // The countdown clip leaves the stage and its completion takes it off the display.
    auto layer = std::make_shared<DisplayObject>();
    auto clip = std::make_shared<DisplayObject>();
    layer->addChild(clip);
    // Watches the clip without owning it, so the test can tell when the last owner lets go.
    std::weak_ptr<DisplayObject> watch = clip;
    bool removed = false;
    double yAtCompletion = 0;
    tweener.tween(clip, {.duration = 1,
                         .delay = 1.5,
                         .ease = Ease::ElasticInOut,
                         .y = -150,
                         .onComplete = [&layer, &removed, &yAtCompletion, raw = clip.get()] {
                             yAtCompletion = raw->y();
                             removed = layer->removeChild(raw);
                         }});
    clip.reset();  // only the layer and the tween hold it now
    runFrames(74);
    EXPECT_FALSE(removed);
    ASSERT_FALSE(watch.expired());
    runFrames(1);  // frame 75 = 2.5 s
    EXPECT_TRUE(removed);
    // The final value is written before the completion runs, so the callback already sees the end
    // position.
    EXPECT_EQ(yAtCompletion, -150);
    // The completion removed the clip from the layer, which left the tween as its last owner; once
    // the update is over, that hold is gone too.
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenerOnFrames, ACompletionMayRemoveOtherTweens) {
    auto other = std::make_shared<DisplayObject>();
    int otherDone = 0;
    tweener.tween(other, {.duration = 2, .x = 100, .onComplete = [&] { ++otherDone; }});
    // Removes a tween while the tweener is in the middle of its update, half way through that
    // tween's 2 seconds.
    tweener.tween(object, {.duration = 1, .x = 10, .onComplete = [&] { tweener.removeTweens(other.get()); }});
    runFrames(30);
    const double stoppedAt = other->x();
    // Runs on to frame 90, past frame 60 where the removed tween would have finished.
    runFrames(60);
    EXPECT_EQ(otherDone, 0);
    EXPECT_EQ(other->x(), stoppedAt);
    EXPECT_FALSE(tweener.isTweening(other.get()));
}

TEST_F(TweenerOnFrames, RemoveTweensStopsWhereItStandsAndReleasesTheTarget) {
    std::weak_ptr<DisplayObject> watch = object;
    int done = 0;
    tweener.tween(object, {.duration = 1, .delay = 0.5, .alpha = 0, .onComplete = [&] { ++done; }});
    EXPECT_TRUE(tweener.isTweening(object.get()));  // waiting in its delay counts
    // Five frames past the end of the 15-frame delay, so the tween is caught in motion.
    runFrames(20);
    const double alpha = object->alpha();
    tweener.removeTweens(object.get());
    EXPECT_FALSE(tweener.isTweening(object.get()));
    runFrames(40);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(object->alpha(), alpha);
    // Drops the fixture's own pointer; if the removed tween still held the object, the watch below
    // would not expire.
    object.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenerOnFrames, TintMovesColourChannelsAndAmount) {
    object->setTint(Rgb::fromHex(0x000000), 0);
    tweener.tween(object, {.duration = 1, .ease = Ease::Linear, .tint = TintTarget{Rgb::fromHex(0x33FFCC), 0.3}});
    runFrames(15);
    // Colour channels are whole numbers, so halves round up here, while the amount keeps its
    // fraction.
    EXPECT_EQ(object->colorEffect().tint, (Rgb{26, 128, 102}));  // 25.5, 127.5, 102 rounded
    EXPECT_NEAR(object->colorEffect().tintAmount, 0.15, 1e-12);
    EXPECT_EQ(object->colorEffect().brightness, 1);  // brightness is its own property
}

TEST_F(TweenerOnFrames, TintNoneFadesTheAmountAndKeepsTheColour) {
    object->setTint(Rgb::fromHex(0xFF0000), 0.3);
    tweener.tween(object, {.duration = 1, .ease = Ease::Linear, .tint = TintTarget::none()});
    runFrames(15);
    // The target without a colour only takes the amount to 0; heading for some default colour
    // would show as a shift of hue during the fade.
    EXPECT_EQ(object->colorEffect().tint, Rgb::fromHex(0xFF0000));
    EXPECT_NEAR(object->colorEffect().tintAmount, 0.15, 1e-12);
    runFrames(15);
    EXPECT_EQ(object->colorEffect().tintAmount, 0);
    // With an amount of 0 the effect counts as identity even though the red is still stored.
    EXPECT_TRUE(object->colorEffect().isIdentity());
}

TEST_F(TweenerOnFrames, BrightnessMovesAloneAndLeavesTheTint) {
    // The washed-out sea pieces come back to normal colours.
    object->setTint(Rgb::fromHex(0x123456), 0.5);
    object->setBrightness(3);
    tweener.tween(object, {.duration = 1, .ease = Ease::ExpoOut, .brightness = 1});
    runFrames(15);
    // Half the time leaves 2^-5 of the change: 3 - 2 * (1 - 1 / 32) = 1.0625.
    EXPECT_DOUBLE_EQ(object->colorEffect().brightness, ease(Ease::ExpoOut, 500, 3, -2, 1000));
    runFrames(15);
    EXPECT_EQ(object->colorEffect().brightness, 1);
    EXPECT_EQ(object->colorEffect().tint, Rgb::fromHex(0x123456));
    EXPECT_EQ(object->colorEffect().tintAmount, 0.5);
}

TEST_F(TweenerOnFrames, ATweenWithoutPropertiesIsADelayedCall) {
    int calls = 0;
    // A tween that names no properties from the start waits and completes as usual, unlike one
    // that has lost all of its properties to a newer tween.
    tweener.tween(object, {.duration = 0, .delay = 1, .onComplete = [&] { ++calls; }});
    runFrames(29);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenerOnFrames, RejectsInputThatCannotBeTweened) {
    EXPECT_THROW(tweener.tween(nullptr, {.duration = 1, .x = 1}), std::invalid_argument);
    EXPECT_THROW(tweener.tween(object, {.duration = -1, .x = 1}), std::invalid_argument);
    EXPECT_THROW(tweener.tween(object, {.duration = 1, .delay = NAN, .x = 1}), std::invalid_argument);
    EXPECT_THROW(tweener.tween(object, {.duration = INFINITY, .x = 1}), std::invalid_argument);
    EXPECT_THROW(tweener.tween(object, {.duration = 1, .alpha = NAN}), std::invalid_argument);
    // Each rejected call threw without leaving a tween behind. A duration of 0 is not among them:
    // it is valid and means a jump.
    EXPECT_EQ(tweener.tweenCount(), 0u);
}

}  // namespace
}  // namespace platform
