// The chosen track's files that may still be on their way (art pages, the race music), asked for
// when the track is chosen and waited for, over the closed transition, before the race is built.

#include <algorithm>
#include <filesystem>
#include <string>

#include "shell/game.h"
#include "shell/sound_bank.h"
#include "tracks/theme_scenery.h"

namespace game {

namespace {

// The wait's panel, centred on the 640 x 480 stage, over the closed transition.
constexpr platform::Rect kPanel{140, 170, 360, 150};
constexpr platform::Rect kBarBack{170, 252, 300, 16};
// The line's baseline: above the bar while it downloads, above the two choices when it failed
// (each pair centred in the panel).
constexpr double kLineOverBar = 236;
constexpr double kLineOverChoices = 220;
constexpr platform::Rgb kPanelColour{16, 19, 28};
constexpr platform::Rgb kBarBackColour{39, 48, 74};
constexpr platform::Rgb kBarColour{255, 176, 32};
constexpr platform::Rgb kTextColour{242, 242, 242};
constexpr platform::Rgb kButtonColour{255, 204, 51};
constexpr platform::Rgb kButtonShade{214, 138, 24};  // the face's lower lip, as the art's buttons have
constexpr platform::Rgb kButtonTextColour{16, 19, 28};
constexpr double kFrame = 3;      // the panel's amber frame, stage pixels
constexpr double kButtonLip = 4;  // the button's shaded lower edge, stage pixels

std::shared_ptr<platform::TextField> label(std::string text, double size, platform::Rgb colour, double x, double y) {
    platform::TextField::Style style;
    style.bold = true;
    style.size = size;
    style.colour = colour;
    style.align = platform::TextAlign::Center;
    auto field = std::make_shared<platform::TextField>(style, std::move(text));
    field->setPosition(x, y);
    return field;
}

// A pressable with a filled face and its words, called `name` (the state dump lists it).
std::shared_ptr<platform::DisplayObject> button(std::string name, std::string text, const platform::Rect& face) {
    auto b = std::make_shared<platform::DisplayObject>();
    b->setName(std::move(name));
    b->setHandCursor(true);
    auto fill = std::make_shared<platform::Shape>();
    fill->fillRect(face, kButtonShade);
    fill->fillRect({face.x, face.y, face.width, face.height - kButtonLip}, kButtonColour);
    b->addChild(fill);
    b->addChild(label(std::move(text), 16, kButtonTextColour, face.x + face.width / 2, face.y + face.height / 2 + 6));
    return b;
}

std::string megabytes(std::uint64_t bytes) {
    const auto tenths = (bytes * 10 + 524288) / 1048576;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::vector<std::string> Game::raceFiles() const {
    // Everything the race may draw, at every level of detail (the window may change size during
    // it): the art asked for ahead, the scene's background and bike, and the panels a race
    // opens; then the race music.
    std::vector<std::string> classes = raceArtClasses();
    for (const std::string_view more :
         {sceneryFor(track.trackTheme).backgroundClass, std::string_view("PlayerBike"), std::string_view("PausePanel"),
          std::string_view("TouchControls"), std::string_view("SplitTime"), std::string_view("AchievementBanner")})
        classes.emplace_back(more);
    const platform::ClipLibrary& clips = runtime_.clips();
    std::vector<int> images;
    for (const std::string& name : classes) clips.collectImages(name, images);
    const platform::Atlas& atlas = clips.atlas();
    std::vector<int> pages;
    for (const int id : images) {
        if (id < 0 || static_cast<std::size_t>(id) >= atlas.images.size()) continue;
        const platform::Atlas::Image& image = atlas.images[static_cast<std::size_t>(id)];
        pages.push_back(image.page);
        for (const platform::Atlas::Level& level : image.levels) pages.push_back(level.page);
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    std::vector<std::string> files;
    for (const int page : pages)
        if (page >= 0 && static_cast<std::size_t>(page) < atlas.pages.size()) files.push_back(atlas.pages[static_cast<std::size_t>(page)].path);
    if (const SoundCue* music = findSoundCue(kRaceMusic); music && !config.soundDir.empty())
        files.push_back((std::filesystem::path(config.soundDir) / music->file).string());
    return files;
}

void Game::requestRaceFiles() {
    raceDownload.files = raceFiles();
    runtime_.downloads().request(raceDownload.files);
}

bool Game::raceFilesAwaited() {
    RaceDownload& d = raceDownload;
    const platform::Downloads::Progress progress = runtime_.downloads().progress(d.files);
    if (progress.complete()) {
        closeRaceDownload();
        return false;
    }
    if (!d.panel) showRaceDownload();
    if (progress.failed != d.failedShown || progress.received != d.received || progress.total != d.total)
        showRaceDownloadProgress(progress);
    return true;
}

void Game::showRaceDownload() {
    RaceDownload& d = raceDownload;
    d.panel = std::make_shared<platform::DisplayObject>();
    d.panel->setName("raceDownload");
    auto face = std::make_shared<platform::Shape>();
    face->fillRect({kPanel.x - kFrame, kPanel.y - kFrame, kPanel.width + 2 * kFrame, kPanel.height + 2 * kFrame}, kBarColour);
    face->fillRect(kPanel, kPanelColour);
    face->setTakesInput(true);  // nothing beneath is pressed through it
    d.panel->addChild(face);
    d.bar = std::make_shared<platform::Shape>();
    d.panel->addChild(d.bar);
    d.line = label("", 16, kTextColour, 320, kLineOverBar);
    d.panel->addChild(d.line);
    d.retryButton = button("retry_btn", "TRY AGAIN", {170, 270, 140, 36});
    d.backButton = button("mapBack_btn", "BACK TO MAP", {330, 270, 140, 36});
    d.panel->addChild(d.retryButton);
    d.panel->addChild(d.backButton);
    d.handlers.add(d.retryButton, platform::EventType::PointerDown, [this](platform::Event&) { retryRaceDownload(); });
    d.handlers.add(d.backButton, platform::EventType::PointerDown, [this](platform::Event&) { leaveRaceDownload(); });
    root->addChild(d.panel);
    d.failedShown = d.focusOffered = false;
    d.received = d.total = 0;
    showRaceDownloadProgress(runtime_.downloads().progress(d.files));
}

void Game::showRaceDownloadProgress(const platform::Downloads::Progress& progress) {
    RaceDownload& d = raceDownload;
    d.failedShown = progress.failed;
    d.received = progress.received;
    d.total = progress.total;
    d.retryButton->setVisible(progress.failed);
    d.backButton->setVisible(progress.failed);
    d.bar->clear();
    d.bar->setVisible(!progress.failed);
    if (progress.failed) {
        // The keys and a controller reach the two choices; back is the map.
        if (!d.focusOffered) offerFocus(d.panel, {"retry_btn", "mapBack_btn"}, [this] { leaveRaceDownload(); });
        d.focusOffered = true;
        d.line->setY(kLineOverChoices);
        d.line->setText("The track could not be downloaded.\nCheck the connection and try again.");
        return;
    }
    const double share = progress.total ? std::min(1.0, static_cast<double>(progress.received) / static_cast<double>(progress.total)) : 0;
    d.line->setY(kLineOverBar);
    d.bar->fillRect(kBarBack, kBarBackColour);
    d.bar->fillRect({kBarBack.x, kBarBack.y, kBarBack.width * share, kBarBack.height}, kBarColour);
    d.line->setText("Downloading the track: " + megabytes(progress.received) + " of " + megabytes(progress.total) + " MB");
}

void Game::retryRaceDownload() {
    if (!raceDownload.failedShown) return;
    playInterfaceCue("ClickSound");
    runtime_.downloads().retry(raceDownload.files);
}

void Game::closeRaceDownload() {
    RaceDownload& d = raceDownload;
    d.handlers.clear();
    if (d.panel) d.panel->removeFromParent();
    d.panel.reset();
    d.bar.reset();
    d.line.reset();
    d.retryButton.reset();
    d.backButton.reset();
    d.failedShown = false;
}

void Game::leaveRaceDownload() {
    // The map is still there under the closed transition: the transition goes, and the map takes
    // presses again as it did before the track was chosen. A bet placed for the race goes with it.
    closeRaceDownload();
    if (screenChange.transition1) screenChange.transition1->removeFromParent();
    screenChange = ScreenChange{};
    frameSteps_.off(FrameSteps::ScreenChange);
    bet = BetState{};
    playInterfaceCue("ClickSound");
    wireTrackSelect();
}

}  // namespace game
