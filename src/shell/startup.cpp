// Start-up: the loader step with the preloader while the game's package loads, the intro, and the
// creation of what lives for the whole run, ending on the main menu.

#include <algorithm>

#include "shell/game.h"

namespace game {

void Game::init() {
    frameSteps_.on(FrameSteps::Loader);
}

void Game::onLoaderFrame() {
    if (startup.appState == 0)
        runPreloader();
    else if (startup.appState == 1)
        startIntro();
}

void Game::runPreloader() {
    if (startup.preloaderShown) return;
    platform::PackageLoader& loader = runtime_.loader();
    if (loader.loadedBytes() == loader.totalBytes()) {  // everything is here already
        closePreloader();
        return;
    }
    startup.preloader = runtime_.clips().create("PreloaderScreen");
    platform::Clip& screen = *startup.preloader;
    offerOutsidePages(screen, startup.preloaderButtons);
    const auto sponsor = screen.childByName("sponsor_btn");
    if (const auto play = screen.childByName("play_btn")) play->setVisible(false);
    if (sponsor) {
        sponsor->setChildrenTakeInput(false);
        for (std::size_t i = 0; i < config.sponsorTexts.size(); ++i)
            platform::setChildText(*sponsor, "txt" + std::to_string(i + 1), config.sponsorTexts[i]);
    }
    startup.progressListener = loader.onProgress([this] { onLoadProgress(); });
    startup.completeListener = loader.onComplete([this] { onLoadComplete(); });
    startup.preloaderShown = true;
    onLoadProgress();  // the bar shows what has loaded before the first progress report
    root->addChild(startup.preloader);
}

void Game::onLoadProgress() {
    const platform::PackageLoader& loader = runtime_.loader();
    const std::uint64_t total = std::max<std::uint64_t>(loader.totalBytes(), 1);
    startup.loadPercent = static_cast<int>(loader.loadedBytes() * 100 / total);
    if (!startup.preloader) return;
    if (const auto bar = startup.preloader->childByName("loadBar_mc")) bar->setScaleX(startup.loadPercent / 100.0);
    platform::setChildText(*startup.preloader, "percent_txt", std::to_string(startup.loadPercent) + "%");
}

void Game::onLoadComplete() {
    platform::PackageLoader& loader = runtime_.loader();
    loader.removeListener(startup.progressListener);
    loader.removeListener(startup.completeListener);
    startup.progressListener = startup.completeListener = 0;
    closePreloader();
}

void Game::closePreloader() {
    if (startup.preloader) {
        startup.preloaderButtons.clear();
        startup.preloader->removeFromParent();
        startup.preloader.reset();
    }
    playGameFrames();
}

void Game::playGameFrames() {
    root->gotoAndPlay(3);  // frame 4 stops it
    startup.appState = 1;
}

void Game::startIntro() {
    frameSteps_.off(FrameSteps::Loader);
    startup.intro = runtime_.clips().create("IntroClip");
    root->addChild(startup.intro);
    frameSteps_.on(FrameSteps::Intro);
}

void Game::onIntroFrame() {
    if (!startup.intro || startup.intro->currentLabel() != "end") return;
    frameSteps_.off(FrameSteps::Intro);
    startup.intro->removeFromParent();
    startup.intro.reset();
    startGame();
}

void Game::startGame() {
    // The sound objects are the device's cues, made while the package loaded; the volume
    // objects take the levels and the three channels start empty.
    effectsVolume.level = volumes.globalSoundLevel;
    musicVolume.level = volumes.globalMusicLevel;
    engineChannel.reset();
    musicChannel.reset();
    effectChannel.reset();
    // The race objects that outlive a race (the bike) were made with the game; the scene's
    // layers are made fresh by every race setup.
    career = CareerRecord{};
    loadCareer(config.saveDir);
    showMainMenu();
    // The menus are up: the rest of the package may come meanwhile (a browser fetching it).
    runtime_.downloads().fetchRestInBackground();
}

void Game::startWithoutMenus() {
    // Headless runs (the virtual clock) load everything now, so every run takes the same frames.
    // A window's first frame does not wait for the sounds to be made: the loader goes on with
    // them over the first frames, the race's first sounds first, while the race is set up.
    if (runtime_.clock().mode() == platform::Clock::Mode::Virtual) runtime_.loader().finishAll();
    frameSteps_.off(FrameSteps::Loader);
    frameSteps_.off(FrameSteps::Intro);
    if (startup.preloader) closePreloader();
    if (startup.intro) {
        startup.intro->removeFromParent();
        startup.intro.reset();
    }
    root->gotoAndStop(4);
    startup.appState = 1;
}

void Game::setupRaceWithoutMenus(int slot) {
    startWithoutMenus();
    track.currentTrack = slot;
    career.firstRaceHelpPending = false;
    loadTrackData();
    setupRace();
}

}  // namespace game
