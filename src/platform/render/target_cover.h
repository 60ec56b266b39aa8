#pragma once

#include <optional>
#include <span>

#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/render/page_art.h"

namespace platform {

// Whether the opaque parts of a list's items paint every pixel of a `width` x `height` target
// drawn through `view` (stage units to target pixels), so nothing the target held before can
// show and it need not be cleared. Counted as opaque: uncut rects at full alpha, and the solid
// part (PageArt::Image::solid) of uncut images at full alpha, drawn from the level the renderer
// picks for them and taken in by a texel and a half of that level, as reduced copies round the
// part inwards and filtering blends in the texels beside it. A pixel counts when its centre lies
// inside one of them; the order of the items does not matter, since every pixel's last opaque
// paint covers whatever lay below it.
//
// Conservative: only the kMaxCovers largest such items are looked at, and a pixel centre within
// kCoverMargin of an edge is taken as outside.
inline constexpr std::size_t kMaxCovers = 16;
inline constexpr double kCoverMargin = 0.01;  // target pixels

bool coversTarget(const DrawList& list, std::span<const PageArt::Image> images, double atlasScale, const Affine& view,
                  int width, int height);

// The colour of the list's opening rect when it is opaque, uncut and covers the whole `width` x
// `height` target through `view`: a scene's backdrop, which a backend draws as its clear.
std::optional<Rgb> backdropOf(const DrawList& list, const Affine& view, int width, int height);

// How a backend starts a frame on a target it redraws whole: with a clear of `colour` (the
// backdrop's, else black) and the items from `firstItem` on (1 when the clear stands for the
// backdrop), or, when the list's opaque parts cover the target, with no clear at all, as it
// would only be painted over.
struct FrameClear {
    bool clear = true;
    Rgb colour{0, 0, 0};
    std::size_t firstItem = 0;
};
FrameClear frameClearOf(const DrawList& list, std::span<const PageArt::Image> images, double atlasScale, const Affine& view,
                        int width, int height);

// The part of an image item's rect (its local units) whose drawn pixels are all opaque when the
// image is read from reduced copy `level`: its solid part taken in by a texel and a half of that
// level, as reduced copies round the part inwards and filtering blends in the texels beside it.
// Empty when the image has no solid part or too little of one.
Rect opaquePartOf(const PageArt::Image& image, const Rect& rect, std::size_t level);

}  // namespace platform
