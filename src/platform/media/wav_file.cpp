#include "platform/media/wav_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// WAVE fields are little-endian whatever the machine.
void put16(std::vector<char>& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::vector<char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putText(std::vector<char>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

}  // namespace

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate, std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    putText(bytes, "RIFF");
    put32(bytes, 36 + dataBytes);
    putText(bytes, "WAVEfmt ");
    put32(bytes, 16);  // size of the format block
    put16(bytes, 1);   // integer PCM
    put16(bytes, 1);   // mono
    put32(bytes, static_cast<std::uint32_t>(sampleRate));
    put32(bytes, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    put16(bytes, 2);                                           // bytes per frame
    put16(bytes, 16);                                          // bits per sample
    putText(bytes, "data");
    put32(bytes, dataBytes);
    for (const std::int16_t s : samples) put16(bytes, static_cast<std::uint16_t>(s));

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
