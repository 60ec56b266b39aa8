/*
 * Checks how input and stage events travel through a display tree and how listeners come and go.
 * Most pointer tests use Scene, whose record method writes one log line per listener call, so a
 * whole dispatch can be compared as a list of strings. The stage is driven directly by pointer,
 * key and tick calls, and what they set off is checked as soon as they return. The rest covers
 * changes to the listener list during a dispatch, grouped removal, held keys, and presses withheld
 * from the objects under the pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/listener_group.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;

namespace {

// A stage with a button (a container holding a 100x50 piece at (10, 10)) inside a panel, and an
// overlay piece above them on the right half.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> panel = std::make_shared<DisplayObject>();
    std::shared_ptr<DisplayObject> button = std::make_shared<DisplayObject>();
    std::shared_ptr<Shape> buttonArt = std::make_shared<Shape>();
    std::shared_ptr<DisplayObject> overlay = std::make_shared<DisplayObject>();
    std::vector<std::string> log;

    Scene() {
        panel->setName("panel");
        button->setName("button");
        overlay->setName("overlay");
        buttonArt->fillRect({10, 10, 100, 50}, {0, 0, 255});
        auto overlayArt = std::make_shared<Shape>();
        // Covers x 60 to 160, while the button's piece covers 10 to 110. At y 20, a press at x 20
        // therefore meets the button alone and one at x 80 meets both.
        overlayArt->fillRect({60, 0, 100, 100}, {0, 255, 0});
        overlay->addChild(overlayArt);
        button->addChild(buttonArt);
        panel->addChild(button);
        stage->addChild(panel);
        stage->addChild(overlay);
    }
    // Logs "tag:target>currentTarget", which tells the object that was hit from the one whose
    // listener is running. The tag is copied into the listener, but the log is reached through
    // this, so the Scene must stay in place while its listeners can run.
    void record(DisplayObject& o, EventType type, const std::string& tag) {
        o.addEventListener(type, [this, tag](Event& e) {
            log.push_back(tag + ":" + (e.target ? e.target->name() : "?") + ">" + e.currentTarget->name());
        });
    }
};

}  // namespace

TEST(PointerEvents, GoToTheTopmostTargetAndBubbleToTheStage) {
    Scene s;
    for (DisplayObject* o : {static_cast<DisplayObject*>(s.button.get()), static_cast<DisplayObject*>(s.panel.get()),
                             static_cast<DisplayObject*>(s.stage.get())})
        s.record(*o, EventType::PointerDown, "down");
    s.stage->pointerDown({20, 20});  // on the button, left of the overlay
    // The piece that was hit is the Shape, but the target is the container that holds it.
    EXPECT_EQ(s.log, (std::vector<std::string>{"down:button>button", "down:button>panel", "down:button>stage"}));

    s.log.clear();
    s.stage->pointerDown({80, 20});  // the overlay covers the button here
    // Bubbling follows parents, not what lies beneath: the panel is a sibling of the overlay and
    // hears nothing.
    EXPECT_EQ(s.log, (std::vector<std::string>{"down:overlay>stage"}));

    s.log.clear();
    // Both switches are needed. With just the children turned off, the overlay would take their
    // events itself, as the panel does further down.
    s.overlay->setTakesInput(false);  // now clicks pass through it
    s.overlay->setChildrenTakeInput(false);
    s.stage->pointerDown({80, 20});
    EXPECT_EQ(s.log.front(), "down:button>button");

    s.log.clear();
    s.panel->setChildrenTakeInput(false);  // the panel takes its children's events itself
    s.stage->pointerDown({20, 20});
    EXPECT_EQ(s.log, (std::vector<std::string>{"down:panel>panel", "down:panel>stage"}));

    s.log.clear();
    s.stage->pointerDown({600, 400});  // nothing there: the stage itself
    EXPECT_EQ(s.log, (std::vector<std::string>{"down:stage>stage"}));
}

TEST(PointerEvents, StopPropagationEndsBubbling) {
    Scene s;
    s.button->addEventListener(EventType::PointerUp, [](Event& e) { e.stopPropagation(); });
    s.record(*s.panel, EventType::PointerUp, "up");
    s.stage->pointerUp({20, 20});
    EXPECT_TRUE(s.log.empty());
}

TEST(PointerEvents, OverAndOutFollowThePointer) {
    Scene s;
    s.record(*s.button, EventType::PointerOver, "over");
    s.record(*s.button, EventType::PointerOut, "out");
    s.button->setHandCursor(true);
    s.stage->pointerMove({300, 300});
    EXPECT_FALSE(s.stage->handCursorShown());
    s.stage->pointerMove({20, 20});
    s.stage->pointerMove({21, 21});  // still over: no new event
    EXPECT_TRUE(s.stage->handCursorShown());
    s.stage->pointerMove({300, 300});
    EXPECT_EQ(s.log, (std::vector<std::string>{"over:button>button", "out:button>button"}));
}

TEST(Listeners, RemovalDuringDispatchIsSafeAndTakesEffectAtOnce) {
    auto stage = std::make_shared<Stage>();
    std::vector<int> calls;
    // Declared ahead of the listeners because the first one captures both ids by reference and
    // reads them when it runs, after they have been assigned.
    ListenerId second = 0, selfRemoving = 0;
    selfRemoving = stage->addEventListener(EventType::KeyDown, [&](Event&) {
        calls.push_back(1);
        stage->removeEventListener(selfRemoving);
        stage->removeEventListener(second);  // a later listener removed before its turn
        stage->addEventListener(EventType::KeyDown, [&](Event&) { calls.push_back(4); });  // runs next time
    });
    second = stage->addEventListener(EventType::KeyDown, [&](Event&) { calls.push_back(2); });
    stage->addEventListener(EventType::KeyDown, [&](Event&) { calls.push_back(3); });
    stage->keyDown(37);
    // The first listener ran, the second was removed before its turn, and the one added during the
    // dispatch had to wait. The next key press runs 3 and 4, since the first has removed itself.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    stage->keyDown(37);
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    EXPECT_FALSE(stage->removeEventListener(second));  // already gone
}

TEST(Listeners, AListenerMayReleaseItsOwnObject) {
    auto stage = std::make_shared<Stage>();
    auto panel = std::make_shared<Shape>();
    panel->fillRect({0, 0, 50, 50}, {1, 2, 3});
    panel->setTakesInput(true);
    stage->addChild(panel);
    bool ran = false;
    panel->addEventListener(EventType::PointerDown, [&](Event& e) {
        // This drops the stage's reference, the last one outside the dispatch. The object and this
        // closure must still outlive the call, because the next line reaches ran through the
        // closure's captures.
        e.currentTarget->removeFromParent();
        ran = true;
    });
    std::weak_ptr<Shape> watch = panel;
    panel.reset();  // only the stage holds it now
    stage->pointerDown({10, 10});
    EXPECT_TRUE(ran);
    // Whatever kept the object alive during the dispatch has let go of it by now.
    EXPECT_TRUE(watch.expired());
}

TEST(StageEvents, AppKeyDefaultCanBeCancelledAndActivationIsTracked) {
    Stage stage;
    // The return value says whether the default action should go ahead: true unless a listener
    // called preventDefault.
    EXPECT_TRUE(stage.appKey(AppKey::Back));
    stage.addEventListener(EventType::AppKey, [](Event& e) {
        if (e.appKey == AppKey::Back) e.preventDefault();
    });
    EXPECT_FALSE(stage.appKey(AppKey::Back));
    EXPECT_TRUE(stage.appKey(AppKey::Menu));

    std::vector<EventType> seen;
    stage.addEventListener(EventType::Deactivate, [&](Event& e) { seen.push_back(e.type); });
    stage.addEventListener(EventType::Activate, [&](Event& e) { seen.push_back(e.type); });
    stage.deactivate();
    EXPECT_FALSE(stage.active());
    stage.activate();
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::Deactivate, EventType::Activate}));
}

TEST(StageEvents, AddedToStageReachesTheWholeSubtree) {
    auto stage = std::make_shared<Stage>();
    auto parent = std::make_shared<DisplayObject>();
    auto child = std::make_shared<DisplayObject>();
    parent->addChild(child);
    int added = 0;
    child->addEventListener(EventType::AddedToStage, [&](Event&) { ++added; });
    EXPECT_FALSE(child->onStage());
    // The parent is what gets added, but the child's listener must hear of it, and exactly once.
    stage->addChild(parent);
    EXPECT_TRUE(child->onStage());
    EXPECT_EQ(added, 1);
}

TEST(Listeners, AThrowingListenerLeavesTheListUsable) {
    auto stage = std::make_shared<Stage>();
    int calls = 0;
    ListenerId thrower = 0;
    thrower = stage->addEventListener(EventType::KeyDown, [&](Event&) {
        stage->removeEventListener(thrower);  // removed during the dispatch that then fails
        throw std::runtime_error("fault in a handler");
    });
    stage->addEventListener(EventType::KeyDown, [&](Event&) { ++calls; });
    // The exception ends this dispatch before the second listener's turn, so the single call
    // counted below comes from the next key press.
    EXPECT_THROW(stage->keyDown(32), std::runtime_error);
    stage->keyDown(32);  // the thrower is gone; the other listener runs
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stage->removeEventListener(thrower));
}

TEST(StageEvents, KeysAreHeldFromDownToUpAndDeactivationLetsGoOfAll) {
    Stage stage;
    EXPECT_FALSE(stage.keyHeld(38));
    stage.keyDown(38);
    stage.keyDown(38);  // a repeat
    stage.keyDown(32);
    EXPECT_TRUE(stage.keyHeld(38));
    EXPECT_TRUE(stage.keyHeld(32));
    // One key-up ends the hold in spite of the repeated key-down: being held is a state, not a
    // count.
    stage.keyUp(38);
    EXPECT_FALSE(stage.keyHeld(38));
    EXPECT_TRUE(stage.keyHeld(32));
    stage.deactivate();  // no key-up reaches an application in the background
    EXPECT_FALSE(stage.keyHeld(32));
    // Codes below zero or from kKeyCodeLimit upwards are accepted without effect; the limit itself
    // is already out of range.
    for (const int odd : {-1, Stage::kKeyCodeLimit, 100000}) {
        stage.keyDown(odd);
        EXPECT_FALSE(stage.keyHeld(odd)) << odd;
    }
}

TEST(PointerEvents, AFingerMarksEveryEventItMakesAsTouch) {
    Scene s;
    std::vector<std::string> seen;
    for (EventType type : {EventType::PointerOver, EventType::PointerOut, EventType::PointerDown, EventType::PointerUp})
        s.button->addEventListener(type, [&seen, type](Event& e) {
            seen.push_back(std::to_string(static_cast<int>(type)) + (e.touch ? "t" : "m"));
        });
    // A finger has no hover before it lands, so the press itself must bring the over event first.
    s.stage->pointerDown({20, 20}, true);  // over, then down
    s.stage->pointerUp({20, 20}, true);
    s.stage->pointerDown({300, 300}, true);  // elsewhere: out
    s.stage->pointerMove({20, 20});          // a mouse: over
    const auto tag = [](EventType t, const char* kind) { return std::to_string(static_cast<int>(t)) + kind; };
    EXPECT_EQ(seen, (std::vector<std::string>{tag(EventType::PointerOver, "t"), tag(EventType::PointerDown, "t"),
                                              tag(EventType::PointerUp, "t"), tag(EventType::PointerOut, "t"),
                                              tag(EventType::PointerOver, "m")}));
}

TEST(ListenerGroup, TakesItsListenersOffTogetherAndSkipsObjectsThatWent) {
    Scene s;
    int presses = 0;
    {
        ListenerGroup group;
        group.add(s.button, EventType::PointerDown, [&](Event&) { ++presses; });
        group.add(nullptr, EventType::PointerDown, [&](Event&) { ++presses; });  // art without the child
        auto gone = std::make_shared<DisplayObject>();
        group.add(gone, EventType::PointerDown, [&](Event&) {});
        gone.reset();
        // The button and the object that has since gone are counted; the null one was never taken
        // in.
        EXPECT_EQ(group.size(), 2u);
        s.stage->pointerDown({20, 20});
        EXPECT_EQ(presses, 1);
        // The listeners move along with the group, so clearing the new one takes the button's
        // listener off.
        ListenerGroup moved = std::move(group);
        moved.clear();
        moved.clear();  // twice is harmless
        s.stage->pointerDown({20, 20});
        EXPECT_EQ(presses, 1);
        // A cleared group can be filled again; this listener is there for the destructor to
        // remove.
        moved.add(s.button, EventType::PointerDown, [&](Event&) { ++presses; });
    }  // the group's end takes the last one off
    s.stage->pointerDown({20, 20});
    EXPECT_EQ(presses, 1);
}

TEST(PressHold, PressesReachOnlyTheStageForTheFramesHeldAndUntilTheHeldPressIsLetGo) {
    // Held for two frames with no press down: both halves of a click go to the stage alone.
    {
        Scene s;
        s.record(*s.button, EventType::PointerDown, "button");
        s.record(*s.button, EventType::PointerUp, "button-up");
        s.record(*s.stage, EventType::PointerDown, "stage");
        // Each tick uses up one held frame. The click before the first tick and the press after it
        // are both withheld, and the second tick ends the hold.
        s.stage->holdPresses(2);
        EXPECT_TRUE(s.stage->pressesHeld());
        s.stage->pointerDown({20, 20});
        s.stage->pointerUp({20, 20});
        s.stage->tick();
        s.stage->pointerDown({20, 20});
        // While presses are held the target is the stage itself, not just the listener that hears
        // them; afterwards the button is the target again.
        EXPECT_EQ(s.log, (std::vector<std::string>{"stage:stage>stage", "stage:stage>stage"}));
        s.stage->pointerUp({20, 20});
        s.stage->tick();
        EXPECT_FALSE(s.stage->pressesHeld());
        s.log.clear();
        s.stage->pointerDown({20, 20});
        EXPECT_EQ(s.log, (std::vector<std::string>{"button:button>button", "stage:button>stage"}));
    }
    // Held while a press is down: its release goes to the stage alone, however long it is held.
    {
        Scene s;
        s.record(*s.button, EventType::PointerUp, "button-up");
        s.stage->pointerDown({20, 20});
        s.stage->holdPresses(1);
        // The one held frame is long over, but the press begun before the hold is still down and
        // keeps it going until the pointer-up.
        for (int i = 0; i < 5; ++i) s.stage->tick();
        EXPECT_TRUE(s.stage->pressesHeld());
        s.stage->pointerUp({20, 20});
        EXPECT_TRUE(s.log.empty());
        EXPECT_FALSE(s.stage->pressesHeld());
        // A full click after the release reaches the button again, so the hold leaves nothing
        // behind.
        s.stage->pointerDown({20, 20});
        s.stage->pointerUp({20, 20});
        EXPECT_EQ(s.log, (std::vector<std::string>{"button-up:button>button"}));
    }
}
