// The upgrade shop: four improvements in three steps at 600 / 1200 / 2400, "max" after the third,
// purchases on release, each saved at once and felt in the next race.

#include <gtest/gtest.h>

#include "career/money.h"
#include "support/track_select_fixture.h"

using test::SelectFixture;

namespace {

// One improvement as the panel shows it, so that the same checks can run over all four.
struct Row {
    const char* button;
    // The stem of the pip names: "speed" with 1 to 4 added gives upgradePanel/speed1 to
    // upgradePanel/speed4.
    const char* pips;
    const char* price;
    // Points to the member that holds the price of the next step, which is read with
    // progress.*row.priceField.
    int game::CareerProgress::*priceField;
};

// The order matters, because tests pick rows by index: 0 is speed, 1 acceleration, 2 handling and
// 3 nitro.
constexpr Row kRows[] = {
    {"upgradePanel/upSpeed_btn", "speed", "upgradePanel/speedReqMoney", &game::CareerProgress::money_upSpeed},
    {"upgradePanel/upAcc_btn", "acc", "upgradePanel/accReqMoney", &game::CareerProgress::money_upAcc},
    {"upgradePanel/upHandling_btn", "hand", "upgradePanel/handReqMoney", &game::CareerProgress::money_upHandling},
    {"upgradePanel/upNitro_btn", "nitro", "upgradePanel/nitroReqMoney", &game::CareerProgress::money_upNitro},
};

int pipsShown(SelectFixture& f, const Row& row) {
    int n = 0;
    // Each visible pip adds one. The first is lit before anything is bought, so the count equals
    // the level, from 1 to 4.
    for (int i = 1; i <= 4; ++i) n += f.at("upgradePanel/" + std::string(row.pips) + std::to_string(i))->visible();
    return n;
}

// The screen entered and the shop opened.
void openShop(SelectFixture& f) {
    f.enter();
    // A failed ASSERT leaves this helper and not the test that called it, which then goes on with
    // the failure recorded.
    ASSERT_TRUE(f.click("upgrades_btn"));
    ASSERT_EQ(f.screen().panel, game::TrackSelectPanel::Upgrades);
}

}  // namespace

TEST(UpgradeShop, ThreeStepsAtDoublingPricesThenMax) {
    for (const Row& row : kRows) {
        SelectFixture f;
        f.g().progress.moneyTotal = 5000;
        openShop(f);
        EXPECT_EQ(f.text(row.price), "$ 600");
        EXPECT_EQ(pipsShown(f, row), 1);
        EXPECT_EQ(f.text("upgradePanel/userMoney"), "$ 5,000");
        // What the panel shows after each purchase: the price of the next step and the money left.
        // From 5000 the steps take 600, 1200 and 2400, leaving 4400, 3200 and 800.
        const struct {
            const char* price;
            int money;
        } steps[] = {{"$ 1,200", 4400}, {"$ 2,400", 3200}, {"max", 800}};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f.click(row.button));
            EXPECT_EQ(f.text(row.price), steps[i].price) << row.button << " " << i;
            EXPECT_EQ(pipsShown(f, row), i + 2) << row.button;
            EXPECT_EQ(f.g().progress.moneyTotal, steps[i].money);
            EXPECT_EQ(f.text("upgradePanel/userMoney"), "$ " + game::moneyText(steps[i].money));
            // The money box on the map behind the panel is kept in step with the panel's own
            // figure.
            EXPECT_EQ(f.text("moneyBox/txt"), game::moneyText(steps[i].money));
        }
        // 999 marks an improvement bought to the end and is shown as "max"; it is not a price. The
        // 800 left is less than 999, yet the press below plays no refusal, so the mark has to be
        // looked at before the money.
        EXPECT_EQ(f.g().progress.*row.priceField, 999);
        EXPECT_EQ(f.played("ConfirmSound"), 3);
        // Fully bought: the button looks spent, and further presses do nothing and play nothing.
        const auto button = f.at(row.button);
        ASSERT_TRUE(button) << row.button;
        EXPECT_LT(button->alpha(), 1);
        EXPECT_FALSE(button->handCursor());
        f.audio.clearLog();
        ASSERT_TRUE(f.click(row.button));
        EXPECT_EQ(f.g().progress.moneyTotal, 800);
        EXPECT_TRUE(f.audio.played().empty());
    }
}

TEST(UpgradeShop, LevelsAndAccelerationRiseOneStepPerPurchase) {
    SelectFixture f;
    f.g().progress.moneyTotal = 20000;
    openShop(f);
    auto& u = f.g().upgrades;
    // The purchases go round all four rows, so the steps of one improvement are mixed with those
    // of the others and must not disturb them.
    for (int i = 0; i < 3; ++i)
        for (const Row& row : kRows) ASSERT_TRUE(f.click(row.button));
    EXPECT_EQ(u.upgradeSpeed, 4);
    EXPECT_EQ(u.upgradeHandling, 4);
    EXPECT_EQ(u.upgradeNitroPower, 4);
    EXPECT_NEAR(u.upgradeAcc, 1.0, 1e-9);
    EXPECT_LT(u.upgradeAcc, 1.0);  // three additions of 0.1 miss 1.0 by a rounding error
    // One improvement costs 600 + 1200 + 2400 = 4200 in full, so four take 16800 and leave 3200.
    EXPECT_EQ(f.g().progress.moneyTotal, 20000 - 4 * 4200);
}

TEST(UpgradeShop, MoneyEqualToThePriceBuysAndTooLittleIsDenied) {
    SelectFixture f;
    f.g().progress.moneyTotal = 600;
    openShop(f);
    // Spends the whole 600. With nothing left, every row is refused below, speed at its new price
    // of 1200 and the others at 600.
    ASSERT_TRUE(f.click(kRows[0].button));
    EXPECT_EQ(f.g().progress.moneyTotal, 0);
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 2);
    for (const Row& row : kRows) {
        f.audio.clearLog();
        ASSERT_TRUE(f.click(row.button));
        // Exactly one sound for each press, so a refusal cannot also play the purchase sound.
        ASSERT_EQ(f.audio.played().size(), 1u);
        EXPECT_EQ(f.audio.played()[0].cue, "DenySound") << row.button;
    }
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 2);
    EXPECT_DOUBLE_EQ(f.g().upgrades.upgradeAcc, 0.7);
    EXPECT_EQ(f.g().progress.moneyTotal, 0);
}

TEST(UpgradeShop, BuysOnReleaseOnlyAfterAPressOnTheSameButton) {
    SelectFixture f;
    f.g().progress.moneyTotal = 5000;
    openShop(f);
    const auto p = f.pointOn(f.at(kRows[0].button));
    ASSERT_TRUE(p);
    f.stage().pointerDown(*p);
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 1) << "nothing on the press";
    f.stage().pointerUp(*p);
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 2);
    // The earlier press was used up by the first release, so this one has nothing to complete and
    // buys nothing.
    f.stage().pointerUp(*p);  // a release without a press
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 2);
}

TEST(UpgradeShop, PurchasesSurviveARestartAndReachTheNextRace) {
    SelectFixture f;
    f.g().progress.moneyTotal = 3000;
    // The track data is loaded before the race is set up, here and again after the restart, so
    // both races are measured on the same footing.
    f.g().loadTrackData();
    f.g().setupRace();
    const double topSpeedBefore = f.g().rider.baseTopSpeed;
    const double handlingBefore = f.g().rider.handling;
    // The first race serves only to read the values before any purchase, and is taken down before
    // the shop is opened.
    f.g().teardownRace();
    openShop(f);
    ASSERT_TRUE(f.click(kRows[0].button));
    ASSERT_TRUE(f.click(kRows[1].button));
    ASSERT_TRUE(f.click(kRows[2].button));
    // Starts the game again from its save, so the levels, prices and money below show that each
    // purchase was stored.
    f.start();
    const auto& g = f.g();
    EXPECT_EQ(g.upgrades.upgradeSpeed, 2);
    // Written as the same sum the purchase makes, so that both sides carry the same rounding.
    EXPECT_DOUBLE_EQ(g.upgrades.upgradeAcc, 0.7 + 0.1);
    EXPECT_EQ(g.upgrades.upgradeHandling, 2);
    EXPECT_EQ(g.progress.money_upSpeed, 1200);
    EXPECT_EQ(g.progress.money_upAcc, 1200);
    EXPECT_EQ(g.progress.money_upHandling, 1200);
    EXPECT_EQ(g.progress.money_upNitro, 600);
    // Three first steps at 600 each come to 1800, leaving 1200. Nitro was not bought and keeps its
    // first price.
    EXPECT_EQ(g.progress.moneyTotal, 3000 - 1800);
    f.g().loadTrackData();
    f.g().setupRace();
    EXPECT_GT(f.g().rider.baseTopSpeed, topSpeedBefore);
    EXPECT_GT(f.g().rider.handling, handlingBefore);
    EXPECT_DOUBLE_EQ(f.g().rider.upgradeAcc, 0.7 + 0.1);
}

TEST(UpgradeShop, ALevelAtTheTopIsNeverBoughtAgainWhateverThePriceSays) {
    SelectFixture f;
    f.g().progress.moneyTotal = 5000;
    f.g().upgrades.upgradeSpeed = 4;
    // Level 4 is the top, but the price reads 600 and the player has 5000, so neither the price
    // nor the money would stop a fifth step. The level needs a check of its own.
    f.g().progress.money_upSpeed = 600;  // a damaged save
    openShop(f);
    EXPECT_EQ(f.text(kRows[0].price), "$ 600");
    ASSERT_TRUE(f.click(kRows[0].button));
    EXPECT_EQ(f.g().upgrades.upgradeSpeed, 4);
    EXPECT_EQ(f.g().progress.moneyTotal, 5000);
}

TEST(UpgradeShop, PromoButtonOnlyWhereAPageIsConfiguredAndBackCloses) {
    SelectFixture f;
    openShop(f);
    EXPECT_FALSE(f.at("upgradePanel/cheat_btn")->visible());
    auto picture = std::dynamic_pointer_cast<platform::Clip>(f.at("upgradePanel/cheat_mc"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->currentFrame(), 1);
    ASSERT_TRUE(f.click("upgradePanel/back_btn"));
    EXPECT_FALSE(f.at("upgradePanel")->visible());
    EXPECT_TRUE(f.screen().upgradeHandlers.empty());
    // The address is set while the screen is already up, and the button appears the next time the
    // panel opens, so its visibility is decided on opening and not when the screen is built.
    f.g().config.promoPageUrl = "https://example.org/promo";
    ASSERT_TRUE(f.click("upgrades_btn"));
    EXPECT_TRUE(f.at("upgradePanel/cheat_btn")->visible());
}
