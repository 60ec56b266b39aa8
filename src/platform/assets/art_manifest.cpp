/*
 * Turns manifest.json into the flat vectors of ArtManifest and checks each value it takes on the
 * way. ManifestParser works in a fixed order: pages, images, class names, class contents and last
 * the search for cycles, because each stage checks its references against what earlier ones
 * stored. Small typed readers such as number() and rect() fetch the values and are handed a
 * `where` text that names the place in the file. A fault is thrown from any depth and becomes
 * nullopt plus a message in readArtManifest().
 */
#include "platform/assets/art_manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace platform {

// The columns (a, b) and (c, d) are the images of the two axes. The length and angle of the first
// give scaleX and rotation, and dividing the determinant by scaleX gives scaleY with its sign, so
// a mirror image first shows up as a negative scaleY.
ChildPlacement decomposeTransform(const Affine& m) {
    ChildPlacement p;
    p.x = m.tx;
    p.y = m.ty;
    const double det = m.determinant();
    p.scaleX = std::hypot(m.a, m.b);
    // Below this length the first column has no usable direction, and the division by scaleX would
    // blow up.
    if (p.scaleX > 1e-12) {
        p.rotation = std::atan2(m.b, m.a) * 180.0 / M_PI;
        p.scaleY = det / p.scaleX;
    } else {
        // The first column collapsed: take the direction from the second.
        p.scaleX = 0;
        p.scaleY = std::hypot(m.c, m.d);
        p.rotation = std::atan2(-m.c, m.d) * 180.0 / M_PI;
    }
    // Half a turn together with negating both scales leaves the matrix unchanged. For a horizontal
    // flip (a = -1, d = 1) the steps above give rotation 180, scaleX 1, scaleY -1; this turns them
    // into rotation 0, scaleX -1, scaleY 1.
    if (det < 0 && std::abs(p.rotation) > 90) {
        p.rotation += p.rotation > 0 ? -180 : 180;
        p.scaleX = -p.scaleX;
        p.scaleY = -p.scaleY;
    }
    return p;
}

namespace {

using nlohmann::json;

// Limits a class's frame count, and through it the frame numbers of its labels, stops and
// keyframes.
constexpr int kMaxFrames = 100000;

// A fault in the manifest; the message says where in the file.
struct ManifestFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets a checking function end in a call to fail() without returning a value.
// With an empty `where` the message stands without a prefix.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ManifestFault(where.empty() ? what : where + ": " + what);
}

// For keys that must be there. The result refers into the parsed document, which readArtManifest()
// keeps alive for the whole parse.
const json& field(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) fail(where, "not an object");
    const auto it = object.find(key);
    if (it == object.end()) fail(where, std::string("'") + key + "' is missing");
    return *it;
}

// Gives nullptr only when the key is absent. A key that is present with the value null is still
// returned, and the typed reader that follows then rejects it.
const json* optionalField(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

double number(const json& value, const std::string& where) {
    if (!value.is_number()) fail(where, "not a number");
    const double v = value.get<double>();
    if (!std::isfinite(v)) fail(where, "not a finite number");
    return v;
}

// Accepts lo and hi themselves. The type test goes by how the number is written, so 3.0 is refused
// where 3 is accepted. If hi is below lo, no value passes; callers rely on that when a table is
// empty and its last index comes out as -1.
int integer(const json& value, const std::string& where, long lo, long hi) {
    if (!value.is_number_integer()) fail(where, "not a whole number");
    // An unsigned number too large for long long turns negative here. Callers pass a lo of 0 or 1,
    // so the range test still refuses it.
    const long long v = value.get<long long>();
    if (v < lo || v > hi)
        fail(where, std::to_string(v) + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

const std::string& text(const json& value, const std::string& where) {
    if (!value.is_string()) fail(where, "not a text");
    return value.get_ref<const std::string&>();
}

const json::array_t& array(const json& value, const std::string& where) {
    if (!value.is_array()) fail(where, "not an array");
    return value.get_ref<const json::array_t&>();
}

bool boolean(const json& value, const std::string& where) {
    if (!value.is_boolean()) fail(where, "not true or false");
    return value.get<bool>();
}

// The four numbers are x, y, width and height. A zero width or height passes, so callers that need
// an area test empty() themselves.
Rect rect(const json& value, const std::string& where) {
    const auto& a = array(value, where);
    if (a.size() != 4) fail(where, "a rect is 4 numbers");
    const Rect r{number(a[0], where), number(a[1], where), number(a[2], where), number(a[3], where)};
    if (r.width < 0 || r.height < 0) fail(where, "negative size");
    return r;
}

Affine affine(const json& value, const std::string& where) {
    const auto& a = array(value, where);
    if (a.size() != 6) fail(where, "a transform is 6 numbers");
    return {number(a[0], where), number(a[1], where), number(a[2], where),
            number(a[3], where), number(a[4], where), number(a[5], where)};
}

Rgb colour(const std::string& hex, const std::string& where) {
    if (hex.size() != 7 || hex[0] != '#') fail(where, "colour '" + hex + "' is not #rrggbb");
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = hex[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            fail(where, "colour '" + hex + "' is not #rrggbb");
        // Each digit moves the earlier ones up by four bits: "1a" gives 1, then 1 * 16 + 10 = 26.
        // Six digits fill 24 bits, with red on top.
        rgb = rgb << 4 | digit;
    }
    return Rgb::fromHex(rgb);
}

// Lives for a single parse and writes straight into the caller's manifest. When it throws, that
// manifest is left half filled and must be dropped.
class ManifestParser {
public:
    ManifestParser(const std::string& dir, PageFiles pageFiles, ArtManifest& out) : dir_(dir), pageFiles_(pageFiles), out_(out) {}

    // The stages must keep this order: images check their page numbers against the pages, and
    // children check image ids and class names against tables that have to be complete by then.
    void parse(const json& root) {
        if (!root.is_object()) fail("", "the top level is not an object");
        if (text(field(root, "format", ""), "format") != "motorcycle-art") fail("format", "not an art manifest");
        if (integer(field(root, "version", ""), "version", 0, 1000) != 1) fail("version", "unsupported version");
        out_.atlas.scale = number(field(root, "scale", ""), "scale");
        if (out_.atlas.scale <= 0) fail("scale", "must be positive");
        parsePages(array(field(root, "pages", ""), "pages"));
        parseImages(array(field(root, "images", ""), "images"));

        const auto& classes = array(field(root, "classes", ""), "classes");
        // Sized once and not resized later, so the references that parseClass() gets into this
        // vector stay valid.
        out_.classes.resize(classes.size());
        // Names are collected in a pass of their own so that a class can hold an instance of one
        // that comes later in the file. A class's position in the array becomes its index in
        // classIndex_ and in Child::ref.
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const std::string where = "classes[" + std::to_string(i) + "]";
            const std::string& name = text(field(classes[i], "name", where), where + ".name");
            if (name.empty()) fail(where, "empty class name");
            if (!classIndex_.emplace(name, static_cast<int>(i)).second) fail(where, "duplicate class '" + name + "'");
            out_.classes[i].name = name;
        }
        for (std::size_t i = 0; i < classes.size(); ++i)
            parseClass(classes[i], out_.classes[i], "class '" + out_.classes[i].name + "'");
        // Has to come last, since it follows the instance references of all classes.
        checkForCycles();
    }

private:
    void parsePages(const json::array_t& pages) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string where = "pages[" + std::to_string(i) + "]";
            const std::string& file = text(field(pages[i], "file", where), where + ".file");
            // The name is joined to dir_ below, so one with a slash or backslash is refused and
            // cannot lead into another folder by a longer path.
            if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos)
                fail(where, "bad page file name '" + file + "'");
            Atlas::Page page;
            page.path = (std::filesystem::path(dir_) / file).string();
            // The sizes are taken as the manifest states them; the page file is not opened to
            // compare. They are the limits for the image rectangles later on.
            page.width = integer(field(pages[i], "width", where), where + ".width", 1, 16384);
            page.height = integer(field(pages[i], "height", where), where + ".height", 1, 16384);
            // With an error code the file test answers false on a file system error instead of
            // throwing an exception that readArtManifest() does not catch.
            std::error_code ec;
            if (pageFiles_ == PageFiles::Here && !std::filesystem::is_regular_file(page.path, ec))
                fail(where, "atlas page " + page.path + " is missing");
            out_.atlas.pages.push_back(std::move(page));
        }
    }

    // Images are appended in file order, so the position in the array is the id that an image
    // child refers to.
    void parseImages(const json::array_t& images) {
        const int pageCount = static_cast<int>(out_.atlas.pages.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            const std::string where = "images[" + std::to_string(i) + "]";
            const json& image = images[i];
            Atlas::Image out;
            // With no pages the upper limit is -1, and so any page number is refused.
            out.page = integer(field(image, "page", where), where + ".page", 0, pageCount - 1);
            const Atlas::Page& page = out_.atlas.pages[static_cast<std::size_t>(out.page)];
            const int x = integer(field(image, "x", where), where + ".x", 0, page.width);
            const int y = integer(field(image, "y", where), where + ".y", 0, page.height);
            // The limit depends on x, which keeps the rectangle on the page: at width 1024 and x
            // 1000, w can be 1 to 24. An x of 1024 passes its own check but leaves no valid w.
            const int w = integer(field(image, "w", where), where + ".w", 1, page.width - x);
            const int h = integer(field(image, "h", where), where + ".h", 1, page.height - y);
            out.source = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                          static_cast<double>(h)};
            out.local = rect(field(image, "rect", where), where + ".rect");
            const json* ink = optionalField(image, "ink");
            // Without an "ink" entry the whole local rect counts as ink.
            out.ink = ink ? rect(*ink, where + ".ink") : out.local;
            if (const json* pieces = optionalField(image, "pieces")) {
                const auto& list = array(*pieces, where + ".pieces");
                for (std::size_t k = 0; k < list.size(); ++k) {
                    const std::string pw = where + ".pieces[" + std::to_string(k) + "]";
                    // Pieces are fractions of the image's rect, from 0 to 1, and not pixels. The
                    // small tolerance in the test below allows for rounding when position and size
                    // are added up.
                    const Rect piece = rect(list[k], pw);
                    // Fractions of the image's rect: a piece reaching outside it is damage.
                    if (piece.x < 0 || piece.y < 0 || piece.right() > 1 + 1e-9 || piece.bottom() > 1 + 1e-9 || piece.empty())
                        fail(pw, "not a part of the image's rect");
                    out.pieces.push_back(piece);
                }
            }
            if (const json* solid = optionalField(image, "solid")) {
                // Given in the same fractions as the pieces and held to the same limits; an empty
                // one is refused rather than taken as "no solid part".
                out.solid = rect(*solid, where + ".solid");
                if (out.solid.x < 0 || out.solid.y < 0 || out.solid.right() > 1 + 1e-9 || out.solid.bottom() > 1 + 1e-9 ||
                    out.solid.empty())
                    fail(where + ".solid", "not a part of the image's rect");
            }
            if (const json* levels = optionalField(image, "levels")) {
                const auto& list = array(*levels, where + ".levels");
                double divisor = 1;
                for (std::size_t k = 0; k < list.size(); ++k) {
                    const std::string lw = where + ".levels[" + std::to_string(k) + "]";
                    // Each entry halves the size again, so its place in the list sets its scale:
                    // the first is 1/2, the second 1/4, the third 1/8.
                    divisor *= 2;
                    Atlas::Level level;
                    level.page = integer(field(list[k], "page", lw), lw + ".page", 0, pageCount - 1);
                    const Atlas::Page& on = out_.atlas.pages[static_cast<std::size_t>(level.page)];
                    const int lx = integer(field(list[k], "x", lw), lw + ".x", 0, on.width);
                    const int ly = integer(field(list[k], "y", lw), lw + ".y", 0, on.height);
                    const int lwPixels = integer(field(list[k], "w", lw), lw + ".w", 1, on.width - lx);
                    const int lhPixels = integer(field(list[k], "h", lw), lw + ".h", 1, on.height - ly);
                    // The copy holds the whole reduced image: the exact reduced size fits inside.
                    if (lwPixels < w / divisor || lhPixels < h / divisor) fail(lw, "smaller than its level");
                    // The size stored is the exact quotient, not the whole pixels of the copy. An
                    // image 100 wide has 12.5 at the third level: the copy must be at least 13
                    // pixels wide, and the source rect keeps 12.5.
                    level.source = {static_cast<double>(lx), static_cast<double>(ly), w / divisor, h / divisor};
                    out.levels.push_back(level);
                }
            }
            out_.atlas.images.push_back(out);
        }
    }

    // Needs the images and the whole class index in place, because children are resolved to
    // indices as they are read.
    void parseClass(const json& object, ArtManifest::Class& cls, const std::string& where) {
        cls.totalFrames = integer(field(object, "frames", where), where + ".frames", 1, kMaxFrames);

        for (const json& entry : array(field(object, "labels", where), where + ".labels")) {
            const auto& pair = array(entry, where + ".labels");
            if (pair.size() != 2) fail(where + ".labels", "a label is [frame, name]");
            const int frame = integer(pair[0], where + ".labels", 1, cls.totalFrames);
            const std::string& label = text(pair[1], where + ".labels");
            // The comparison includes equality, so a second label on the same frame is refused as
            // well as one out of order.
            if (!cls.labels.empty() && cls.labels.back().first >= frame) fail(where + ".labels", "not sorted by frame");
            cls.labels.emplace_back(frame, label);
        }
        for (const json& entry : array(field(object, "stops", where), where + ".stops")) {
            const int frame = integer(entry, where + ".stops", 1, cls.totalFrames);
            if (!cls.stops.empty() && cls.stops.back() >= frame) fail(where + ".stops", "not sorted");
            cls.stops.push_back(frame);
        }
        if (const json* bounds = optionalField(object, "bounds")) cls.bounds = rect(*bounds, where + ".bounds");

        cls.layer = parseChildren(array(field(object, "layer", where), where + ".layer"), where + ".layer");
        // The slot may equal the number of layer children, in which case all of them lie below the
        // keyframe content; 0 puts them all above it.
        cls.keyframeSlot = static_cast<std::size_t>(integer(
            field(object, "keyframeSlot", where), where + ".keyframeSlot", 0, static_cast<long>(cls.layer.count)));

        const auto& keyframes = array(field(object, "keyframes", where), where + ".keyframes");
        // Taken before the loop appends, so the class's keyframes are one unbroken run from here.
        // That holds because nothing called inside the loop adds to `keyframes`.
        cls.firstKeyframe = static_cast<std::uint32_t>(out_.keyframes.size());
        cls.keyframeCount = static_cast<std::uint32_t>(keyframes.size());
        // Frames count from 1, so starting at 0 lets the first keyframe be on frame 1. After that
        // each frame must be higher than the last.
        int previous = 0;
        for (std::size_t k = 0; k < keyframes.size(); ++k) {
            const std::string kw = where + ".keyframes[" + std::to_string(k) + "]";
            ArtManifest::Keyframe keyframe;
            keyframe.frame = integer(field(keyframes[k], "frame", kw), kw + ".frame", 1, cls.totalFrames);
            if (keyframe.frame <= previous) fail(kw, "keyframes are not sorted by frame");
            previous = keyframe.frame;
            // Reserve the slot first: parseChildren appends to `children`, not to `keyframes`.
            out_.keyframes.push_back(keyframe);
            out_.keyframes.back().children =
                parseChildren(array(field(keyframes[k], "children", kw), kw + ".children"), kw);
        }
    }

    // Appends the list as one unbroken run and returns where it lies: with 10 children stored, a
    // list of 3 gives first 10, count 3. This works because parseChild() never adds to `children`
    // itself; an instance is stored as a class index and not expanded.
    ArtManifest::Range parseChildren(const json::array_t& list, const std::string& where) {
        ArtManifest::Range range;
        range.first = static_cast<std::uint32_t>(out_.children.size());
        range.count = static_cast<std::uint32_t>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            out_.children.push_back(parseChild(list[i], where + "[" + std::to_string(i) + "]"));
        return range;
    }

    // The kind follows from which key is present, tried in the order image, instance, text; if an
    // object has several, the first of these decides.
    ArtManifest::Child parseChild(const json& object, const std::string& where) {
        if (!object.is_object()) fail(where, "not an object");
        ArtManifest::Child child;
        if (const json* image = optionalField(object, "image")) {
            child.kind = ArtManifest::Child::Kind::Image;
            child.ref = integer(*image, where + ".image", 0, static_cast<long>(out_.atlas.images.size()) - 1);
            // Returns before visibility, alpha and transform are read, so an image child keeps the
            // defaults and its other keys are ignored.
            return child;
        }
        if (const json* visible = optionalField(object, "visible"))
            child.visible = boolean(*visible, where + ".visible");
        if (const json* alpha = optionalField(object, "alpha")) child.alpha = number(*alpha, where + ".alpha");
        // Instances and texts must have a transform; a missing one is a fault and not an identity.
        child.placement = decomposeTransform(affine(field(object, "transform", where), where + ".transform"));

        if (const json* instance = optionalField(object, "instance")) {
            child.kind = ArtManifest::Child::Kind::Instance;
            const std::string& className = text(*instance, where + ".instance");
            const auto found = classIndex_.find(className);
            if (found == classIndex_.end()) fail(where, "instance of unknown class '" + className + "'");
            child.ref = found->second;
            if (const json* name = optionalField(object, "name")) child.name = text(*name, where + ".name");
            return child;
        }
        if (const json* name = optionalField(object, "text")) {
            child.kind = ArtManifest::Child::Kind::Text;
            // The "text" key holds the field's name; the words that go with it come from "sample".
            child.name = text(*name, where + ".text");
            ArtManifest::Text textSpec;
            textSpec.style.font = text(field(object, "font", where), where + ".font");
            // The weight is reduced to a yes or no: 600 and up is bold, 599 is not.
            textSpec.style.bold = integer(field(object, "weight", where), where + ".weight", 1, 1000) >= 600;
            textSpec.style.size = number(field(object, "size", where), where + ".size");
            if (textSpec.style.size <= 0) fail(where + ".size", "must be positive");
            textSpec.style.colour = colour(text(field(object, "colour", where), where + ".colour"), where + ".colour");
            const std::string& align = text(field(object, "align", where), where + ".align");
            if (align == "left")
                textSpec.style.align = TextAlign::Left;
            else if (align == "center")
                textSpec.style.align = TextAlign::Center;
            else if (align == "right")
                textSpec.style.align = TextAlign::Right;
            else
                fail(where + ".align", "'" + align + "' is not left, center or right");
            textSpec.sample = text(field(object, "sample", where), where + ".sample");
            // Must be read before the push, while the size is still the index the new entry will
            // get.
            child.ref = static_cast<int>(out_.texts.size());
            out_.texts.push_back(std::move(textSpec));
            return child;
        }
        fail(where, "a child is an image, an instance or a text");
    }

    // A class that contains itself would make instancing recurse forever.
    void checkForCycles() const {
        // A depth-first walk with three marks. Visiting means the class is on the present path, so
        // meeting it again is a cycle: A holds B, B holds A, and the second visit to A fails. Done
        // means its whole subtree has been checked, so a class used in several places is walked
        // once and is not taken for a cycle.
        enum class Mark : std::uint8_t { Unvisited, Visiting, Done };
        std::vector<Mark> marks(out_.classes.size(), Mark::Unvisited);
        // Only instances are followed. The ref of an image or text is an index into another table
        // and would name an unrelated class here.
        const auto children = [&](const ArtManifest::Range& r, const std::function<void(int)>& fn) {
            for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
                if (out_.children[i].kind == ArtManifest::Child::Kind::Instance) fn(out_.children[i].ref);
        };
        // A std::function, because the lambda has to call itself by name through children().
        std::function<void(int)> visit = [&](int index) {
            Mark& mark = marks[static_cast<std::size_t>(index)];
            if (mark == Mark::Done) return;
            const ArtManifest::Class& cls = out_.classes[static_cast<std::size_t>(index)];
            if (mark == Mark::Visiting) fail("class '" + cls.name + "'", "contains itself");
            mark = Mark::Visiting;
            children(cls.layer, visit);
            for (std::uint32_t k = cls.firstKeyframe; k < cls.firstKeyframe + cls.keyframeCount; ++k)
                children(out_.keyframes[k].children, visit);
            marks[static_cast<std::size_t>(index)] = Mark::Done;
        };
        // Starts from each class in turn, since a cycle may lie among classes that no other class
        // uses.
        for (std::size_t i = 0; i < out_.classes.size(); ++i) visit(static_cast<int>(i));
    }

    // Held by reference, so the string must outlive the parser; readArtManifest() makes the parser
    // as a temporary within one statement.
    const std::string& dir_;
    PageFiles pageFiles_;
    ArtManifest& out_;
    std::unordered_map<std::string, int> classIndex_;
};

}  // namespace

// On success `error` is left as it was, so callers should go by the returned optional and not by
// the text.
std::optional<ArtManifest> readArtManifest(const std::string& dir, std::string& error, PageFiles pageFiles) {
    const std::string path = (std::filesystem::path(dir) / "manifest.json").string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open art manifest " + path;
        return std::nullopt;
    }
    json root;
    try {
        // Catches text that is not JSON at all; whether the content makes sense is checked by the
        // parser below.
        root = json::parse(in);
    } catch (const json::exception& e) {
        error = "art manifest " + path + " is damaged: " + e.what();
        return std::nullopt;
    }
    // Filled in place and returned only if the parse gets through, so a half-read manifest never
    // reaches the caller.
    ArtManifest manifest;
    try {
        ManifestParser(dir, pageFiles, manifest).parse(root);
    } catch (const ManifestFault& e) {
        error = "art manifest " + path + " is damaged: " + e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        error = "art manifest " + path + " is damaged: " + e.what();
        return std::nullopt;
    }
    return manifest;
}

}  // namespace platform
