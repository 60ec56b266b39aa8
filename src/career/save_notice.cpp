// The save store's notice for the player: a dark band across the top of the stage with the text
// in it, over every screen, gone after a few seconds. It takes no input.

#include <sstream>

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr double kTextSize = 15;
constexpr std::size_t kLineLength = 70;  // characters: the stage's width at that size, with margins

// `text` broken between words into lines of at most kLineLength characters.
std::string wrapped(const std::string& text) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineLength) {
            out += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

}  // namespace

void Game::showSaveNotice(const std::string& text) {
    if (saveNotice.panel) saveNotice.panel->removeFromParent();
    saveNotice.frames.clear();
    saveNotice.text = text;
    const std::string lines = wrapped(text);
    const int lineCount = 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));

    auto panel = std::make_shared<platform::DisplayObject>();
    panel->setName("saveNotice_mc");
    panel->setTakesInput(false);
    panel->setChildrenTakeInput(false);
    auto band = std::make_shared<platform::Shape>();
    const double height = 14 + lineCount * kTextSize * 1.25;
    band->fillRect({0, 0, platform::Stage::kWidth, height}, platform::Rgb{24, 24, 32});
    band->setAlpha(0.88);
    panel->addChild(band);
    platform::TextField::Style style;
    style.size = kTextSize;
    style.align = platform::TextAlign::Center;
    style.lineHeight = 1.25;
    auto field = std::make_shared<platform::TextField>(style, lines);
    field->setName("notice_txt");
    field->setX(platform::Stage::kWidth / 2);
    field->setY(7 + kTextSize);
    panel->addChild(field);
    runtime_.stage().addChild(panel);
    saveNotice.panel = panel;
    saveNotice.framesLeft = SaveNotice::kFrames;
    saveNotice.frames.add(runtime_.stagePtr(), platform::EventType::EnterFrame, [this](platform::Event&) {
        if (--saveNotice.framesLeft > 0) return;
        saveNotice.panel->removeFromParent();
        saveNotice.panel.reset();
        saveNotice.frames.clear();
    });
}

}  // namespace game
