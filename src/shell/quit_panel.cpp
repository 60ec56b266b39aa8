// Quitting from inside the game, on the desktop: the main menu's quit button ends the program at
// once (the career is always saved); escape on the main menu, and closing the window during a
// race, ask first.

#include "platform/display/text_field.h"
#include "shell/game.h"

namespace game {

void Game::quitGame() { quitPanel.confirmed = true; }

bool Game::quitRequested() const { return quitPanel.confirmed; }

bool Game::quitOrAsk() {
    if (quitPanel.confirmed) return true;
    if (quitPanel.clip) return false;  // already asking
    const bool racing = currentScreen == Screen::Play && scene.built() &&
                        (race.racePhase == RacePhase::Start || race.racePhase == RacePhase::Race);
    if (!racing) return true;
    // A race that is on stops under the question, as for any other pause.
    if (race.racePhase == RacePhase::Race && !pausePanel) pauseRace();
    askToQuit("QUIT THE GAME?", "The race in progress is lost.", {});
    return false;
}

void Game::askToQuit(std::string_view question, std::string_view detail, std::function<void()> onNo) {
    QuitPanelState& p = quitPanel;
    if (p.clip) return;
    p.clip = runtime_.clips().create("QuitPanel");
    root->addChild(p.clip);
    p.onNo = std::move(onNo);
    platform::setChildText(*p.clip, "question_txt", std::string(question));
    platform::setChildText(*p.clip, "detail_txt", std::string(detail));
    p.clip->setTakesInput(true);  // the shade takes the presses meant for what lies beneath
    for (const char* name : {"yes_btn", "no_btn"})
        if (const auto button = p.clip->childByName(name)) button->setHandCursor(true);
    p.handlers.add(p.clip->childByName("yes_btn"), platform::EventType::PointerDown, [this](platform::Event& e) {
        e.stopPropagation();
        quitGame();
    });
    p.handlers.add(p.clip->childByName("no_btn"), platform::EventType::PointerDown, [this](platform::Event& e) {
        e.stopPropagation();
        closeQuitPanel();
    });
    playInterfaceCue("ClickSound");
    FocusLayer layer;
    layer.owner = p.clip;
    layer.order = {"no_btn", "yes_btn"};
    layer.back = [this] { closeQuitPanel(); };
    focus.push(std::move(layer));
}

void Game::closeQuitPanel() {
    QuitPanelState& p = quitPanel;
    if (!p.clip) return;
    p.handlers.clear();
    p.clip->removeFromParent();
    p.clip.reset();
    letNoPressThrough();
    if (auto onNo = std::move(p.onNo)) onNo();
}

}  // namespace game
