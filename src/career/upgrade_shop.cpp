// The upgrade shop, a panel of the selection screen: top speed, acceleration, handling and nitro
// power, each bought three times, every purchase doubling the next price. A fully bought
// improvement keeps the price marker 999 and shows "max". Each purchase is saved at once.

#include <string>

#include "career/money.h"
#include "platform/display/text_field.h"
#include "platform/services/web_page.h"
#include "shell/game.h"

namespace game {

namespace {

// Acceleration starts at 0.7 and rises by 0.1 per purchase; sums of 0.1 miss the round values,
// so every threshold lies between two successive values.
constexpr double kAccStep = 0.1;
constexpr double kAccFull = 0.92;
constexpr int kTopLevel = 4;

// One improvement: its price field, its button and pips, and how far it has been bought.
struct Improvement {
    Game::UpgradeKind kind;
    std::string_view button;
    std::string_view pipPrefix;
    std::string_view priceText;
};

constexpr double kSpentButtonAlpha = 0.35;

constexpr Improvement kImprovements[] = {
    {Game::UpgradeKind::Speed, "upSpeed_btn", "speed", "speedReqMoney"},
    {Game::UpgradeKind::Acceleration, "upAcc_btn", "acc", "accReqMoney"},
    {Game::UpgradeKind::Handling, "upHandling_btn", "hand", "handReqMoney"},
    {Game::UpgradeKind::NitroPower, "upNitro_btn", "nitro", "nitroReqMoney"},
};

int& priceOf(Game& g, Game::UpgradeKind kind) {
    switch (kind) {
        case Game::UpgradeKind::Speed: return g.progress.money_upSpeed;
        case Game::UpgradeKind::Acceleration: return g.progress.money_upAcc;
        case Game::UpgradeKind::Handling: return g.progress.money_upHandling;
        case Game::UpgradeKind::NitroPower: break;
    }
    return g.progress.money_upNitro;
}

// Pips shown in the improvement's row, 1 to 4: one more per purchase.
int pipsOf(const Game& g, Game::UpgradeKind kind) {
    switch (kind) {
        case Game::UpgradeKind::Speed: return g.upgrades.upgradeSpeed;
        case Game::UpgradeKind::Handling: return g.upgrades.upgradeHandling;
        case Game::UpgradeKind::NitroPower: return g.upgrades.upgradeNitroPower;
        case Game::UpgradeKind::Acceleration: break;
    }
    const double acc = g.upgrades.upgradeAcc;
    return acc > 0.9 ? 4 : acc > 0.8 ? 3 : acc > 0.7 ? 2 : 1;
}

// Fully bought: the price marker says so, or the level is at the top whatever a damaged save
// says about the price (so a level never goes past the top).
bool fullyBought(Game& g, Game::UpgradeKind kind) {
    if (priceOf(g, kind) == kFullyUpgraded) return true;
    if (kind == Game::UpgradeKind::Acceleration) return g.upgrades.upgradeAcc >= kAccFull;
    return pipsOf(g, kind) >= kTopLevel;
}

}  // namespace

void Game::openUpgradePanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::None) return;
    TrackSelectScreen& s = *trackSelect;
    auto panel = s.child("upgradePanel");
    if (!panel) return;
    playInterfaceCue("ClickSound");
    showTakingInput(panel, true);
    showUpgrades();
    if (auto picture = panel->child<platform::Clip>("cheat_mc")) picture->gotoAndStop(1);

    using platform::EventType;
    const auto button = [&](std::string_view name) {
        auto b = panel->childByName(name);
        if (b) {
            b->setHandCursor(true);
            b->setChildrenTakeInput(false);
        }
        return b;
    };
    s.upgradeHandlers.add(button("back_btn"), EventType::PointerDown, [this](platform::Event&) { closeUpgradePanel(); });
    // The promo button is there only where a promotional page is configured.
    auto promo = button("cheat_btn");
    offerButton(promo, hasPromoPage());
    if (hasPromoPage()) s.upgradeHandlers.add(promo, EventType::PointerDown, [this](platform::Event&) { openPromoPage(); });
    // Purchases act on release, and only for a release that ends a press on the same button.
    for (const Improvement& imp : kImprovements) {
        auto b = button(imp.button);
        auto pressed = std::make_shared<bool>(false);
        s.upgradeHandlers.add(b, EventType::PointerDown, [pressed](platform::Event&) { *pressed = true; });
        s.upgradeHandlers.add(b, EventType::PointerOut, [pressed](platform::Event&) { *pressed = false; });
        s.upgradeHandlers.add(b, EventType::PointerUp, [this, pressed, kind = imp.kind](platform::Event&) {
            if (!*pressed) return;
            *pressed = false;
            buyUpgrade(kind);
        });
    }
    offerFocus(panel, {"upSpeed_btn", "upAcc_btn", "upHandling_btn", "upNitro_btn", "cheat_btn", "back_btn"},
               [this] { closeUpgradePanel(); });
    s.panel = TrackSelectPanel::Upgrades;
    setTrackSelectLive(s, false);
}

void Game::buyUpgrade(UpgradeKind kind) {
    if (fullyBought(*this, kind)) return;  // silently: nothing is left to buy
    int& price = priceOf(*this, kind);
    if (!canAfford(progress.moneyTotal, price)) {
        playInterfaceCue("DenySound");
        return;
    }
    playInterfaceCue("ConfirmSound");
    progress.moneyTotal = addMoney(progress.moneyTotal, -price);
    price *= 2;
    switch (kind) {
        case UpgradeKind::Speed: ++upgrades.upgradeSpeed; break;
        case UpgradeKind::Handling: ++upgrades.upgradeHandling; break;
        case UpgradeKind::NitroPower: ++upgrades.upgradeNitroPower; break;
        case UpgradeKind::Acceleration: upgrades.upgradeAcc += kAccStep; break;
    }
    if (fullyBought(*this, kind)) price = kFullyUpgraded;
    showMoneyBox();
    saveCareer();
    showUpgrades();
}

void Game::showUpgrades() {
    if (!trackSelect) return;
    auto panel = trackSelect->child("upgradePanel");
    if (!panel) return;
    for (const Improvement& imp : kImprovements) {
        const int pips = pipsOf(*this, imp.kind);
        for (int n = 1; n <= kTopLevel; ++n)
            if (auto pip = panel->childByName(std::string(imp.pipPrefix) + std::to_string(n))) pip->setVisible(n <= pips);
        const int price = priceOf(*this, imp.kind);
        platform::setChildText(*panel, imp.priceText, price == kFullyUpgraded ? "max" : "$ " + moneyText(price));
        // A fully bought improvement's button stays where it is but looks spent; a press on it
        // does nothing.
        if (auto button = panel->childByName(imp.button)) {
            button->setAlpha(price == kFullyUpgraded ? kSpentButtonAlpha : 1);
            button->setHandCursor(price != kFullyUpgraded);
        }
    }
    platform::setChildText(*panel, "userMoney", "$ " + moneyText(progress.moneyTotal));
}

void Game::closeUpgradePanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Upgrades) return;
    TrackSelectScreen& s = *trackSelect;
    showTakingInput(s.child("upgradePanel"), false);
    s.upgradeHandlers.clear();
    s.panel = TrackSelectPanel::None;
    setTrackSelectLive(s, true);
    letNoPressThrough();
}

void Game::openPromoPage() {
    if (hasPromoPage()) platform::openUrl(config.promoPageUrl);
}

}  // namespace game
