// The panels between choosing a track and racing it: the unlock panel, the bet panel with its
// stake checks, the rivals list; and a bet from the panel through a race to its settlement.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "support/track_select_fixture.h"
#include "tracks/track_table.h"

using game::TrackSelectPanel;
using test::SelectFixture;

namespace {

// Steps until `done` holds, at most `limit` frames; false when it never did.
template <class Done>
bool stepUntil(SelectFixture& f, Done done, int limit = 600) {
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame and one reached on the final frame still counts. At 30 frames a second
    // the default limit is 20 seconds of play.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        f.step();
    }
    return done();
}

}  // namespace

TEST(UnlockPanel, MoneyEqualToThePriceBuysTheTrackAndSavesIt) {
    SelectFixture f;
    f.g().progress.moneyTotal = 500;  // slot 1 costs "500"
    f.enter();
    // The panel opens because 500 covers a price of 500: the check is for at least the price, not
    // for more than it.
    ASSERT_TRUE(f.click(f.hitArea(1)));
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Unlock);
    EXPECT_EQ(f.g().track.currentTrack, 1);
    EXPECT_EQ(f.text("unlockPanel/trackNo_txt"), "track 6");
    EXPECT_EQ(f.text("unlockPanel/yourMoney_txt"), "$ 500");
    EXPECT_EQ(f.text("unlockPanel/unlockPrice_txt"), "$ 500");
    EXPECT_TRUE(f.at("dimmer")->visible());
    // Half strength for this panel, where the bet panel keeps the dimmer at 1. Closing has to
    // restore 1, which is checked below.
    EXPECT_DOUBLE_EQ(f.at("dimmer")->alpha(), 0.5);
    EXPECT_EQ(f.played("ClickSound"), 1);

    ASSERT_TRUE(f.click("unlockPanel/yes_btn"));
    EXPECT_EQ(f.played("ConfirmSound"), 1);
    EXPECT_EQ(f.g().progress.moneyTotal, 0);
    EXPECT_TRUE(f.g().progress.unlockedTracks[0]);
    // desert1_btn is the button of slot 1. Its lock and both money fields are refreshed at once,
    // without building the screen again.
    EXPECT_FALSE(f.at("desert1_btn/lock_mc")->visible());
    EXPECT_EQ(f.text("moneyBox/txt"), "0");
    EXPECT_EQ(f.text("moneyBox/txt2"), "0");
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::None);
    EXPECT_FALSE(f.at("unlockPanel")->visible());
    EXPECT_FALSE(f.at("dimmer")->visible());
    EXPECT_DOUBLE_EQ(f.at("dimmer")->alpha(), 1);
    // No race starts: the player stays on the screen and presses the track again to race it.
    EXPECT_FALSE(f.g().firstRaceHelpPanel);
    EXPECT_TRUE(f.screen().wired);
    // The same press that offered the purchase now leads to the bet panel, because the slot is
    // unlocked.
    ASSERT_TRUE(f.click(f.hitArea(1)));
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::Bet);

    // The game is started again here, so the two values below have to come from the save and not
    // from memory.
    f.start();  // saved at once
    EXPECT_TRUE(f.g().progress.unlockedTracks[0]);
    EXPECT_EQ(f.g().progress.moneyTotal, 0);
}

TEST(UnlockPanel, NoAndCloseChangeNothing) {
    for (const char* button : {"unlockPanel/no_btn", "unlockPanel/close_btn"}) {
        SelectFixture f;
        // Slot 15 costs 1,000, so 2000 is plenty. The track stays locked because of the answer and
        // not for want of money.
        f.g().progress.moneyTotal = 2000;
        f.enter();
        ASSERT_TRUE(f.click(f.hitArea(15)));
        ASSERT_EQ(f.screen().panel, TrackSelectPanel::Unlock);
        ASSERT_TRUE(f.click(button));
        EXPECT_EQ(f.screen().panel, TrackSelectPanel::None) << button;
        EXPECT_EQ(f.g().progress.moneyTotal, 2000);
        EXPECT_FALSE(f.g().progress.unlockedTracks[14]);
        // The panel's listeners have to go with it, or they would pile up each time it is opened.
        EXPECT_TRUE(f.screen().unlockHandlers.empty());
        // The screen behind is live again.
        ASSERT_TRUE(f.click(f.hitArea(11)));
        EXPECT_EQ(f.screen().panel, TrackSelectPanel::Bet);
    }
}

TEST(UnlockPanel, ConfirmChecksTheMoneyAgainSoItNeverGoesBelowZero) {
    SelectFixture f;
    f.g().progress.moneyTotal = 1000;
    f.enter();
    ASSERT_TRUE(f.click(f.hitArea(2)));  // "1000"
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Unlock);
    // The money drops by one while the panel is open, after the check that let it open. Without a
    // second check on yes, 999 - 1000 would leave the player at -1.
    f.g().progress.moneyTotal = 999;
    ASSERT_TRUE(f.click("unlockPanel/yes_btn"));
    EXPECT_EQ(f.g().progress.moneyTotal, 999);
    EXPECT_FALSE(f.g().progress.unlockedTracks[1]);
    EXPECT_EQ(f.played("DenySound"), 1);
    // The refusal closes this panel, unlike a refused stake, which leaves the bet panel open for
    // another choice.
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::None);
}

TEST(UnlockPanel, ThePanelKeepsTheScreenBehindItStill) {
    SelectFixture f;
    f.g().progress.moneyTotal = 2000;
    f.enter();
    // The point is looked up before the panel opens, while slot 5 is still uncovered and can be
    // hit.
    const auto p = f.pointOn(f.hitArea(5));  // a button left of the panel
    ASSERT_TRUE(p);
    ASSERT_TRUE(f.click(f.hitArea(15)));
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Unlock);
    // Makes sure the point lies outside the panel, so it cannot be the panel's own area that stops
    // the press.
    ASSERT_FALSE(f.at("unlockPanel")->bounds(nullptr).contains(*p));
    f.stage().pointerDown(*p);
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::Unlock);
    // Had the press gone through to slot 5, the chosen track would have changed and yes would then
    // buy the wrong one.
    EXPECT_EQ(f.g().track.currentTrack, 15);
}

TEST(BetPanel, ARivalsTrackOffersTheBetAndMarksTheRivalMet) {
    SelectFixture f;
    f.g().progress.unlockedTracks[0] = true;  // slot 1: "bruise lee", stake "200"
    f.enter();
    ASSERT_TRUE(f.click(f.hitArea(1)));
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Bet);
    EXPECT_EQ(f.text("betPanel/trackNo"), "6");
    EXPECT_EQ(f.text("betPanel/betAmount"), "$ 200");
    EXPECT_EQ(f.text("betPanel/challengerName"), "bruise lee");
    EXPECT_TRUE(f.at("betPanel/ch_bruiseLee")->visible());
    // Only one portrait may show at a time, so the other nine and the empty one are each checked
    // to be hidden.
    for (const char* other : {"ch_bowel", "ch_dean", "ch_edPuke", "ch_frodo", "ch_girl", "ch_morgue", "ch_pimple",
                              "ch_ponzi", "ch_tracy", "ch_none"})
        EXPECT_FALSE(f.at(std::string("betPanel/") + other)->visible()) << other;
    EXPECT_FALSE(f.at("betPanel/notEnoughMoney")->visible());
    EXPECT_TRUE(f.at("dimmer")->visible());
    EXPECT_DOUBLE_EQ(f.at("dimmer")->alpha(), 1);
    // The rival counts as met as soon as the panel opens, before any choice is made, so going back
    // does not undo it.
    EXPECT_TRUE(f.g().progress.unlockedRivals[0]);

    // Back leaves the rival met, saved at once; the rivals list shows the check on frame 1.
    ASSERT_TRUE(f.click("betPanel/back_btn"));
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::None);
    EXPECT_FALSE(f.at("betPanel")->visible());
    EXPECT_FALSE(f.at("dimmer")->visible());
    f.start();
    EXPECT_TRUE(f.g().progress.unlockedRivals[0]);
    // After a restart the selection screen has to be entered again before its buttons can be
    // clicked.
    f.enter();
    ASSERT_TRUE(f.click("rivals_btn"));
    EXPECT_FALSE(f.at("rivalsPanel/locked1")->visible());
    auto check = std::dynamic_pointer_cast<platform::Clip>(f.at("rivalsPanel/check1"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->visible());
    // Frame 1 marks a rival who has been met, and frame 5 one who has been beaten. A rival not met
    // yet has the lock and no check.
    EXPECT_EQ(check->currentFrame(), 1);
    EXPECT_TRUE(f.at("rivalsPanel/locked2")->visible());
    EXPECT_FALSE(f.at("rivalsPanel/check2")->visible());
}

TEST(BetPanel, RivalsListShowsBeatenRivalsOnFrameFiveAndAnyPressClosesIt) {
    SelectFixture f;
    // Rivals are counted from 0 in the arrays and from 1 in the names on the panel, so index 9 is
    // check10 and locked10.
    f.g().progress.unlockedRivals[9] = true;
    f.g().progress.beatenRivals[9] = true;
    f.enter();
    ASSERT_TRUE(f.click("rivals_btn"));
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Rivals);
    EXPECT_TRUE(f.at("dimmer")->visible());
    auto check = std::dynamic_pointer_cast<platform::Clip>(f.at("rivalsPanel/check10"));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->visible());
    EXPECT_EQ(check->currentFrame(), 5);
    EXPECT_FALSE(f.at("rivalsPanel/locked10")->visible());
    // The track buttons behind do not react while the list is up.
    const auto p = f.pointOn(f.at("dimmer"));
    ASSERT_TRUE(p);
    // The press alone closes the list; no release is sent.
    f.stage().pointerDown(*p);
    EXPECT_EQ(f.screen().panel, TrackSelectPanel::None);
    EXPECT_FALSE(f.at("rivalsPanel")->visible());
    EXPECT_FALSE(f.at("dimmer")->visible());
    EXPECT_TRUE(f.screen().rivalsHandlers.empty());
}

// The stake on slot 1 is 200 and doubling makes it 400, and each choice is tried at its exact
// amount and one below: 200 and 199 for the single stake, 400 and 399 for the double. Passing
// needs no money at all, so it works at 0.
TEST(BetPanel, StakesAreCheckedAgainstTheMoney) {
    const struct {
        int money;
        const char* choice;
        bool accepted;
        int betAmount;
    } cases[] = {
        {200, "betPanel/accept_btn", true, 200},   // money equal to the stake
        {199, "betPanel/accept_btn", false, 0},
        {200, "betPanel/double_btn", false, 0},    // only the single stake fits
        {399, "betPanel/double_btn", false, 0},
        {400, "betPanel/double_btn", true, 400},
        {0, "betPanel/pass_btn", true, 0},
    };
    for (const auto& c : cases) {
        SelectFixture f;
        f.g().progress.unlockedTracks[0] = true;
        f.g().progress.moneyTotal = c.money;
        f.g().bet.betAmount = 77;  // whatever a choice leaves, no earlier bet survives it
        f.enter();
        ASSERT_TRUE(f.click(f.hitArea(1)));
        ASSERT_TRUE(f.click(c.choice)) << c.choice;
        // The money is settled after the race, so placing a bet changes nothing here, whether it
        // is accepted or refused.
        EXPECT_EQ(f.g().progress.moneyTotal, c.money) << "no money moves when a bet is placed";
        const auto message = f.at("betPanel/notEnoughMoney");
        if (c.accepted) {
            EXPECT_EQ(f.g().bet.betAmount, c.betAmount) << c.money << " " << c.choice;
            // Passing leaves the rival's name empty as well as the amount at 0, so the race that
            // follows has nobody to bet against.
            EXPECT_EQ(f.g().bet.betRival, c.betAmount ? "bruise lee" : "");
            EXPECT_EQ(f.screen().panel, TrackSelectPanel::None);
            EXPECT_TRUE(f.g().firstRaceHelpPanel) << "the race is loaded";
            // The screen lets go of its input once the race is being loaded, so another click
            // cannot choose a second time.
            EXPECT_FALSE(f.screen().wired);
        } else {
            EXPECT_EQ(f.played("DenySound"), 1) << c.money << " " << c.choice;
            EXPECT_EQ(f.screen().panel, TrackSelectPanel::Bet);
            EXPECT_TRUE(message->visible());
            // The message starts at 172 and slides 30 to the right, to 202.
            EXPECT_DOUBLE_EQ(message->x(), 172);
            f.step(20);
            EXPECT_DOUBLE_EQ(message->x(), 202);
            // The single stake is still there when only it fits.
            if (c.money >= 200) {
                ASSERT_TRUE(f.click("betPanel/accept_btn"));
                EXPECT_EQ(f.g().bet.betAmount, 200);
                EXPECT_FALSE(message->visible());
            }
        }
    }
}

TEST(BetPanel, FreeTracksOnlyOfferToGoOn) {
    SelectFixture f;
    // A bet left over from earlier. A free track has no rival, so going on must clear both fields,
    // or the race would be run for a stake nobody agreed to.
    f.g().bet.betRival = "ponzi";
    f.g().bet.betAmount = 400;
    f.enter();
    ASSERT_TRUE(f.click(f.hitArea(13)));
    ASSERT_EQ(f.screen().panel, TrackSelectPanel::Bet);
    EXPECT_TRUE(f.at("betPanel/ch_none")->visible());
    // A free track marks no rival as met. The braces give ten false values, and the brackets
    // around them keep the macro from splitting its argument at the comma.
    EXPECT_EQ(f.g().progress.unlockedRivals, (std::array<bool, 10>{}));
    ASSERT_TRUE(f.click("betPanel/ch_none/proceed_btn"));
    EXPECT_EQ(f.g().bet.betAmount, 0);
    EXPECT_EQ(f.g().bet.betRival, "");
    EXPECT_TRUE(f.g().firstRaceHelpPanel);
    EXPECT_EQ(f.played("ConfirmSound"), 0);
}

TEST(BetPanel, ABetFromThePanelIsSettledAfterTheRaceAndNoneIsLeft) {
    SelectFixture f;
    auto& g = f.g();
    g.progress.unlockedTracks[0] = true;  // slot 1: prizes 800 / 600 / 400, stake 200
    g.progress.moneyTotal = 400;
    f.enter();
    ASSERT_TRUE(f.click(f.hitArea(1)));
    ASSERT_TRUE(f.click("betPanel/double_btn"));
    ASSERT_TRUE(g.firstRaceHelpPanel);
    f.stage().keyDown(32);  // the help's key
    // The race runs through its own start sequence, and waiting on the phase keeps the test free
    // of a fixed frame count.
    ASSERT_TRUE(stepUntil(f, [&] { return g.race.racePhase == game::RacePhase::Race; }));
    EXPECT_FALSE(g.trackSelect) << "the selection screen went at the swap";
    ASSERT_TRUE(g.scene.challenger);
    // Cross the line ahead of the challenger, first.
    g.rider.currentTile = 200;
    g.scene.challenger->currentTile = 100;
    g.race.racePosition = 1;
    g.rider.speed = 0.005;
    g.finishRace();
    // The bet is decided at the moment of finishing, while the money is read once the results are
    // up.
    EXPECT_TRUE(g.bet.betWon);
    ASSERT_TRUE(stepUntil(f, [&] { return g.resultsActive; }));
    // The 400 the player had, the first prize of 800 and the doubled stake of 400 make 1600. The
    // stake was not taken beforehand, so winning adds it once.
    EXPECT_EQ(g.progress.moneyTotal, 400 + 800 + 400);
    EXPECT_TRUE(g.progress.beatenRivals[0]);
    f.stage().keyDown(32);
    // The selection screen was removed when the race came in, so the pointer is tested before
    // wired is read through it.
    ASSERT_TRUE(stepUntil(f, [&] { return g.trackSelect && g.trackSelect->wired; }));
    EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
    // The settled bet is gone by the time a track can be chosen again, so it cannot be paid a
    // second time.
    EXPECT_EQ(g.bet.betRival, "");
    EXPECT_EQ(g.bet.betAmount, 0);
    EXPECT_EQ(f.text("moneyBox/txt"), "1,600");
    ASSERT_TRUE(f.hover(f.hitArea(1)));
    EXPECT_EQ(f.text("trackInfo/best"), "1st");
    // The next race, passed on the panel, has no challenger.
    ASSERT_TRUE(f.click(f.hitArea(1)));
    ASSERT_TRUE(f.click("betPanel/pass_btn"));
    ASSERT_TRUE(stepUntil(f, [&] { return g.race.racePhase == game::RacePhase::Start; }));
    // Without a bet no challenger is put on the track, so code that runs during such a race has to
    // cope with a null one.
    EXPECT_FALSE(g.scene.challenger);
}

// A press that closes a panel is not also a press on what lay beneath it: a double click on the
// closing button (about a tenth of a second apart) presses only the button.
TEST(PanelClose, ADoubleClickOnTheClosingButtonPressesNothingBeneath) {
    const struct {
        const char* what;
        // Opens the panel through the game itself and not by a click. The unlock and bet panels
        // take their track from currentTrack, so that is set before the call.
        std::function<void(SelectFixture&)> open;
        const char* closing;  // the button under the double click, a path on the screen
    } cases[] = {
        {"unlock yes", [](SelectFixture& f) { f.g().progress.moneyTotal = 5000, f.g().track.currentTrack = 1, f.g().openUnlockPanel(); },
         "unlockPanel/yes_btn"},
        {"unlock no", [](SelectFixture& f) { f.g().progress.moneyTotal = 5000, f.g().track.currentTrack = 1, f.g().openUnlockPanel(); },
         "unlockPanel/no_btn"},
        {"bet back", [](SelectFixture& f) { f.g().track.currentTrack = 11, f.g().openBetPanel(); }, "betPanel/back_btn"},
        {"upgrades back", [](SelectFixture& f) { f.g().openUpgradePanel(); }, "upgradePanel/back_btn"},
        {"rivals", [](SelectFixture& f) { f.g().openRivalsList(); }, "rivalsPanel"},
    };
    for (const auto& c : cases) {
        SelectFixture f;
        f.enter();
        c.open(f);
        f.step(20);
        const auto button = f.at(c.closing);
        ASSERT_TRUE(button) << c.what;
        // Found while the panel is still open, and used again for the second click, when something
        // else may lie there.
        const auto at = f.pointOn(button);
        ASSERT_TRUE(at) << c.what;
        f.stage().pointerDown(*at);
        f.stage().pointerUp(*at);
        ASSERT_EQ(f.screen().panel, game::TrackSelectPanel::None) << c.what << ": the first click closes it";
        // With the panel gone, a target other than the stage itself means that something could
        // receive the second click.
        const bool somethingBeneath = f.stage().pointerTarget(*at) != &f.stage();
        // Three frames at 30 a second are the tenth of a second between the two clicks.
        f.step(3);
        f.stage().pointerDown(*at);
        f.stage().pointerUp(*at);
        f.step(2);
        EXPECT_EQ(f.screen().panel, game::TrackSelectPanel::None) << c.what;
        // A press that slipped through might start loading a race and open no panel, so the screen
        // change is checked as well.
        EXPECT_FALSE(f.g().screenChange.running()) << c.what;
        // Shows that the test has something to catch: in this case a track button really is under
        // the pointer. The view compares the text and not the addresses of the two strings.
        if (std::string_view(c.what) == "unlock yes") {
            EXPECT_TRUE(somethingBeneath) << "a track button lies under the yes button";
            EXPECT_TRUE(f.g().progress.unlockedTracks[0]);
        }
        // A moment later the screen takes presses again.
        f.step(15);
        // Twenty frames after the closing click, 3 + 2 + 15, the hold on presses has to be over,
        // or the screen would seem dead.
        EXPECT_FALSE(f.stage().pressesHeld());
    }
}
