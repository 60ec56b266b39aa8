/*
 * Renders a static run of a class to a trimmed image by building a small SVG document and handing
 * it to librsvg. documentBody and documentStart produce the text once; rasterize measures it, then
 * has draw paint it on a cairo surface, repeating with a wider margin if the art reaches the edge.
 * inkBox finds the drawn pixels and trimmed copies them out with their place in class units. The
 * methods keep their working data in locals and only read the library and the scale.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <tinyxml2.h>

#include "art_error.h"

namespace artc {

namespace {

using tinyxml2::XMLElement;

// The id of the group wrapped around the run's pieces, by which the first pass of rasterize asks
// librsvg to measure that group alone.
constexpr const char* kRunId = "__artc_run";

// Attributes that belong to the clip model, not to the drawing.
constexpr const char* kModelAttributes[] = {"id",          "data-frame", "data-label", "data-stop",
                                            "data-frames", "data-name",  "data-scale"};

// Apostrophes pass unchanged, because documentStart puts the result between double quotes. It is
// needed there since tinyxml2 hands out attribute values with their entities already decoded.
std::string escapeAttribute(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Ids an element and its subtree refer to: href="#id" and url(#id) anywhere in an attribute.
void collectReferences(const XMLElement& element, std::vector<std::string>& out) {
    // Ids are appended as found, duplicates included; documentBody drops repeats through its seen
    // set.
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        const std::string_view name = a->Name();
        const std::string_view value = a->Value();
        if ((name == "href" || name.ends_with(":href")) && value.starts_with("#")) {
            out.emplace_back(value.substr(1));
            continue;
        }
        // One attribute can hold several references, so the search resumes after each match:
        // "fill:url(#a);stroke:url(#b)" yields a and b. For the first, the match is at 5, the id
        // starts at 10 and the bracket is at 11.
        for (std::size_t pos = value.find("url(#"); pos != std::string_view::npos; pos = value.find("url(#", pos)) {
            pos += 5;
            const std::size_t close = value.find(')', pos);
            if (close == std::string_view::npos) break;
            std::string_view id = trim(value.substr(pos, close - pos));
            while (!id.empty() && (id.back() == '"' || id.back() == '\'')) id.remove_suffix(1);
            out.emplace_back(id);
        }
    }
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        collectReferences(*child, out);
}

// The walk starts at the node itself, so a root counts as being inside.
bool isInside(const tinyxml2::XMLNode* node, const std::set<const tinyxml2::XMLNode*>& roots) {
    for (; node; node = node->Parent())
        if (roots.count(node)) return true;
    return false;
}

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// The message of a GError, which it frees.
std::string takeMessage(GError* error) {
    // The text is copied before g_error_free releases the memory it lives in.
    if (!error) return "unknown error";
    std::string message = error->message;
    g_error_free(error);
    return message;
}

// Failures are reported at the owner's element in the source file, because a position in the
// generated text would mean nothing to whoever edits the art.
Handle parseDocument(const std::string& svg, const ClassTree& owner) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle)
        throw errorAt(owner.file->name, *owner.element, "librsvg cannot read the class's art: " + takeMessage(error));
    return Handle(handle);
}

// Finds the bounds of all pixels with nonzero alpha. The stride is in pixels, not bytes.
std::optional<Rasterizer::PixelBox> inkBox(const std::uint32_t* pixels, int width, int height, int stridePixels) {
    // An inverted box, so the first drawn row replaces every side through min and max, and right
    // stays -1 if nothing is drawn.
    Rasterizer::PixelBox box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stridePixels;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[x] >> 24) {
                first = x;
                break;
            }
        if (first < 0) continue;
        // Stops at first at the latest, which is known to be drawn, so last is always set.
        for (int x = width - 1; x >= first; --x)
            if (row[x] >> 24) {
                last = x;
                break;
            }
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last);
        box.top = std::min(box.top, y);
        // Rows are visited downwards, so the latest drawn row is the bottom one.
        box.bottom = y;
    }
    if (box.right < 0) return std::nullopt;
    return box;
}

}  // namespace

void Rasterizer::SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

// Returns a <defs> element followed by the wrapper group, without an enclosing <svg>, so the same
// text serves both the measuring and the drawing document. The source elements are only cloned,
// never changed.
std::string Rasterizer::documentBody(const ClassTree& owner, const StaticRun& run) const {
    tinyxml2::XMLDocument doc;
    XMLElement* defs = doc.NewElement("defs");
    XMLElement* wrapper = doc.NewElement("g");
    wrapper->SetAttribute("id", kRunId);
    doc.InsertEndChild(defs);
    doc.InsertEndChild(wrapper);

    // The pieces, inside clones of the groups they sit in. Consecutive pieces of one group share
    // its clone, so a group's opacity still applies to them together.
    std::vector<std::pair<const XMLElement*, XMLElement*>> open;  // (original group, its clone)
    std::set<const tinyxml2::XMLNode*> pieceRoots;
    for (const StaticPiece& piece : run.pieces) {
        std::size_t common = 0;
        while (common < open.size() && common < piece.ancestors.size() && open[common].first == piece.ancestors[common])
            ++common;
        // Keeps the groups shared with the previous piece and closes the rest. After a piece under
        // [A, B], one under [A, C] has common = 1: the clone of A is reused and only C is cloned,
        // as a second child of it.
        open.resize(common);
        for (std::size_t i = common; i < piece.ancestors.size(); ++i) {
            // A shallow clone takes the group's attributes but not its children, so siblings that
            // are not in this run stay out of the image.
            XMLElement* clone = piece.ancestors[i]->ShallowClone(&doc)->ToElement();
            clone->SetName("g");  // a <symbol> or <a> draws like a group here
            for (const char* attribute : kModelAttributes) clone->DeleteAttribute(attribute);
            clone->DeleteAttribute("viewBox");
            XMLElement* parent = open.empty() ? wrapper : open.back().second;
            parent->InsertEndChild(clone);
            open.emplace_back(piece.ancestors[i], clone);
        }
        XMLElement* parent = open.empty() ? wrapper : open.back().second;
        parent->InsertEndChild(piece.element->DeepClone(&doc));
        // Holds the source elements rather than their clones, because findById also returns source
        // elements and isInside compares addresses.
        pieceRoots.insert(piece.element);
    }

    // Everything the pieces refer to (gradients, patterns, clip paths, shapes used by <use>),
    // followed transitively, unless it is part of the run already.
    std::vector<std::string> pending;
    for (const StaticPiece& piece : run.pieces) collectReferences(*piece.element, pending);
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string id = std::move(pending.back());
        pending.pop_back();
        // Handling each id once also ends the loop when definitions refer to each other in a
        // circle.
        if (!seen.insert(id).second) continue;
        const XMLElement* target = library_.findById(*owner.file, id);
        if (!target) {
            warn(owner.file->name + ": class " + owner.name + " refers to unknown id '#" + id + "'");
            continue;
        }
        // Already drawn within the wrapper under its own id, and its references were collected
        // with its piece; a copy would only duplicate the id.
        if (isInside(target, pieceRoots)) continue;
        XMLElement* copy = target->DeepClone(&doc)->ToElement();
        if (tagName(*copy) == "symbol" || !copy->Attribute("id")) copy->SetAttribute("id", id.c_str());
        defs->InsertEndChild(copy);
        // Adds what the definition itself needs, such as a gradient that takes its stops from
        // another through href.
        collectReferences(*target, pending);
    }

    // The file's CSS applies to every run of it.
    for (const XMLElement* sheet : owner.file->styleSheets) defs->InsertEndChild(sheet->DeepClone(&doc));

    // Compact output adds no indentation or line breaks, which could otherwise become part of text
    // content.
    tinyxml2::XMLPrinter printer(nullptr, true);
    defs->Accept(&printer);
    wrapper->Accept(&printer);
    return printer.CStr();
}

// Returns the opening <svg> tag without its closing bracket: each caller appends its own size
// attributes and then ">".
std::string Rasterizer::documentStart(const ClassTree& owner) {
    // The namespaces of the source file, so prefixed attributes (xlink:href, editor extras) parse.
    std::string start = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    bool hasXlink = false;
    for (const tinyxml2::XMLAttribute* a = owner.file->document.RootElement()->FirstAttribute(); a; a = a->Next()) {
        const std::string_view name = a->Name();
        // Skips the plain xmlns too, which is already written above; a repeated attribute would
        // make the XML malformed.
        if (!name.starts_with("xmlns:")) continue;
        hasXlink = hasXlink || name == "xmlns:xlink";
        start += ' ';
        start += name;
        start += "=\"" + escapeAttribute(a->Value()) + "\"";
    }
    if (!hasXlink) start += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    return start;
}

// The text is built once and reused, since only the size and transform around it change between
// the passes.
std::optional<RasterImage> Rasterizer::rasterize(const ClassTree& owner, const StaticRun& run) const {
    const std::string body = documentBody(owner, run);
    const std::string start = documentStart(owner);

    // Pass 1: where the run draws, in class units. A 1x1 document without a viewBox: the
    // viewport's units are the class units.
    RsvgRectangle ink{}, logical{};
    {
        const Handle handle = parseDocument(start + " width=\"1\" height=\"1\">" + body + "</svg>", owner);
        GError* error = nullptr;
        const std::string runRef = std::string("#") + kRunId;
        const RsvgRectangle viewport{0, 0, 1, 1};
        if (!rsvg_handle_get_geometry_for_layer(handle.get(), runRef.c_str(), &viewport, &ink, &logical, &error))
            throw errorAt(owner.file->name, *owner.element,
                          "librsvg cannot measure the class's art: " + takeMessage(error));
    }
    // Returning here also guarantees that largest below is positive before it is used as a
    // divisor.
    if (ink.width <= 0 || ink.height <= 0) return std::nullopt;

    // Pass 2: draw the measured box, with a margin, on a pixel grid aligned to whole pixels of
    // class space, and trim to what was drawn. librsvg's estimate can fall short (filters); when
    // the drawing touches the canvas edge, draw again with a wider margin.
    const double wanted = owner.rasterScale > 0 ? owner.rasterScale : scale_;
    const double largest = std::max(ink.width, ink.height);
    // Grows from 4 to 32 to 256 over at most three attempts.
    int margin = 4;  // pixels
    for (int attempt = 0;; ++attempt) {
        // Too big for the largest page at full detail: fewer pixels per unit, same place in the class.
        const double scale = std::min(wanted, (kMaxImagePixels - 2.0 - 2.0 * margin) / largest);
        // floor also rounds negative positions outwards, where a bare cast would move them towards
        // zero. With ink.x = 10.3, ink.width = 5 and scale 2, originX is 20 - 4 = 16 and the width
        // is 31 + 4 - 16 = 19 pixels.
        Canvas canvas;
        canvas.originX = static_cast<int>(std::floor(ink.x * scale)) - margin;
        canvas.originY = static_cast<int>(std::floor(ink.y * scale)) - margin;
        canvas.width = static_cast<int>(std::ceil((ink.x + ink.width) * scale)) + margin - canvas.originX;
        canvas.height = static_cast<int>(std::ceil((ink.y + ink.height) * scale)) + margin - canvas.originY;
        const Surface surface = draw(owner, start, body, canvas, scale);

        const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
        // Cairo gives the stride in bytes, while data is indexed in 32-bit pixels.
        const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
        const std::optional<PixelBox> box = inkBox(data, canvas.width, canvas.height, stride);
        if (!box) return std::nullopt;
        // Ink on the outermost row or column means that more may lie beyond it.
        const bool clipped =
            box->left == 0 || box->top == 0 || box->right == canvas.width - 1 || box->bottom == canvas.height - 1;
        if (clipped && attempt < 2) {
            margin *= 8;
            continue;
        }
        if (clipped) warn(owner.file->name + ": class " + owner.name + ": art drawn far outside its shapes is cut off");
        // The limit includes the margin: at a wanted scale of 2 the first attempt reduces runs
        // longer than (4094 - 2 - 8) / 2 = 2042 units, while the third, with margin 256, already
        // does so above 1790.
        if (scale < wanted) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "a static run of %.0fx%.0f units is drawn at %.2f pixels per unit (not %.2f) to fit a page",
                          ink.width, ink.height, scale, wanted);
            warn(owner.file->name + ": class " + owner.name + ": " + text);
        }
        // Copies the pixels, so the image stays valid after the surface that owns data is
        // destroyed.
        return trimmed(data, stride, *box, canvas, scale);
    }
}

Rasterizer::Surface Rasterizer::draw(const ClassTree& owner, const std::string& start, const std::string& body,
                                     const Canvas& canvas, double scale) {
    std::ostringstream open;
    // 17 significant digits reproduce a double exactly; the default of 6 could shift or resize
    // large art slightly.
    open.precision(17);
    // The viewBox equals the canvas size, so one SVG unit is one pixel, and the matrix maps class
    // unit u to pixel u * scale - originX. With scale 2 and originX 16, unit 10.3 lands at 4.6,
    // just inside the margin of 4.
    open << start << " width=\"" << canvas.width << "\" height=\"" << canvas.height << "\" viewBox=\"0 0 "
         << canvas.width << ' ' << canvas.height << "\"><g transform=\"matrix(" << scale << " 0 0 " << scale << ' '
         << -canvas.originX << ' ' << -canvas.originY << ")\">";
    const Handle handle = parseDocument(open.str() + body + "</g></svg>", owner);

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height));
    // Cairo reports a failed creation through the surface's status instead of returning null.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw errorAt(
            owner.file->name, *owner.element,
            "cannot allocate a " + std::to_string(canvas.width) + "x" + std::to_string(canvas.height) + " image");
    {
        // The block destroys the context, and its hold on the surface, before the pixels are read.
        const std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, static_cast<double>(canvas.width), static_cast<double>(canvas.height)};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
            throw errorAt(owner.file->name, *owner.element,
                          "librsvg cannot draw the class's art: " + takeMessage(error));
    }
    // Finishes any pending drawing, which cairo requires before the pixel memory is accessed
    // directly.
    cairo_surface_flush(surface.get());
    return surface;
}

RasterImage Rasterizer::trimmed(const std::uint32_t* data, int stride, const PixelBox& box, const Canvas& canvas,
                                double scale) {
    RasterImage image;
    const int inkWidth = box.right - box.left + 1;
    // One clear pixel on each side; the zero fill below provides it, and the copy starts at row 1,
    // column 1.
    image.width = inkWidth + 2;
    image.height = box.bottom - box.top + 1 + 2;
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    for (int y = box.top; y <= box.bottom; ++y) {
        const std::uint32_t* src = data + static_cast<std::ptrdiff_t>(y) * stride + box.left;
        std::uint32_t* dst =
            image.pixels.data() + static_cast<std::size_t>(y - box.top + 1) * static_cast<std::size_t>(image.width) + 1;
        // Copied row by row because the canvas stride and the image width differ.
        std::memcpy(dst, src, static_cast<std::size_t>(inkWidth) * sizeof(std::uint32_t));
    }
    // Pixel (px, py) of the canvas covers class units [(originX + px) / scale, ...).
    image.local = {(canvas.originX + box.left - 1) / scale, (canvas.originY + box.top - 1) / scale, image.width / scale,
                   image.height / scale};
    // With originX 16, box.left 4, inkWidth 10 and scale 2, ink starts at 10 and is 5 units wide,
    // while local starts one pixel earlier at 9.5 and is 6 wide.
    image.ink = {(canvas.originX + box.left) / scale, (canvas.originY + box.top) / scale, inkWidth / scale,
                 (box.bottom - box.top + 1) / scale};
    return image;
}

}  // namespace artc
