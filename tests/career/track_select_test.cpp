// The track-selection screen: the entry and when it takes input, the locks, the information box,
// hover lift and tint, the refusal of a track too dear, touch taps, and the side buttons.

#include <gtest/gtest.h>

#include "support/track_select_fixture.h"
#include "tracks/track_table.h"

using game::kTrackButtons;
using test::SelectFixture;

// Building is checked apart from entering: no frame is stepped here, so every position below is
// where a piece waits before its entry motion.
TEST(TrackSelect, BuildsWaitingWithItsPiecesOffTheirPlaces) {
    SelectFixture f;
    f.g().buildTrackSelect();
    EXPECT_EQ(f.g().currentScreen, game::Screen::ChooseTrack);
    EXPECT_EQ(f.stage().quality(), platform::RenderQuality::High);
    for (const char* hidden : {"dimmer", "rivalsPanel", "betPanel", "upgradePanel", "unlockPanel", "notEnoughMoney",
                               "hidden1", "hidden2"})
        EXPECT_FALSE(f.at(hidden)->visible()) << hidden;
    // The dimmer is hidden but already at full alpha. The unlock panel lowers it to 0.5 and puts
    // it back to 1 on closing, while the bet panel shows it at 1, so a value left behind would
    // change the next panel's look.
    EXPECT_DOUBLE_EQ(f.at("dimmer")->alpha(), 1);
    // The amount is written in two fields, and both have to change together whenever the money
    // does.
    EXPECT_EQ(f.text("moneyBox/txt"), "200");
    EXPECT_EQ(f.text("moneyBox/txt2"), "200");
    // These are starting places. The entry later brings the bottom bar up from y 568 to 248 and
    // the top bar across from x -528 to 56.
    EXPECT_DOUBLE_EQ(f.at("bottomBar")->x(), 640);
    EXPECT_DOUBLE_EQ(f.at("bottomBar")->y(), 568);
    EXPECT_DOUBLE_EQ(f.at("topBar")->x(), -528);
    EXPECT_DOUBLE_EQ(f.at("mapBase")->y(), -282);
    // Slots count from 1 and the table from 0, so slot 11 is kTrackButtons[10]. The same shift
    // applies to the arrays of unlocked tracks and best places.
    for (int slot = 1; slot <= 15; ++slot) EXPECT_DOUBLE_EQ(f.button(slot)->y(), kTrackButtons[slot - 1].startY);
    EXPECT_DOUBLE_EQ(f.at("deniz2")->alpha(), 0);
    EXPECT_DOUBLE_EQ(f.at("deniz2")->colorEffect().brightness, 3);
    EXPECT_DOUBLE_EQ(f.at("deniz3")->y(), 382);
    // The test service has a page of more games.
    EXPECT_TRUE(f.at("moreGames_btn")->visible());
}

TEST(TrackSelect, FirstStartShowsLocksOnAllButTheTwoFreeTracks) {
    SelectFixture f;
    f.enter();
    // The two open tracks sit in slots 11 and 13, yet the information box numbers them 1 and 2. A
    // slot is a button's place in the table, not the track number the player reads.
    for (int slot = 1; slot <= 15; ++slot)
        EXPECT_EQ(f.at(std::string(kTrackButtons[slot - 1].name) + "/lock_mc")->visible(), slot != 11 && slot != 13) << slot;
}

TEST(TrackSelect, TakesInputOnlyAfterTheLastButtonHasLanded) {
    const struct {
        // Picks the long entry or the short one. They differ only in timing here: both must end
        // with the same wiring and the same resting places.
        bool full;
        int framesBefore;  // still inert after these many frames
        int framesAfter;   // wired after these many
    } cases[] = {{true, 80, 82}, {false, 25, 26}};  // 1.7 + 1 s = 81 frames; 0.34 + 0.5 s = 25.2 frames
    for (const auto& c : cases) {
        SelectFixture f;
        // The second argument keeps the fixture from running the entry to its end, which the other
        // tests rely on before they click. Here the frames are stepped by hand to catch the screen
        // on both sides of the moment it is wired.
        f.enter(c.full, false);
        f.step(c.framesBefore);
        EXPECT_FALSE(f.screen().wired) << c.full;
        // Hover and press on a raceable track do nothing yet.
        const platform::Rect r = f.hitArea(11)->bounds(nullptr);
        // The middle of the hit area of slot 11, an open track. On a wired screen a click there
        // opens the bet panel, so no reaction can only mean that input is not taken yet.
        const platform::Point p{r.x + r.width / 2, r.y + r.height / 2};
        f.stage().pointerMove(p);
        f.stage().pointerDown(p);
        f.stage().pointerUp(p);
        EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
        EXPECT_EQ(f.played("ClickSound"), 0);
        EXPECT_EQ(f.text("trackInfo/trackNo"), "--");
        // Steps just the remainder: 82 - 80 = 2 frames for the long entry and 26 - 25 = 1 for the
        // short one.
        f.step(c.framesAfter - c.framesBefore);
        EXPECT_TRUE(f.screen().wired) << c.full;
        for (int slot = 1; slot <= 15; ++slot) {
            // The comparison allows no more than rounding in the last digits, so a tween has to
            // finish on its target and not merely near it.
            EXPECT_DOUBLE_EQ(f.button(slot)->x(), kTrackButtons[slot - 1].restX);
            EXPECT_DOUBLE_EQ(f.button(slot)->y(), kTrackButtons[slot - 1].restY);
        }
        EXPECT_DOUBLE_EQ(f.at("bottomBar")->y(), 248);
        EXPECT_DOUBLE_EQ(f.at("topBar")->x(), 56);
        EXPECT_DOUBLE_EQ(f.at("deniz1")->x(), -18);
        EXPECT_DOUBLE_EQ(f.at("deniz1")->y(), -26);
        EXPECT_DOUBLE_EQ(f.at("deniz1")->alpha(), 1);
        EXPECT_DOUBLE_EQ(f.at("deniz1")->colorEffect().brightness, 1);
    }
}

// Each row sets one slot's lock and best place, then reads the whole box. The check mark depends
// on two separate things: it is visible when the track is unlocked, and its frame tells whether a
// place has been recorded. Slot 6 shows both at once, since it is locked with a 10th place and so
// has a hidden mark that still stands on frame 5.
TEST(TrackSelect, InformationBoxByTrackState) {
    const struct {
        int slot;
        bool unlocked;
        // The best finishing place, where 99 stands for no result yet and is shown as "---". Other
        // values get their ordinal ending, as in 1st, 2nd, 3rd and 7th.
        int best;
        const char *trackNo, *price, *first, *bestText;
        bool check;
        int checkFrame;
        // Horizontal places of the dollar signs, which move left to make room for longer amounts.
        // Beside 500 and 800 they stand at 23 and 26; beside 1,000 and 1,800 they stand ten
        // further left, at 13 and 16.
        double dollarUnlock, dollar1;
    } cases[] = {
        {1, false, 99, "6", "500", "800", "---", false, 1, 23, 26},
        {1, true, 99, "6", "500", "800", "---", true, 1, 23, 26},
        {11, true, 1, "1", "0", "600", "1st", true, 5, 23, 26},
        {13, true, 2, "2", "0", "600", "2nd", true, 5, 23, 26},
        {2, true, 3, "7", "1,000", "1,800", "3rd", true, 5, 13, 16},
        {15, true, 7, "9", "1,000", "1,800", "7th", true, 5, 13, 16},
        {6, false, 10, "14", "2,000", "5,000", "10th", false, 5, 13, 16},
    };
    for (const auto& c : cases) {
        SelectFixture f;
        // The state is set before the screen is entered, so the locks and the box are both drawn
        // from it.
        f.g().progress.unlockedTracks[c.slot - 1] = c.unlocked;
        f.g().career.track_userPositions[c.slot - 1] = c.best;
        f.enter();
        ASSERT_TRUE(f.hover(f.hitArea(c.slot))) << c.slot;
        EXPECT_EQ(f.text("trackInfo/trackNo"), c.trackNo) << c.slot;
        EXPECT_EQ(f.text("trackInfo/unlockPrice"), c.price);
        EXPECT_EQ(f.text("trackInfo/first"), c.first);
        EXPECT_EQ(f.text("trackInfo/best"), c.bestText);
        EXPECT_EQ(f.at("trackInfo/unlocked")->visible(), c.unlocked);
        // Frames belong to clips and not to display objects in general, so the cast comes first,
        // and the test stops here if the mark is of another kind.
        auto check = std::dynamic_pointer_cast<platform::Clip>(f.at("trackInfo/checkMark"));
        ASSERT_TRUE(check);
        EXPECT_EQ(check->visible(), c.check) << c.slot;
        EXPECT_EQ(check->currentFrame(), c.checkFrame) << c.slot;
        EXPECT_DOUBLE_EQ(f.at("trackInfo/dollar_unlock")->x(), c.dollarUnlock) << c.slot;
        EXPECT_DOUBLE_EQ(f.at("trackInfo/dollar_1")->x(), c.dollar1) << c.slot;
        EXPECT_TRUE(f.at("trackInfo/dollar_3")->visible());
        // Leaving the button clears the box.
        f.moveAway();
        EXPECT_EQ(f.text("trackInfo/trackNo"), "--");
        // The texts fall back to dashes, and the mark and dollar signs are hidden too, or a sign
        // would be left standing beside an empty amount.
        for (const char* name : {"unlockPrice", "first", "second", "third", "best", "bestTime", "bestScore"})
            EXPECT_EQ(f.text(std::string("trackInfo/") + name), "---");
        EXPECT_FALSE(f.at("trackInfo/checkMark")->visible());
        EXPECT_FALSE(f.at("trackInfo/dollar_2")->visible());
    }
}

TEST(TrackSelect, InformationBoxShowsTheBestTimeAndScoreBesideTheBestPlace) {
    const struct {
        // Time is in seconds and shown as minutes and two-digit seconds: 74 is 60 + 14, so "1:14",
        // and 125 gives "2:05" with its zero kept. The score is printed without the thousands
        // comma that money gets, so 18040 stays "18040". Without a result, kNoTime and a score of
        // 0 both show dashes.
        int slot, place;
        long time, score;
        const char *placeText, *timeText, *scoreText;
    } cases[] = {{11, 99, game::kNoTime, 0, "---", "---", "---"},
                 {11, 2, 74, 5230, "2nd", "1:14", "5230"},
                 {13, 1, 125, 18040, "1st", "2:05", "18040"}};
    for (const auto& c : cases) {
        SelectFixture f;
        f.g().career.track_userPositions[c.slot - 1] = c.place;
        f.g().career.track_userTimes[c.slot - 1] = c.time;
        f.g().career.track_userScores[c.slot - 1] = c.score;
        f.enter();
        ASSERT_TRUE(f.hover(f.hitArea(c.slot))) << c.slot;
        EXPECT_EQ(f.text("trackInfo/best"), c.placeText);
        EXPECT_EQ(f.text("trackInfo/bestTime"), c.timeText);
        EXPECT_EQ(f.text("trackInfo/bestScore"), c.scoreText);
        // Beside the place, inside the box.
        const platform::Rect box = f.at("trackInfo")->bounds(nullptr);
        for (const char* name : {"trackInfo/bestTime", "trackInfo/bestScore"}) {
            // Both rectangles are taken with the same null argument, which puts them in one
            // coordinate space and makes their edges comparable.
            const platform::Rect r = f.at(name)->bounds(nullptr);
            EXPECT_GE(r.x, box.x) << name;
            EXPECT_LE(r.x + r.width, box.x + box.width) << name;
            EXPECT_LE(r.y + r.height, box.y + box.height) << name;
        }
    }
}

TEST(TrackSelect, HoverLiftsByTwentyAndLeavingPutsTheButtonBackExactly) {
    SelectFixture f;
    f.enter();
    const auto button = f.button(11);
    // The resting height comes from the table and not from the button, so a button that had
    // already drifted could not pass as being at rest.
    const double rest = kTrackButtons[10].restY;
    ASSERT_TRUE(f.hover(f.hitArea(11)));
    // Forty frames are longer than the lift lasts, so what follows is the settled state and not a
    // point on the way.
    f.step(40);
    EXPECT_DOUBLE_EQ(button->y(), rest - 20);
    EXPECT_EQ(button->colorEffect().tint, platform::Rgb::fromHex(0x33FFCC));
    EXPECT_DOUBLE_EQ(button->colorEffect().tintAmount, 0.3);
    f.moveAway();
    f.step(40);
    EXPECT_DOUBLE_EQ(button->y(), rest);
    EXPECT_DOUBLE_EQ(button->colorEffect().tintAmount, 0);
    // In and out in the middle of each other's motion: the last tween takes over and lands.
    for (int frames : {3, 1, 7, 2}) {
        ASSERT_TRUE(f.hover(f.hitArea(11)));
        // Each motion is cut off after a few frames and the opposite one begins from wherever the
        // button is. A lift of twenty measured from the current height, and not from the resting
        // one, would add up over these four rounds.
        f.step(frames);
        f.moveAway();
        f.step(frames);
    }
    f.step(40);
    EXPECT_DOUBLE_EQ(button->y(), rest);
    EXPECT_DOUBLE_EQ(button->x(), kTrackButtons[10].restX);
}

// The greenish tint means the track is open or can be paid for, and red means it is neither. The
// prices are met exactly: slot 1 at 500 changes colour between 499 and 500, slot 10 between 1999
// and 2000, and slot 13 is open, so 200 is enough to show it green.
TEST(TrackSelect, TintTellsWhatCanBeRacedOrBought) {
    const struct {
        int money;
        int slot;
        std::uint32_t tint;
    } cases[] = {{200, 1, 0xFF0000}, {499, 1, 0xFF0000}, {500, 1, 0x33FFCC}, {200, 13, 0x33FFCC}, {1999, 10, 0xFF0000}, {2000, 10, 0x33FFCC}};
    for (const auto& c : cases) {
        SelectFixture f;
        f.g().progress.moneyTotal = c.money;
        f.enter();
        ASSERT_TRUE(f.hover(f.hitArea(c.slot)));
        f.step(40);
        EXPECT_EQ(f.button(c.slot)->colorEffect().tint, platform::Rgb::fromHex(c.tint)) << c.money << " " << c.slot;
    }
}

TEST(TrackSelect, ATrackTooDearIsRefusedWithTheMessage) {
    SelectFixture f;
    f.g().progress.moneyTotal = 499;
    f.enter();
    // Kept for comparison, because a refused press must leave the chosen track as it was. Were it
    // changed, later code reading currentTrack would act on a track the player does not own.
    const int track = f.g().track.currentTrack;
    ASSERT_TRUE(f.hover(f.hitArea(1)));
    ASSERT_TRUE(f.click(f.hitArea(1)));
    EXPECT_EQ(f.played("DenySound"), 1);
    EXPECT_EQ(f.g().track.currentTrack, track);
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
    const auto message = f.at("notEnoughMoney");
    EXPECT_TRUE(message->visible());
    // The message starts at 31 and slides 30 to the right, reaching 61 within the twenty frames
    // stepped below.
    EXPECT_DOUBLE_EQ(message->x(), 31);
    f.step(20);
    EXPECT_DOUBLE_EQ(message->x(), 61);
    // A second refusal starts the slide again; leaving the button hides the message.
    ASSERT_TRUE(f.click(f.hitArea(1)));
    EXPECT_DOUBLE_EQ(message->x(), 31);
    f.moveAway();
    EXPECT_FALSE(message->visible());
}

TEST(TrackSelect, ATouchShowsTheInformationFirstAndTheSecondTapPresses) {
    SelectFixture f;
    f.enter();
    // The last argument marks the click as a touch. A finger cannot hover, so the first tap has to
    // do what hovering does for a mouse.
    ASSERT_TRUE(f.click(f.hitArea(11), true));
    EXPECT_EQ(f.text("trackInfo/trackNo"), "1");
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
    f.step(40);
    // The button stays lifted after the finger has gone, because the lift here marks the track
    // whose information is shown.
    EXPECT_DOUBLE_EQ(f.button(11)->y(), kTrackButtons[10].restY - 20);
    // A tap on another button moves the information there and puts the first one back.
    ASSERT_TRUE(f.click(f.hitArea(13), true));
    EXPECT_EQ(f.text("trackInfo/trackNo"), "2");
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
    f.step(40);
    EXPECT_DOUBLE_EQ(f.button(11)->y(), kTrackButtons[10].restY);
    ASSERT_TRUE(f.click(f.hitArea(13), true));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::Bet);
    // currentTrack holds the slot, 13, although the box calls this track 2.
    EXPECT_EQ(f.g().track.currentTrack, 13);
    EXPECT_EQ(f.screen().footerHint(), "choose");  // the panel over the map: no track chosen by a tap
}

// After a touch screen's first tap on a track the bottom bar says what a second tap does; a mouse,
// which shows the information by hovering, leaves the bar's words alone.
TEST(TrackSelect, AfterAFirstTapTheBottomBarSaysWhatTheNextTapDoes) {
    const struct {
        int slot;
        int money;
        const char* hint;  // after the first tap
        game::TrackSelectPanel second;
    } cases[] = {
        {11, 200, "race", game::TrackSelectPanel::Bet},       // open: a second tap opens it
        {1, 5000, "buy", game::TrackSelectPanel::Unlock},     // locked, affordable
        {1, 200, "locked", game::TrackSelectPanel::None},     // locked, too dear: refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        SelectFixture f;
        f.g().progress.moneyTotal = c.money;
        f.enter();
        EXPECT_EQ(f.screen().footerHint(), "choose");
        // Hovering fills the box just as a tap does but must leave the hint alone, since a mouse
        // needs one press and not two.
        ASSERT_TRUE(f.hover(f.hitArea(c.slot)));  // the mouse
        EXPECT_EQ(f.screen().footerHint(), "choose");
        f.moveAway();
        ASSERT_TRUE(f.click(f.hitArea(c.slot), true));
        EXPECT_EQ(f.screen().footerHint(), c.hint);
        // The slot whose information a tap has brought up. A second tap counts as a press only
        // while it falls on this same slot.
        EXPECT_EQ(f.screen().touchShownSlot, c.slot);
        // A tap on the sea lets the choice go, and the bar asks for a track again.
        f.stage().pointerDown({636, 300}, true);
        f.stage().pointerUp({636, 300}, true);
        EXPECT_EQ(f.screen().footerHint(), "choose");
        EXPECT_EQ(f.text("trackInfo/trackNo"), "--");
        // The tap on the sea has forgotten the slot, so two more taps are needed: one to show the
        // track again and one to press it.
        ASSERT_TRUE(f.click(f.hitArea(c.slot), true));
        ASSERT_TRUE(f.click(f.hitArea(c.slot), true));
        EXPECT_EQ(f.screen().panel, c.second);
        // A refusal opens no panel and leaves the track selected, so the hint stays "locked". When
        // a panel opens, the selection is dropped and the hint is "choose" again.
        EXPECT_EQ(f.screen().footerHint(), c.second == game::TrackSelectPanel::None ? c.hint : "choose");
    }
}

TEST(TrackSelect, AMousePressOpensTheBetPanelAtOnce) {
    SelectFixture f;
    f.enter();
    ASSERT_TRUE(f.click(f.hitArea(11)));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::Bet);
    EXPECT_EQ(f.g().track.currentTrack, 11);
}

TEST(TrackSelect, SideButtons) {
    SelectFixture f;
    f.enter();
    ASSERT_TRUE(f.click("rivals_btn"));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::Rivals);
    // The list has no close button of its own; a press on the panel itself closes it.
    ASSERT_TRUE(f.click("rivalsPanel"));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
    ASSERT_TRUE(f.click("upgrades_btn"));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::Upgrades);
    ASSERT_TRUE(f.click("upgradePanel/back_btn"));
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
    // The log is emptied first so that the comparison below sees the calls of this one click.
    f.ads.calls.clear();
    ASSERT_TRUE(f.click("moreGames_btn"));
    EXPECT_EQ(f.ads.calls, std::vector<std::string>{"moreGames"});
    // A release that ends a press begun elsewhere does nothing.
    const auto p = f.pointOn(f.at("upgrades_btn"));
    ASSERT_TRUE(p);
    f.moveAway();
    // The press lands away from the buttons and the release on the upgrades button. A button acts
    // when both halves of the click are its own.
    f.stage().pointerDown({636, 476});
    f.stage().pointerUp(*p);
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
}

TEST(TrackSelect, MoreGamesButtonOnlyWhereTheServiceHasThem) {
    SelectFixture f;
    // Set before the screen is entered, since the button already has its visibility when the
    // screen is built.
    f.ads.moreGamesOffered = false;
    f.enter();
    EXPECT_FALSE(f.at("moreGames_btn")->visible());
}

TEST(TrackSelect, UnwiringTwiceIsHarmlessAndLeavesNothingLive) {
    SelectFixture f;
    f.enter();
    f.g().unwireTrackSelect();
    f.g().unwireTrackSelect();
    EXPECT_FALSE(f.screen().wired);
    // An empty handler list shows that the listeners were let go, and not merely that the wired
    // flag was cleared.
    EXPECT_TRUE(f.screen().screenHandlers.empty());
    const platform::Rect r = f.hitArea(11)->bounds(nullptr);
    f.stage().pointerDown({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None);
}
