#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/frame_pacer.h"
#include "platform/anim/motion_pacer.h"
#include "platform/assets/clip_library.h"
#include "platform/render/backend.h"
#include "platform/media/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "race/autopilot.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/input_script.h"
#include "shell/script_runner.h"
#include "shell/sound_bank.h"

namespace app {

// One run of the program: the device, the runtime, the game and what the command line asked for
// (scripted input, the autopilot, screenshots, the stop condition, the state dump).
class Session {
public:
    // Where a run's data is: the compiled art, the sound files, the window's icon (a PNG).
    struct DataFiles {
        std::string artDir;
        std::string soundDir;
        std::string windowIcon;
    };
    // Null with `error` set when the art or the device cannot be opened.
    static std::unique_ptr<Session> create(const game::CommandLine& options, const DataFiles& data, std::string& error);
    ~Session();

    // Runs until the window closes or the stop condition holds; returns the exit code.
    int run();
#if defined(__EMSCRIPTEN__)
    // A window run in a page: hands the session to the page's display loop, which runs it pass
    // by pass until the run ends, and returns at once. The loop owns the session from then on,
    // so nothing it needs lives on main()'s stack.
    static void runInBrowser(std::unique_ptr<Session> session);
#endif

private:
    explicit Session(game::CommandLine options) : options_(std::move(options)) {}

    // One game frame: this frame's input, the autopilot, the step, the frame's screenshot. A
    // window's pass loads only in its first frame (see Runtime::Loading).
    void frame(platform::Runtime::Loading loading = platform::Runtime::Loading::Do);
    // One pass of a window run: input, the game frames that real time owes, one present.
    void windowPass();
    // Draws and presents the stage, between steps as `choice` says, and tells the game whether
    // this machine keeps up with smooth motion.
    void present(const platform::PresentChoice& choice);
    // What a run does when it ends (the --until report, the screenshot, the dump); the exit code.
    int endRun();
    void deliver(const platform::InputEvent& event);
    bool finished() const;
    bool screenshot(const std::string& path);

    game::CommandLine options_;
    std::shared_ptr<platform::ClipLibrary> clips_;
    std::unique_ptr<platform::Backend> backend_;
    std::unique_ptr<platform::AudioDevice> audio_;
    platform::LocalAdService ads_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<game::Game> game_;
    std::optional<game::Autopilot> autopilot_;
    // Queues the loading of the package: the first screen's art pages, then the sounds from
    // `soundDir` when there is a device to play them (a run straight into a race leaves the
    // menus' music until the way back).
    void queuePackage(const std::optional<std::string>& soundDir);

    game::InputScript scriptInput_;
    game::ScriptRunner script_;
    platform::DrawList drawList_;
    platform::DrawListBuilder drawBuilder_;
    std::vector<platform::InputEvent> input_;
    std::optional<platform::FramePacer> pacer_;  // made by the first window pass
    std::optional<platform::MotionPacer> motionPacer_;  // likewise
    bool quit_ = false;
    bool untilReached_ = false;
    bool scriptedPadFailed_ = false;  // reported once
    int exitCode_ = 0;
};

}  // namespace app
