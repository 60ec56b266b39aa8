#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes mono 16-bit PCM as a RIFF/WAVE file. False with `error` set when the file cannot be
// written.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate, std::string& error);

}  // namespace platform
