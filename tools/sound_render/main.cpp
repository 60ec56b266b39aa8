// Renders every synthesized sound cue to a WAV file, to listen to and to measure:
//   sound_render OUTDIR
// and prints how long each recipe took.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/media/synth.h"
#include "platform/media/wav_file.h"
#include "shell/sound_bank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_render OUTDIR\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    // With an error_code the call reports failure through `ec` instead of throwing, and a folder
    // that already exists is not an error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "sound_render: cannot make " << outDir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    double totalMs = 0;
    for (const game::SoundCue& cue : game::soundCues()) {
        // Music cues are left out, so they appear neither as files nor in the total.
        if (cue.kind == game::CueKind::Music) continue;
        const auto start = Clock::now();
        const std::vector<std::int16_t> pcm = game::renderCue(cue.name);
        // The clock is read before the file is written, so the time covers renderCue alone and not
        // the disk.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        totalMs += ms;
        const std::string path = (outDir / (std::string(cue.name) + ".wav")).string();
        std::string error;
        if (!platform::writeWav(path, pcm, platform::synth::kSampleRate, error)) {
            std::cerr << "sound_render: " << error << "\n";
            // The first file that cannot be written ends the run; files written before it stay.
            return 1;
        }
        // The length in seconds is the number of samples divided by the sample rate. The temporary
        // string lives until printf returns, so its c_str() stays valid for the call.
        std::printf("%-18s %6.2f s  rendered in %6.1f ms\n", std::string(cue.name).c_str(),
                    static_cast<double>(pcm.size()) / platform::synth::kSampleRate, ms);
    }
    std::printf("all cues rendered in %.1f ms\n", totalMs);
    return 0;
}
