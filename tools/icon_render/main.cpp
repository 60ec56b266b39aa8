// Renders an SVG icon to square PNG files, one per size: icon_render SOURCE.svg OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE.png. Used at build time for the desktop icon's bitmap sizes.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// These deleters let unique_ptr drop the C libraries' references on every path out, including the
// early returns.
struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleRelease {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// Draws the icon into a new size by size image and writes it to `out`. It prints its own message
// on failure, so the caller only has to stop.
bool render(RsvgHandle* svg, int size, const std::filesystem::path& out) {
    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    // Declared after the surface, so the context is released first.
    std::unique_ptr<cairo_t, ContextRelease> cairo(cairo_create(surface.get()));
    // The viewport covers the whole image, so the drawing is scaled to the requested size instead
    // of using the document's own.
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(svg, cairo.get(), &viewport, &error)) {
        std::fprintf(stderr, "icon_render: %s\n", error != nullptr ? error->message : "cannot render");
        // A GError that was filled in belongs to the caller and has to be freed here, after its
        // message is printed.
        if (error != nullptr) g_error_free(error);
        return false;
    }
    // Finishes pending drawing before the pixels are read for the PNG.
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "icon_render: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_render SOURCE.svg OUTDIR SIZE...\n");
        return 2;
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleRelease> svg(rsvg_handle_new_from_file(argv[1], &error));
    if (!svg) {
        std::fprintf(stderr, "icon_render: %s: %s\n", argv[1], error != nullptr ? error->message : "cannot read");
        if (error != nullptr) g_error_free(error);
        return 1;
    }
    const std::filesystem::path outDir = argv[2];
    std::filesystem::create_directories(outDir);
    // Each size is checked only when its turn comes, so files for earlier sizes remain if a later
    // one is bad. The SVG is parsed once and drawn again for every size.
    for (int i = 3; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The number must fill the whole argument, so "48px" is refused, while "48" goes on to
        // write 48x48.png.
        if (ec != std::errc() || end != text.data() + text.size() || size < 1 || size > 4096) {
            std::fprintf(stderr, "icon_render: bad size %s\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!render(svg.get(), size, outDir / name)) return 1;
    }
    return 0;
}
