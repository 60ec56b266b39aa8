/*
 * Builds the chain of ever smaller copies of an image: reduceImage calls halved on the image and
 * then on each result, so errors of rounding carry from copy to copy but no copy rereads the
 * original.
 */
#include "reduced_images.h"

namespace artc {

RasterImage halved(const RasterImage& image) {
    RasterImage out;
    out.width = (image.width + 1) / 2;
    out.height = (image.height + 1) / 2;
    out.local = image.local;
    out.ink = image.ink;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    const auto at = [&](int x, int y) -> std::uint32_t {
        // Only odd sizes get here: a width of 5 gives 3 columns, and the last one reads column 5.
        if (x >= image.width || y >= image.height) return 0;
        return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const std::uint32_t four[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                           at(2 * x + 1, 2 * y + 1)};
            std::uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Each channel is averaged alone: 255, 255, 0, 0 gives (510 + 2) / 4 = 128, and
                // four times 255 stays 255.
                std::uint32_t sum = 2;  // rounds to nearest
                for (const std::uint32_t p : four) sum += (p >> shift) & 0xffu;
                pixel |= (sum / 4) << shift;
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = pixel;
        }
    return out;
}

ReducedCopies reduceImage(const RasterImage& image) {
    ReducedCopies reduced;
    reduced.copies.push_back(halved(image));
    while (static_cast<int>(reduced.copies.size()) < ReducedCopies::kMaxCopies) {
        const RasterImage& last = reduced.copies.back();
        // A 20x10 image gives 10x5, then 5x3, and stops because 3 is not above kMinSide.
        if (last.width <= ReducedCopies::kMinSide || last.height <= ReducedCopies::kMinSide) break;
        RasterImage next = halved(last);
        reduced.copies.push_back(std::move(next));
    }
    return reduced;
}

}  // namespace artc
