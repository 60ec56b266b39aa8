#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one seedable source of random numbers. A run with the same seed and the same input replays
// exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform in [0, 1).
    double next() { return std::generate_canonical<double, 53>(engine_); }
    // Uniform whole number in [0, n); n > 0.
    int below(int n) { return static_cast<int>(next() * n) % n; }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
