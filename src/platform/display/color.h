#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// An opaque colour, 0..255 per channel.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    static constexpr Rgb fromHex(std::uint32_t rgb) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb)};
    }
    friend bool operator==(Rgb, Rgb) = default;
};

// Colour effect of an object, applied to each channel c (0..255) of what it draws:
//   tinted     = (1 - tintAmount) * c + tintAmount * tint
//   result     = tinted + brightnessOffset(brightness)
// A brightness of 1 changes nothing and 3 adds 200 to each channel; between and beyond those
// points the offset is linear. Effects of nested objects compose parent-over-child.
struct ColorEffect {
    Rgb tint{};
    double tintAmount = 0;  // 0..1
    double brightness = 1;  // 1 = unchanged

    static double brightnessOffset(double brightness) { return 100.0 * (brightness - 1.0); }

    bool isIdentity() const { return tintAmount == 0 && brightness == 1; }

    // The channel value an object with this effect draws for an own channel value.
    double applyChannel(double own, std::uint8_t tintChannel) const {
        const double tinted = (1 - tintAmount) * own + tintAmount * tintChannel;
        return std::clamp(tinted + brightnessOffset(brightness), 0.0, 255.0);
    }
};

// The flattened colour transform used when drawing: channel' = mul * channel + add (per channel,
// 0..255 units). Composes exactly the affine per-channel maps of nested ColorEffects.
struct ColorTransform {
    double mul[3] = {1, 1, 1};
    double add[3] = {0, 0, 0};

    static ColorTransform fromEffect(const ColorEffect& e) {
        ColorTransform t;
        const std::uint8_t tint[3] = {e.tint.r, e.tint.g, e.tint.b};
        const double offset = ColorEffect::brightnessOffset(e.brightness);
        for (int i = 0; i < 3; ++i) {
            t.mul[i] = 1 - e.tintAmount;
            t.add[i] = e.tintAmount * tint[i] + offset;
        }
        return t;
    }
    // (outer ∘ inner): inner is applied first.
    static ColorTransform compose(const ColorTransform& outer, const ColorTransform& inner) {
        ColorTransform t;
        for (int i = 0; i < 3; ++i) {
            t.mul[i] = outer.mul[i] * inner.mul[i];
            t.add[i] = outer.mul[i] * inner.add[i] + outer.add[i];
        }
        return t;
    }
    bool isIdentity() const {
        for (int i = 0; i < 3; ++i)
            if (mul[i] != 1 || add[i] != 0) return false;
        return true;
    }
};

}  // namespace platform
