/*
 * Renders lines of text into textures and keeps them, with the fonts they need, across frames.
 * line resolves the family to a face, looks the line up and on a miss has render draw it with a
 * font that font opens or reuses. Each use stamps the entry with frame_, which endFrame advances
 * and compares to drop what has gone unused, so endFrame has to be called once per frame. The
 * renderer is borrowed and must outlive the cache.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

struct FontFace {
    std::string_view family;
    const char* regular;
    const char* bold;
};

// The families the art uses, by the names the manifest gives. The last one is the fallback.
constexpr FontFace kFaces[] = {
    {"League Spartan", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Regular.otf",
     "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"},
    {"Bebas Neue", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
     "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};
// font stops falling back at this face, and its message names DejaVu Sans literally, so a new last
// entry means changing that text too.
constexpr int kFallbackFace = static_cast<int>(std::size(kFaces)) - 1;

// Folds case for ASCII letters alone. The size check comes first because std::equal reads as many
// characters from b as a has.
bool sameFamily(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// Reads the same five fields as LineKeyEqual. Keys that compare equal must hash equal, so a field
// may be left out here but not there.
std::size_t TextCache::LineKeyHash::operator()(const LineKeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h = mix(h, static_cast<std::size_t>(k.face) * 2 + (k.bold ? 1 : 0));
    h = mix(h, static_cast<std::size_t>(k.pixelSize));
    // One byte per channel, without overlap: r 255, g 128, b 0 gives 0xFF8000.
    h = mix(h, (std::size_t{k.colour.r} << 16) | (std::size_t{k.colour.g} << 8) | k.colour.b);
    return h;
}

bool TextCache::LineKeyEqual::operator()(const LineKeyView& a, const LineKeyView& b) const {
    return a.face == b.face && a.bold == b.bold && a.pixelSize == b.pixelSize && a.colour == b.colour &&
           a.text == b.text;
}

// Face sits above bit 32, bold in bit 31 and the size below it: face 1, bold, 24 pixels gives
// 0x180000018. A negative size would spill into the other fields; line clamps before it gets here.
std::uint64_t TextCache::fontKey(int face, bool bold, int pixelSize) {
    return (static_cast<std::uint64_t>(face) << 32) | (static_cast<std::uint64_t>(bold) << 31) |
           static_cast<std::uint64_t>(pixelSize);
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // TTF_Init counts its callers, so each cache may start and stop the library on its own.
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else
        std::fprintf(stderr, "text: cannot start the font library: %s\n", TTF_GetError());
}

TextCache::~TextCache() {
    lines_.clear();
    fonts_.clear();  // fonts must close before the library stops
    if (ttfStarted_) TTF_Quit();
}

int TextCache::faceFor(std::string_view family) {
    for (int i = 0; i < static_cast<int>(std::size(kFaces)); ++i)
        if (sameFamily(kFaces[i].family, family)) return i;
    // insert reports true the first time alone, so a family asked for in every frame is reported
    // once.
    if (reportedFamilies_.insert(std::string(family)).second)
        std::fprintf(stderr, "text: no font '%.*s', using %s\n", static_cast<int>(family.size()), family.data(),
                     std::string(kFaces[kFallbackFace].family).c_str());
    return kFallbackFace;
}

// Runs at most twice: for the face asked for, then for the fallback, which is written back to
// `face`. Returns null when the fallback does not open either. The cache keeps ownership of the
// font.
TTF_Font* TextCache::font(int& face, bool bold, int pixelSize) {
    for (;;) {
        const std::uint64_t key = fontKey(face, bold, pixelSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) {
            it->second.lastUsed = frame_;
            return it->second.font.get();
        }
        // Size 0 stands for the face at every size, so one failed opening stops further attempts
        // for that face and weight, while its other weight can still load.
        const std::uint64_t faceKey = fontKey(face, bold, 0);
        if (!missingFaces_.contains(faceKey)) {
            const char* path = bold ? kFaces[face].bold : kFaces[face].regular;
            if (FontHandle opened{TTF_OpenFont(path, pixelSize)}) {
                TTF_Font* raw = opened.get();
                fonts_.emplace(key, FontEntry{std::move(opened), frame_});
                return raw;
            }
            missingFaces_.insert(faceKey);
            std::fprintf(stderr, "text: cannot open font %s (%s)%s\n", path, TTF_GetError(),
                         face == kFallbackFace ? "" : ", using DejaVu Sans");
        }
        if (face == kFallbackFace) return nullptr;
        face = kFallbackFace;
    }
}

const TextCache::Line* TextCache::line(std::string_view family, bool bold, int pixelSize, Rgb colour,
                                       std::string_view text) {
    if (text.empty() || !ttfStarted_) return nullptr;
    // Clamped before the lookup, so sizes beyond a limit share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const int face = faceFor(family);
    auto it = lines_.find(LineKeyView{face, bold, pixelSize, colour, text});
    // A failed render is stored too, without a texture, so it is neither retried nor reported
    // again until the entry is swept.
    if (it == lines_.end())
        it = lines_.emplace(LineKey{face, bold, pixelSize, colour, std::string(text)},
                            render(face, bold, pixelSize, colour, text))
                 .first;
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second.line : nullptr;
}

TextCache::LineEntry TextCache::render(int face, bool bold, int pixelSize, Rgb colour, std::string_view text) {
    LineEntry entry;
    entry.lastUsed = frame_;
    int usedFace = face;
    TTF_Font* f = font(usedFace, bold, pixelSize);
    if (!f) return entry;
    // The font library needs a terminating zero, which a string_view does not promise.
    const std::string zeroTerminated(text);
    SurfaceHandle surface{TTF_RenderUTF8_Blended(f, zeroTerminated.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})};
    if (!surface) {
        std::fprintf(stderr, "text: cannot render \"%s\": %s\n", zeroTerminated.c_str(), TTF_GetError());
        return entry;
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!entry.texture) {
        std::fprintf(stderr, "text: cannot make a texture for \"%s\": %s\n", zeroTerminated.c_str(), SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.get(), scaleMode_);
    // The line borrows the texture that the entry owns, so it is valid no longer than the entry.
    entry.line = {entry.texture.get(), surface->w, surface->h, TTF_FontAscent(f)};
    return entry;
}

void TextCache::endFrame() {
    ++frame_;
    // A sweep every few frames is enough: entries live kKeepFrames frames anyway.
    if (frame_ % 16 != 0) return;
    // An entry goes at the first sweep where more than kKeepFrames frames have passed since its
    // last use. Reusing a cached line does not stamp its font, so the font may close earlier; the
    // finished texture does not need it.
    std::erase_if(lines_, [&](const auto& kv) { return kv.second.lastUsed + kKeepFrames < frame_; });
    std::erase_if(fonts_, [&](const auto& kv) { return kv.second.lastUsed + kKeepFrames < frame_; });
}

void TextCache::setScaleMode(SDL_ScaleMode mode) {
    if (mode == scaleMode_) return;
    scaleMode_ = mode;
    // Lines already cached must change as well; later ones take the mode in render.
    for (auto& [key, entry] : lines_)
        if (entry.texture) SDL_SetTextureScaleMode(entry.texture.get(), mode);
}

}  // namespace platform
