/*
 * Chooses a help panel for keys or for touch and fits the bound key names onto its caps.
 * makeHelpPanel first looks for a touch class; otherwise it creates the keys class and hands it to
 * showHelpKeys, which replaces the authored texts. Afterwards the panel's class name alone carries
 * the choice, so helpControlsOf needs no stored state.
 */
#include "shell/help_keys.h"

#include <algorithm>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/text_field.h"

namespace game {

namespace {

constexpr int kArrowLeft = 37, kArrowDown = 40;
constexpr double kCharWidth = 0.6;     // a capital's width, as a share of the size
constexpr double kSmallestCap = 26;    // the room on the narrowest cap, pixels
constexpr double kSmallestSize = 6.5;  // below this a name is no longer read
constexpr std::string_view kPanelSuffix = "Panel";
constexpr std::string_view kTouchPanelSuffix = "TouchPanel";

// The size at which `name` fills no more room than the cap's authored name did (or the narrowest
// cap's), never larger than the authored size.
double fittingSize(const std::string& name, const std::string& authored, double authoredSize) {
    // An arrow cap passes an empty name, whose zero length would otherwise be a divisor below.
    if (name.empty()) return authoredSize;
    // An authored five-letter name at size 20 gives 0.6 * 20 * 5 = 60 pixels, so a nine-letter
    // name gets 60 / 5.4, about 11.1.
    const double room = std::max(kSmallestCap, kCharWidth * authoredSize * static_cast<double>(authored.size()));
    return std::clamp(room / (kCharWidth * static_cast<double>(name.size())), kSmallestSize, authoredSize);
}

}  // namespace

void showHelpKeys(platform::DisplayObject& panel, const KeyBindings& keys) {
    const auto& codes = keys.codes();
    for (std::size_t slot = 0; slot < codes.size(); ++slot) {
        const std::string stem = "key" + std::to_string(slot);
        const auto text = panel.child<platform::TextField>(stem + "_txt");
        if (!text) continue;
        const int code = codes[slot];
        const auto arrow = panel.child<platform::Clip>(stem + "_arrow");
        // On a cap without an arrow clip, an arrow key falls back to its name, such as LEFT.
        const bool isArrow = arrow && code >= kArrowLeft && code <= kArrowDown;
        if (arrow) {
            arrow->setVisible(isArrow);
            if (isArrow) arrow->gotoAndStop(code - kArrowLeft + 1);
        }
        const std::string name = isArrow ? std::string() : keyName(code);
        auto style = text->style();
        // The field must still hold the authored text here, as its length sets the room; setText
        // therefore comes last.
        style.size = fittingSize(name, text->text(), style.size);
        text->setStyle(style);
        text->setText(name);
    }
}

HelpControls helpControlsFor(bool touchSeen) { return touchSeen ? HelpControls::Touch : HelpControls::Keys; }

const char* helpControlsName(HelpControls controls) { return controls == HelpControls::Touch ? "touch" : "keys"; }

std::shared_ptr<platform::Clip> makeHelpPanel(const platform::ClipLibrary& clips, std::string_view keysClass,
                                              HelpControls wanted, const KeyBindings& keys) {
    if (wanted == HelpControls::Touch && keysClass.ends_with(kPanelSuffix)) {
        std::string touchClass(keysClass.substr(0, keysClass.size() - kPanelSuffix.size()));
        touchClass += kTouchPanelSuffix;
        if (clips.has(touchClass)) return clips.create(touchClass);
    }
    auto panel = clips.create(keysClass);
    showHelpKeys(*panel, keys);
    return panel;
}

// A touch request that fell back to the keys class reports Keys.
HelpControls helpControlsOf(const platform::DisplayObject& panel) {
    return panel.className().ends_with(kTouchPanelSuffix) ? HelpControls::Touch : HelpControls::Keys;
}

}  // namespace game
