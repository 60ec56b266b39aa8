// Renders one class of the compiled art to a PNG, to look at art before any screen shows it:
//   clip_shot ART_DIR CLASS OUT.png [--frame N] [--goto LABEL]
// The class is placed at its authored origin (0,0) on the 640x480 stage, over a grey checker
// board so transparent parts show. A clip with a timeline is stopped on frame 1, on frame N, or
// on the frame of LABEL. Exit 0 on success, 1 when the art or the picture fails, 2 on bad usage.

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/clip_library.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/display/draw_list.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace {

constexpr std::string_view kUsage = "usage: clip_shot ART_DIR CLASS OUT.png [--frame N] [--goto LABEL]";
constexpr double kCheckerSquare = 16;  // stage units

// What the command line asked for. parse never returns both `frame` and `label`; when neither is
// set, main shows frame 1.
struct Options {
    std::string artDir;
    std::string className;
    std::string outPath;
    std::optional<int> frame;
    std::optional<std::string> label;
};

// The options, or nullopt with `error` set.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    int positional = 0;
    // Options may stand before, between or after the three positional arguments, which are told
    // apart only by their order.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frame" || arg == "--goto") {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, so "--goto --frame"
            // asks for a label named "--frame". When an option is repeated, the last value stays.
            const std::string_view value = argv[++i];
            if (arg == "--goto") {
                o.label = std::string(value);
                continue;
            }
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The number must fill the whole value, so "3x", an empty value, "0" and a number too
            // large for int are all refused. The upper limit depends on the clip and is checked in
            // main.
            if (ec != std::errc{} || end != value.data() + value.size() || n < 1) {
                error = "--frame wants a frame number from 1, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            o.frame = n;
        } else if (arg.starts_with("--")) {
            // Only a double dash marks an option; "-x" counts as a positional argument.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (positional == 0) {
            o.artDir = arg, ++positional;
        } else if (positional == 1) {
            o.className = arg, ++positional;
        } else if (positional == 2) {
            o.outPath = arg, ++positional;
        } else {
            error = "too many arguments";
            return std::nullopt;
        }
    }
    if (positional != 3) {
        error = "ART_DIR, CLASS and OUT.png are needed";
        return std::nullopt;
    }
    if (o.frame && o.label) {
        error = "--frame and --goto exclude each other";
        return std::nullopt;
    }
    return o;
}

// Builds the background as one shape of filled squares. On a 640x480 stage, 16-unit squares give
// 40 columns and 30 rows, and the parity of row plus column alternates the two greys.
std::shared_ptr<platform::Shape> checkerBoard() {
    auto board = std::make_shared<platform::Shape>();
    const platform::Rgb light{0x8a, 0x8a, 0x8a}, dark{0x6e, 0x6e, 0x6e};
    const int columns = static_cast<int>(platform::Stage::kWidth / kCheckerSquare);
    const int rows = static_cast<int>(platform::Stage::kHeight / kCheckerSquare);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            board->fillRect({column * kCheckerSquare, row * kCheckerSquare, kCheckerSquare, kCheckerSquare},
                            (row + column) % 2 ? dark : light);
    return board;
}

// Returns the exit code for a failure of the art or the picture, so that main can report and leave
// in one statement.
int fail(const std::string& message) {
    std::cerr << "clip_shot: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parse(argc, argv, error);
    if (!options) {
        std::cerr << "clip_shot: " << error << " (" << kUsage << ")\n";
        return 2;
    }

    // `error` is reused by each step that can fail and is read only right after that step has
    // reported failure.
    auto library = platform::ClipLibrary::load(options->artDir, error);
    if (!library) return fail(error);
    // Checked before create so that a mistyped class name gets its own message.
    if (!library->has(options->className)) return fail("no class '" + options->className + "' in " + options->artDir);

    const std::shared_ptr<platform::Clip> clip = library->create(options->className);
    if (options->label) {
        // The label is checked first, so a wrong one ends in an error instead of a picture of some
        // other frame.
        if (!clip->hasLabel(*options->label))
            return fail("class '" + options->className + "' has no frame label '" + *options->label + "'");
        clip->gotoAndStop(std::string_view(*options->label));
    } else {
        // parse has already ensured that the number is at least 1, so only the upper end is left
        // to test: frame 5 of a 3-frame clip is refused here.
        if (options->frame && *options->frame > clip->totalFrames())
            return fail("class '" + options->className + "' has " + std::to_string(clip->totalFrames()) +
                        " frames, not " + std::to_string(*options->frame));
        clip->gotoAndStop(options->frame.value_or(1));
    }

    auto stage = std::make_shared<platform::Stage>();
    // The board is added before the clip so that it lies behind it and shows through the
    // transparent parts.
    stage->addChild(checkerBoard());
    stage->addChild(clip);

    // The target gets its page art from the same library that made the clip, so the draw list and
    // the pictures it refers to belong together.
    auto target = platform::OffscreenTarget::create(platform::PageArt::fromAtlas(library->atlas()), error);
    if (!target) return fail(error);
    platform::DrawListBuilder builder;
    platform::DrawList list;
    // The list is built from the stage as it is now, so the clip must already be stopped on its
    // frame and attached.
    builder.build(*stage, list);
    target->render(list, platform::RenderQuality::High);
    if (!target->savePng(options->outPath, error)) return fail(error);
    std::cout << options->className << " frame " << clip->currentFrame() << "/" << clip->totalFrames() << " -> "
              << options->outPath << "\n";
    return 0;
}
