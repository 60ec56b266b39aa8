// The time-trial panel of the selection screen, opened from the bet panel of an unlocked track:
// the track's best time and the ghosts that will ride with it, the ride alone with them, and,
// where the page around the game takes files (the browser), the player's ghost given as a
// download and a shared ghost taken from a file the player picks. The shared ghost goes through
// the same checks as the command line's import.

#include <string>

#include "career/ghost_transfer.h"
#include "platform/display/text_field.h"
#include "platform/services/page_files.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

namespace {

constexpr std::size_t kMessageLineChars = 66;  // what one line of the panel's message holds

// A message longer than a line of the panel goes on two, split at the space nearest its middle.
std::string twoLines(std::string line) {
    if (line.size() <= kMessageLineChars) return line;
    const std::size_t middle = line.size() / 2;
    const std::size_t before = line.rfind(' ', middle);
    const std::size_t after = line.find(' ', middle);
    const std::size_t at = before == std::string::npos ? after
                           : after == std::string::npos ? before
                           : middle - before <= after - middle ? before : after;
    if (at != std::string::npos) line[at] = '\n';
    return line;
}

}  // namespace

void Game::openTimeTrialPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Bet) return;
    TrackSelectScreen& s = *trackSelect;
    auto panel = s.child("timeTrialPanel");
    if (!panel) return;
    closeBetPanel();
    playInterfaceCue("ClickSound");
    if (auto dimmer = s.child("dimmer")) {
        dimmer->setAlpha(1);
        dimmer->setVisible(true);
    }
    showTakingInput(panel, true);
    s.trialMessage.clear();
    const bool files = platform::filesThroughPage();
    using platform::EventType;
    const auto press = [&](std::string_view name, void (Game::*action)()) {
        auto button = panel->childByName(name);
        if (button) button->setHandCursor(true);
        s.trialHandlers.add(button, EventType::PointerDown, [this, action](platform::Event&) { (this->*action)(); });
    };
    press("trialStart_btn", &Game::startTimeTrial);
    press("trialBack_btn", &Game::closeTimeTrialPanel);
    if (files) {
        press("ghostDownload_btn", &Game::downloadGhost);
        press("ghostUpload_btn", &Game::uploadGhost);
    }
    offerButton(panel->childByName("ghostUpload_btn"), files);
    showTimeTrialPanel();
    std::vector<std::string> order = {"trialStart_btn"};
    if (files) order.insert(order.end(), {"ghostUpload_btn", "ghostDownload_btn"});
    order.emplace_back("trialBack_btn");
    offerFocus(panel, std::move(order), [this] { closeTimeTrialPanel(); });
    s.panel = TrackSelectPanel::TimeTrial;
    setTrackSelectLive(s, false);
}

void Game::showTimeTrialPanel() {
    if (!trackSelect) return;
    auto panel = trackSelect->child("timeTrialPanel");
    if (!panel) return;
    const int slot = track.currentTrack;
    const TrackRow& row = trackRow(slot);
    platform::setChildText(*panel, "trackNo", std::string(row.tN));
    const auto own = loadGhost(GhostKind::Best, slot);
    const auto shared = loadGhost(GhostKind::Imported, slot);
    const long bestSeconds = career.track_userTimes[static_cast<std::size_t>(slot - 1)];
    // The ghost's time is the exact one; the career keeps whole seconds.
    const std::string best = own ? runTimeText(own->frames.size())
                             : bestSeconds != kNoTime ? std::to_string(bestSeconds) + " s"
                                                          : "none yet";
    platform::setChildText(*panel, "best_txt", best);
    platform::setChildText(*panel, "ghost_txt", own ? runTimeText(own->frames.size()) : "none yet");
    platform::setChildText(*panel, "shared_txt", shared ? runTimeText(shared->frames.size()) : "none");
    // Without a page to take files, ghosts are shared through the command line.
    const std::string& message = trackSelect->trialMessage;
    platform::setChildText(*panel, "message_txt",
                           twoLines(!message.empty() || platform::filesThroughPage()
                                        ? message
                                        : "to share ghosts: motorcycle --export-ghost " + std::to_string(slot) +
                                              " FILE, and --import-ghost FILE"));
    // Only a ghost there is can be downloaded.
    offerButton(panel->childByName("ghostDownload_btn"), platform::filesThroughPage() && own.has_value());
}

void Game::closeTimeTrialPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::TimeTrial) return;
    TrackSelectScreen& s = *trackSelect;
    showTakingInput(s.child("timeTrialPanel"), false);
    if (auto dimmer = s.child("dimmer")) dimmer->setVisible(false);
    s.trialHandlers.clear();
    frameSteps_.off(FrameSteps::PickedFile);  // a file picked from now on comes to nothing
    s.panel = TrackSelectPanel::None;
    setTrackSelectLive(s, true);
    letNoPressThrough();
}

void Game::startTimeTrial() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::TimeTrial) return;
    bet.betAmount = 0;
    bet.betRival.clear();
    track.timeTrial = true;
    closeTimeTrialPanel();
    loadTrack();
}

void Game::downloadGhost() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::TimeTrial) return;
    const int slot = track.currentTrack;
    const std::string number(trackRow(slot).tN);
    std::string problem;
    const auto bytes = saveStore ? ghostForSharing(*saveStore, slot, problem) : std::nullopt;
    if (!bytes) {
        playInterfaceCue("DenySound");
        trackSelect->trialMessage = "there is no ghost of track " + number + " yet: finish it first";
    } else if (platform::offerDownload("motorcycle-track" + number + ".ghost", *bytes)) {
        playInterfaceCue("ClickSound");
        trackSelect->trialMessage = "the ghost of track " + number + " is saved as motorcycle-track" + number + ".ghost";
    }
    showTimeTrialPanel();
}

void Game::uploadGhost() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::TimeTrial) return;
    playInterfaceCue("ClickSound");
    platform::pickFile(kMaxGhostFileBytes);
    frameSteps_.on(FrameSteps::PickedFile);
}

void Game::stepPickedFile() {
    auto picked = platform::takePickedFile();
    if (!picked) return;
    frameSteps_.off(FrameSteps::PickedFile);
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::TimeTrial) return;
    if (picked->tooLarge) {
        playInterfaceCue("DenySound");
        trackSelect->trialMessage = "the file is not a ghost (it is too large)";
        showTimeTrialPanel();
        return;
    }
    receiveSharedGhost(picked->bytes);
}

void Game::receiveSharedGhost(std::span<const std::uint8_t> bytes) {
    if (!trackSelect) return;
    std::string& message = trackSelect->trialMessage;
    if (!saveStore) {
        message = "the ghost cannot be kept: this career is not saved";
    } else {
        const GhostImport result = importSharedGhost(*saveStore, bytes, "the file");
        playInterfaceCue(result.kept ? "ConfirmSound" : "DenySound");
        message = result.kept ? "a shared ghost of track " + std::string(trackRow(result.slot).tN) + " now rides with you"
                              : result.line;
    }
    showTimeTrialPanel();
}

}  // namespace game
