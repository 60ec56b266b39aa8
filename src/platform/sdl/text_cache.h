#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/sdl/sdl_handles.h"
#include "platform/display/color.h"

namespace platform {

// Rendered lines of text as textures of one SDL renderer, keyed by (font, bold, pixel size,
// colour, text), so a text that stays the same costs one lookup per frame. Entries not used for a
// while are dropped, so changing texts (timers, scores) do not pile up. Fonts are found by family
// name among the fonts the game ships with; an unknown family or a missing font file falls back
// to DejaVu Sans with one log line.
class TextCache {
public:
    struct Line {
        SDL_Texture* texture = nullptr;  // owned by the cache; valid until the next endFrame
        int width = 0;                   // pixels
        int height = 0;                  // pixels
        int ascent = 0;                  // pixels from the texture's top to the baseline
    };

    // Frames an unused line or font is kept before it is released.
    static constexpr std::uint64_t kKeepFrames = 90;
    // Rendered pixel sizes are clamped to this range: a huge zoom must not make a huge texture.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 400;

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // One line of text (no '\n') in the final colour at `pixelSize`; null for an empty line or
    // when the font cannot render it (the failure is logged once and remembered).
    const Line* line(std::string_view family, bool bold, int pixelSize, Rgb colour, std::string_view text);

    // Ends a frame: lines and fonts unused for kKeepFrames frames are released.
    void endFrame();

    // Texture filtering of every line, now and for lines made later.
    void setScaleMode(SDL_ScaleMode mode);

    std::size_t lineCount() const { return lines_.size(); }
    std::size_t fontCount() const { return fonts_.size(); }

private:
    struct LineKey {
        int face;
        bool bold;
        int pixelSize;
        Rgb colour;
        std::string text;
    };
    struct LineKeyView {
        int face;
        bool bold;
        int pixelSize;
        Rgb colour;
        std::string_view text;
    };
    struct LineKeyHash {
        using is_transparent = void;
        std::size_t operator()(const LineKeyView& k) const;
        std::size_t operator()(const LineKey& k) const { return (*this)(view(k)); }
    };
    struct LineKeyEqual {
        using is_transparent = void;
        bool operator()(const LineKeyView& a, const LineKeyView& b) const;
        bool operator()(const LineKey& a, const LineKey& b) const { return (*this)(view(a), view(b)); }
        bool operator()(const LineKeyView& a, const LineKey& b) const { return (*this)(a, view(b)); }
        bool operator()(const LineKey& a, const LineKeyView& b) const { return (*this)(view(a), b); }
    };
    struct LineEntry {
        TextureHandle texture;  // null when the line could not be rendered
        Line line;
        std::uint64_t lastUsed = 0;
    };
    struct FontEntry {
        FontHandle font;
        std::uint64_t lastUsed = 0;
    };

    static LineKeyView view(const LineKey& k) { return {k.face, k.bold, k.pixelSize, k.colour, k.text}; }
    static std::uint64_t fontKey(int face, bool bold, int pixelSize);

    // Index of the face to use for a family, after falling back for unknown families.
    int faceFor(std::string_view family);
    // The open font of a face at a size; null when neither it nor the fallback opens.
    TTF_Font* font(int& face, bool bold, int pixelSize);
    LineEntry render(int face, bool bold, int pixelSize, Rgb colour, std::string_view text);

    SDL_Renderer* renderer_;  // not owned; outlives the cache
    bool ttfStarted_ = false;
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeLinear;
    std::uint64_t frame_ = 0;
    std::unordered_map<LineKey, LineEntry, LineKeyHash, LineKeyEqual> lines_;
    std::unordered_map<std::uint64_t, FontEntry> fonts_;
    std::unordered_set<std::string> reportedFamilies_;  // unknown families already logged
    std::unordered_set<std::uint64_t> missingFaces_;     // (face, bold) whose file failed to open
};

}  // namespace platform
