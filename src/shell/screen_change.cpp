// The one pattern of every change between full screens: a closing transition covers the stage,
// the screens are swapped under it when it shows "finished", an opening transition uncovers the
// new screen, and the arrival action runs when that one shows "finished".

#include "shell/game.h"

namespace game {

void Game::changeScreen(std::function<void()> swap, std::function<void()> arrive) {
    platform::Stage& stage = runtime_.stage();
    auto closing = runtime_.clips().create("Transition1");
    closing->setScale(1.17);
    closing->setRotation(180);
    closing->setPosition(640, 480);
    root->addChild(closing);
    stage.removeEventListener(transitionPoll_);
    transitionPoll_ = stage.addEventListener(
        platform::EventType::EnterFrame, [this, closing, swap = std::move(swap), arrive = std::move(arrive)](platform::Event&) mutable {
            if (closing->currentLabel() != "finished") return;
            platform::Stage& st = runtime_.stage();
            st.removeEventListener(transitionPoll_);
            closing->removeFromParent();
            if (swap) swap();
            auto opening = runtime_.clips().create("Transition2");
            opening->setScale(1.17);
            root->addChild(opening);
            transitionPoll_ = st.addEventListener(platform::EventType::EnterFrame, [this, opening, arrive = std::move(arrive)](platform::Event&) {
                if (opening->currentLabel() != "finished") return;
                platform::Stage& s = runtime_.stage();
                s.removeEventListener(transitionPoll_);
                transitionPoll_ = 0;
                opening->removeFromParent();
                s.setFocus(&s);
                if (arrive) arrive();
            });
        });
}

}  // namespace game
