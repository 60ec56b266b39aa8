// The track-selection screen: fifteen track buttons on a map with their locks, the money, the
// information box of the track under the pointer, and the side buttons. It is built waiting with
// its pieces off their places, slides them in (slowly after the main menu, quickly after a race)
// and takes input only once the last track button has landed.

#include <algorithm>
#include <string>

#include "career/money.h"
#include "career/track_buttons.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

namespace {

constexpr std::string_view kPanels[] = {"rivalsPanel", "betPanel", "timeTrialPanel", "upgradePanel", "unlockPanel"};
constexpr std::string_view kDeniz[] = {"deniz1", "deniz2", "deniz3"};
constexpr double kDenizStartY[] = {4, 274, 382};
constexpr double kDenizRest[][2] = {{-18, -26}, {280, 244}, {380, 352}};
constexpr double kWashedOut = 3;  // colour-matrix brightness: 200 added to each channel

// Hover tints: a track that can be raced or bought, and one that cannot be afforded.
constexpr platform::Rgb kTintOpen = platform::Rgb::fromHex(0x33FFCC);
constexpr platform::Rgb kTintTooDear = platform::Rgb::fromHex(0xFF0000);
constexpr double kTintAmount = 0.3;

// Where the screen's "not enough money" message slides in from, and to.
constexpr double kNoMoneyFromX = 31;
constexpr double kNoMoneyToX = 61;

// The best place as the information box shows it: "---" when never finished, else 1st, 2nd,
// 3rd, 4th, ... 10th.
std::string placeText(int place) {
    if (place == kNeverFinished) return "---";
    switch (place) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(place) + "th";
    }
}

}  // namespace

void setTrackSelectLive(TrackSelectScreen& s, bool live) {
    for (const TrackButton& b : kTrackButtons)
        if (auto button = s.child(b.name)) button->setChildrenTakeInput(live);
    for (std::string_view name : kSideButtons)
        if (auto button = s.child(name)) button->setTakesInput(live);
    s.clearTouchChoice();
}

namespace {

constexpr std::string_view kHintChoose = "choose";

std::shared_ptr<platform::Clip> footerHintClip(const TrackSelectScreen& s) {
    const auto bar = s.child("bottomBar");
    return bar ? bar->child<platform::Clip>("hint") : nullptr;
}

}  // namespace

void TrackSelectScreen::showTouchChoice(int slot, std::string_view hint) {
    touchShownSlot = slot;
    if (const auto words = footerHintClip(*this)) words->gotoAndStop(hint);
}

void TrackSelectScreen::clearTouchChoice() {
    touchShownSlot = 0;
    if (const auto words = footerHintClip(*this)) words->gotoAndStop(kHintChoose);
}

std::string TrackSelectScreen::footerHint() const {
    const auto words = footerHintClip(*this);
    return words ? words->currentLabel() : std::string();
}

void Game::buildTrackSelect() {
    platform::Stage& stage = runtime_.stage();
    stage.setQuality(platform::RenderQuality::High);
    currentScreen = Screen::ChooseTrack;
    if (trackSelect) removeTrackSelect();

    trackSelect = std::make_unique<TrackSelectScreen>();
    TrackSelectScreen& s = *trackSelect;
    s.clip = runtime_.clips().create("TrackSelectScreen");
    root->addChild(s.clip);
    stage.setFocus(&stage);
    // Nothing on the screen reacts to the pointer until the entry has ended.
    s.clip->setTakesInput(false);
    s.clip->setChildrenTakeInput(false);

    if (auto dimmer = s.child("dimmer")) {
        dimmer->setAlpha(1);
        showTakingInput(dimmer, false);
    }
    for (std::string_view panel : kPanels) showTakingInput(s.child(panel), false);
    showTakingInput(s.child("notEnoughMoney"), false);
    // Two authored pieces that this screen never shows.
    showTakingInput(s.child("hidden1"), false);
    showTakingInput(s.child("hidden2"), false);
    offerButton(s.child("moreGames_btn"), hasMoreGames());

    showMoneyBox();
    clearTrackInfo();
    s.clearTouchChoice();
    showLocks();

    // The entry pieces wait at their starting places.
    if (auto bar = s.child("bottomBar")) bar->setPosition(640, 568);
    if (auto bar = s.child("topBar")) bar->setPosition(-528, -292);
    if (auto map = s.child("mapBase")) map->setY(-282);
    for (const TrackButton& b : kTrackButtons)
        if (auto button = s.child(b.name)) button->setY(b.startY);
    for (std::size_t i = 0; i < std::size(kDeniz); ++i)
        if (auto piece = s.child(kDeniz[i])) {
            piece->setAlpha(0);
            piece->setBrightness(kWashedOut);
            piece->setY(kDenizStartY[i]);
        }
    // Locks are pictures over the buttons: presses go through them to the button.
    for (const TrackButton& b : kTrackButtons)
        if (auto lock = s.child(b.name, "lock_mc")) {
            lock->setTakesInput(false);
            lock->setChildrenTakeInput(false);
        }
}

namespace {

// The timing of one entry, full or quick.
struct EntryTiming {
    double duration;     // seconds per move
    double mapDelay;     // seconds
    double denizShow;    // seconds: the decorative pieces become opaque at once
    double denizMove;    // seconds
    bool full;
};

// Starts every move of the entry; `landed` runs when the last track button has landed.
void runEntry(platform::Tweener& tweens, TrackSelectScreen& s, const EntryTiming& t, std::function<void()> landed) {
    using platform::Ease;
    if (auto bar = s.child("bottomBar")) tweens.tween(bar, {.duration = t.duration, .ease = Ease::ExpoOut, .x = 0, .y = 248});
    if (auto bar = s.child("topBar")) tweens.tween(bar, {.duration = t.duration, .ease = Ease::ExpoOut, .x = 56, .y = 0});
    if (auto map = s.child("mapBase"))
        tweens.tween(map, {.duration = t.duration, .delay = t.mapDelay, .ease = Ease::ElasticOut, .x = 0, .y = 0});

    // The last button to land (ada2_btn) wires the screen; art without it wires at once.
    std::shared_ptr<platform::DisplayObject> last;
    for (const TrackButton& b : kTrackButtons)
        if (auto button = s.child(b.name)) last = button;
    for (const TrackButton& b : kTrackButtons) {
        auto button = s.child(b.name);
        if (!button) continue;
        platform::TweenSpec move{.duration = t.duration, .delay = t.full ? b.delayFull : b.delayQuick,
                                 .ease = Ease::ElasticOut, .x = b.restX, .y = b.restY};
        if (button == last) move.onComplete = landed;
        tweens.tween(button, std::move(move));
    }
    for (std::size_t i = 0; i < std::size(kDeniz); ++i) {
        auto piece = s.child(kDeniz[i]);
        if (!piece) continue;
        tweens.tween(piece, {.duration = 0, .delay = t.denizShow, .alpha = 1});
        tweens.tween(piece, {.duration = t.duration, .delay = t.denizMove, .ease = Ease::ExpoOut,
                             .x = kDenizRest[i][0], .y = kDenizRest[i][1], .brightness = 1});
    }
    if (!last && landed) landed();
}

}  // namespace

void Game::enterTrackSelectFull() {
    if (!trackSelect) return;
    const std::weak_ptr<platform::Clip> clip = trackSelect->clip;
    runEntry(runtime_.tweener(), *trackSelect, {1, 0.2, 1.45, 1.5, true}, [this, clip] {
        if (trackSelect && trackSelect->clip == clip.lock()) wireTrackSelect();
    });
}

void Game::enterTrackSelectQuick() {
    if (!trackSelect) return;
    const std::weak_ptr<platform::Clip> clip = trackSelect->clip;
    runEntry(runtime_.tweener(), *trackSelect, {0.5, 0.04, 0.26, 0.3, false}, [this, clip] {
        if (trackSelect && trackSelect->clip == clip.lock()) wireTrackSelect();
    });
}

void Game::wireTrackSelect() {
    if (!trackSelect || trackSelect->wired) return;
    TrackSelectScreen& s = *trackSelect;
    using platform::EventType;
    s.clip->setChildrenTakeInput(true);
    for (std::string_view name : {"bottomBar", "topBar", "deniz1", "deniz2", "deniz3"})
        if (auto piece = s.child(name)) piece->setTakesInput(false);

    for (std::size_t i = 0; i < kTrackButtons.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        auto button = s.child(kTrackButtons[i].name);
        if (!button) continue;
        button->setTakesInput(false);
        // Only B takes the pointer, as one piece: moving over its parts is no new hover.
        for (const auto& part : button->children())
            if (part->name() != "B") {
                part->setTakesInput(false);
                part->setChildrenTakeInput(false);
            }
        auto b = button->childByName("B");
        if (!b) continue;
        b->setTakesInput(true);
        b->setChildrenTakeInput(false);
        b->setHandCursor(true);
        // Touch screens have no hover: a tap shows the information, the next one presses.
        s.screenHandlers.add(b, EventType::PointerOver, [this, slot](platform::Event& e) {
            if (!e.touch) onTrackHover(slot);
        });
        s.screenHandlers.add(b, EventType::PointerOut, [this, slot](platform::Event&) {
            if (trackSelect) trackSelect->clearTouchChoice();
            onTrackHoverOut(slot);
        });
        s.screenHandlers.add(b, EventType::PointerDown, [this, slot](platform::Event& e) {
            if (e.touch) onTrackTap(slot);
            else onTrackPress(slot);
        });
    }

    for (std::string_view name : kSideButtons)
        if (auto button = s.child(name)) {
            button->setTakesInput(true);
            button->setChildrenTakeInput(false);
            button->setHandCursor(true);
        }
    s.screenHandlers.add(s.child("rivals_btn"), EventType::PointerDown, [this](platform::Event&) { openRivalsList(); });
    // These three act on release, and only for a release that ends a press on the same button.
    const auto onRelease = [&s](std::string_view name, std::function<void()> action) {
        auto button = s.child(name);
        auto pressed = std::make_shared<bool>(false);
        s.screenHandlers.add(button, EventType::PointerDown, [pressed](platform::Event&) { *pressed = true; });
        s.screenHandlers.add(button, EventType::PointerOut, [pressed](platform::Event&) { *pressed = false; });
        s.screenHandlers.add(button, EventType::PointerUp, [pressed, action = std::move(action)](platform::Event&) {
            if (!*pressed) return;
            *pressed = false;
            action();
        });
    };
    onRelease("upgrades_btn", [this] { openUpgradePanel(); });
    onRelease("moreGames_btn", [this] { openMoreGames(); });
    onRelease("menu_btn", [this] { goTrackSelectToMenu(); });
    s.wired = true;
    offerTrackSelectFocus();
}

void Game::offerTrackSelectFocus() {
    TrackSelectScreen& s = *trackSelect;
    FocusLayer layer;
    layer.owner = s.clip;
    for (const TrackButton& b : kTrackButtons) layer.order.push_back(std::string(b.name) + "/B");
    for (std::string_view name : {"upgrades_btn", "rivals_btn", "moreGames_btn", "menu_btn"}) layer.order.emplace_back(name);
    // The last raced track, else the first open one.
    layer.start = [this] {
        int slot = track.currentTrack;
        if (slot < 1 || slot > 15 || !progress.unlockedTracks[static_cast<std::size_t>(slot - 1)]) {
            const auto open = std::find(progress.unlockedTracks.begin(), progress.unlockedTracks.end(), true);
            slot = open == progress.unlockedTracks.end() ? 1 : static_cast<int>(open - progress.unlockedTracks.begin()) + 1;
        }
        return std::string(kTrackButtons[static_cast<std::size_t>(slot - 1)].name) + "/B";
    };
    // The information box follows the focus as it follows the pointer.
    layer.onFocus = [this](const std::string& name) {
        for (std::size_t i = 0; i < kTrackButtons.size(); ++i)
            if (name == std::string(kTrackButtons[i].name) + "/B") return showTrackInfo(static_cast<int>(i) + 1);
        clearTrackInfo();
    };
    layer.back = [this] { goTrackSelectToMenu(); };
    focus.push(std::move(layer));
}

void Game::unwireTrackSelect() {
    if (!trackSelect) return;
    trackSelect->screenHandlers.clear();
    trackSelect->wired = false;
    trackSelect->clip->setChildrenTakeInput(false);
}

void Game::removeTrackSelect() {
    if (!trackSelect) return;
    unwireTrackSelect();
    trackSelect->clip->removeFromParent();
    trackSelect.reset();  // the panels' handlers go with it
}

void Game::showLocks() {
    if (!trackSelect) return;
    for (std::size_t i = 0; i < kTrackButtons.size(); ++i)
        if (auto lock = trackSelect->child(kTrackButtons[i].name, "lock_mc")) lock->setVisible(!progress.unlockedTracks[i]);
}

void Game::showMoneyBox() {
    if (!trackSelect) return;
    if (auto box = trackSelect->child("moneyBox")) {
        platform::setChildText(*box, "txt", moneyText(progress.moneyTotal));
        platform::setChildText(*box, "txt2", moneyText(progress.moneyTotal));
    }
}

void Game::clearTrackInfo() {
    if (!trackSelect) return;
    auto info = trackSelect->child("trackInfo");
    if (!info) return;
    for (std::string_view name : {"unlocked", "checkMark", "dollar_unlock", "dollar_1", "dollar_2", "dollar_3"})
        if (auto piece = info->childByName(name)) piece->setVisible(false);
    platform::setChildText(*info, "trackNo", "--");
    for (std::string_view name : {"unlockPrice", "first", "second", "third", "best", "bestTime", "bestScore"})
        platform::setChildText(*info, name, "---");
}

void Game::showTrackInfo(int slot) {
    if (!trackSelect) return;
    auto info = trackSelect->child("trackInfo");
    if (!info) return;
    const auto t = static_cast<std::size_t>(slot - 1);
    const TrackRow& row = trackRow(slot);
    const bool unlocked = progress.unlockedTracks[t];
    const int place = career.track_userPositions[t];

    if (auto piece = info->childByName("unlocked")) piece->setVisible(unlocked);
    platform::setChildText(*info, "trackNo", std::string(row.tN));
    platform::setChildText(*info, "unlockPrice", moneyText(row.unlockPrice));
    platform::setChildText(*info, "first", moneyText(row.first));
    platform::setChildText(*info, "second", moneyText(row.second));
    platform::setChildText(*info, "third", moneyText(row.third));
    platform::setChildText(*info, "best", placeText(place));
    // The best time and score beside the best place: "---" until the track is first finished.
    const long bestTime = career.track_userTimes[t];
    platform::setChildText(*info, "bestTime", bestTime == kNoTime || bestTime < 0 ? "---" : clockText(bestTime));
    platform::setChildText(*info, "bestScore", place == kNeverFinished ? "---" : std::to_string(career.track_userScores[t]));
    if (auto check = info->child<platform::Clip>("checkMark")) {
        check->setVisible(unlocked);
        check->gotoAndStop(place == kNeverFinished ? 1 : 5);
    }
    // A four-digit amount is wider: its dollar sign stands 10 further left.
    const struct {
        std::string_view sign, amount;
        double wideX, narrowX;
    } dollars[] = {{"dollar_unlock", row.unlockPrice, 13, 23},
                   {"dollar_1", row.first, 16, 26},
                   {"dollar_2", row.second, 16, 26},
                   {"dollar_3", row.third, 16, 26}};
    for (const auto& d : dollars)
        if (auto sign = info->childByName(d.sign)) {
            sign->setVisible(true);
            sign->setX(wholeNumber(d.amount) > 999 ? d.wideX : d.narrowX);
        }
}

void Game::onTrackHover(int slot) {
    if (!trackSelect) return;
    const TrackButton& b = kTrackButtons[static_cast<std::size_t>(slot - 1)];
    auto button = trackSelect->child(b.name);
    if (!button) return;
    const bool open = progress.unlockedTracks[static_cast<std::size_t>(slot - 1)] ||
                      canAfford(progress.moneyTotal, wholeNumber(trackRow(slot).unlockPrice));
    runtime_.tweener().tween(button, {.duration = 1, .ease = platform::Ease::ExpoOut, .y = b.restY - kHoverLift,
                                      .tint = platform::TintTarget{open ? kTintOpen : kTintTooDear, kTintAmount}});
    showTrackInfo(slot);
}

void Game::onTrackHoverOut(int slot) {
    if (!trackSelect) return;
    const TrackButton& b = kTrackButtons[static_cast<std::size_t>(slot - 1)];
    if (auto button = trackSelect->child(b.name))
        runtime_.tweener().tween(button, {.duration = 1, .ease = platform::Ease::ExpoOut, .y = b.restY,
                                          .tint = platform::TintTarget::none()});
    if (auto message = trackSelect->child("notEnoughMoney")) message->setVisible(false);
    clearTrackInfo();
}

void Game::onTrackPress(int slot) {
    if (!trackSelect || !trackSelect->wired || trackSelect->panel != TrackSelectPanel::None) return;
    const auto t = static_cast<std::size_t>(slot - 1);
    if (progress.unlockedTracks[t]) {
        track.currentTrack = slot;
        openBetPanel();
    } else if (!canAfford(progress.moneyTotal, wholeNumber(trackRow(slot).unlockPrice))) {
        playInterfaceCue("DenySound");
        if (auto message = trackSelect->child("notEnoughMoney")) {
            message->setVisible(true);
            message->setX(kNoMoneyFromX);
            runtime_.tweener().tween(message, {.duration = 0.5, .ease = platform::Ease::ElasticOut, .x = kNoMoneyToX});
        }
    } else {
        track.currentTrack = slot;
        openUnlockPanel();
    }
}

void Game::onTrackTap(int slot) {
    if (!trackSelect) return;
    if (trackSelect->touchShownSlot == slot) {
        onTrackPress(slot);
        return;
    }
    if (const int shown = trackSelect->touchShownSlot; shown != 0) onTrackHoverOut(shown);
    // The bottom bar says what the next tap on this track does: open it (the bet panel), buy it
    // (the unlock panel), or nothing but the "not enough money" message.
    const bool unlocked = progress.unlockedTracks[static_cast<std::size_t>(slot - 1)];
    const bool affordable = canAfford(progress.moneyTotal, wholeNumber(trackRow(slot).unlockPrice));
    trackSelect->showTouchChoice(slot, unlocked ? "race" : affordable ? "buy" : "locked");
    onTrackHover(slot);
}

}  // namespace game
