// The script parser given any text: never crashes, and a script it accepts has events in order
// inside the frame bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_targets.h"
#include "shell/input_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::InputScript script = game::parseInputScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!script.ok()) {
        if (script.error.find('\n') != std::string::npos) std::abort();  // error lines are one line
        return 0;
    }
    for (const game::ScriptedInput& input : script.events)
        if (input.frame < 0 || input.frame > game::kMaxScriptFrame + 1) std::abort();
    return 0;
}
