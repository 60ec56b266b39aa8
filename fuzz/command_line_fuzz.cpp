// The command-line parser given any arguments (the input split at NUL bytes): never crashes, and
// a refusal is one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "shell/command_line.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    const game::CommandLineResult result = game::parseCommandLine(args);
    if (!result.options) {
        if (result.error.empty() || result.error.find('\n') != std::string::npos) std::abort();
        for (const char c : result.error)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();  // bad input is shown escaped
    }
    return 0;
}
