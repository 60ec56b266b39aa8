/*
 * Turns a cairo page into a PNG. straightFromPremultiplied converts the pixels into a
 * StraightPage, bleedEdgeColour may then fill in colour under its clear pixels, and writePng
 * stores it through libpng. The functions share no state but the page, and each computes offsets
 * from width and height, so rgba must hold exactly width * height * 4 bytes.
 */
#include "page_png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace artc {

StraightPage straightFromPremultiplied(const unsigned char* data, int width, int height, int stride) {
    StraightPage page{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* out = page.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            // Cairo stores a pixel as one native-endian 32-bit value with alpha in the top byte,
            // so shifts find the channels whatever the byte order.
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Skipping clear pixels leaves them all zero and keeps the division by a below from
            // dividing by zero.
            if (a == 0) continue;
            // Premultiplied to straight, rounded to nearest (as cairo's own PNG writer does).
            const auto unpremultiply = [a](unsigned c) { return static_cast<std::uint8_t>((c * 255 + a / 2) / a); };
            // With a = 128 and a stored red of 64, this gives (64 * 255 + 64) / 128 = 128.
            out[0] = unpremultiply((p >> 16) & 0xffu);
            out[1] = unpremultiply((p >> 8) & 0xffu);
            out[2] = unpremultiply(p & 0xffu);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return page;
}

void bleedEdgeColour(StraightPage& page, int reach) {
    const int w = page.width, h = page.height;
    // 0: clear and not yet coloured; 1: drawn or coloured by an earlier pass.
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
    // Seeded from alpha, which this function never writes, so drawn pixels start as known and are
    // skipped below.
    for (std::size_t i = 0; i < known.size(); ++i) known[i] = page.rgba[i * 4 + 3] != 0;
    std::vector<std::size_t> coloured;
    for (int pass = 0; pass < reach; ++pass) {
        coloured.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * w + x;
                if (known[at]) continue;
                // The mean colour of the known pixels among the eight around it.
                unsigned sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
                        if (!known[n]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += page.rgba[n * 4 + c];
                        ++count;
                    }
                if (count == 0) continue;
                // Adding count / 2 rounds to nearest: values 100 and 201 sum to 301, and (301 + 1)
                // / 2 = 151.
                for (int c = 0; c < 3; ++c) page.rgba[at * 4 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
                coloured.push_back(at);
            }
        // A pass that colours nothing leaves known unchanged, so later passes would find nothing
        // either.
        if (coloured.empty()) break;
        for (const std::size_t at : coloured) known[at] = 1;  // after the pass, so each pass reaches one pixel
    }
}

std::string writePng(const StraightPage& page, const std::string& path) {
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return "cannot write " + path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start writing " + path;
    }
    // Built before setjmp, because a libpng error jumps back there and must not skip the vector's
    // destructor.
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(page.height));
    for (int y = 0; y < page.height; ++y) rows[static_cast<std::size_t>(y)] = page.rgba.data() + static_cast<std::size_t>(y) * page.width * 4;
    // libpng reports errors by jumping here; the write struct is freed by hand, while the file
    // closes through its unique_ptr.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng keeps only these pointers, so rows and page must stay alive until png_write_png
    // returns.
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace artc
