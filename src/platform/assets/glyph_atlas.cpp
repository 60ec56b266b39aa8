/*
 * Reads the glyph map and turns UTF-8 text into positioned glyph rectangles. A caller loads the
 * atlas, picks a face by family and weight, and passes both to layoutText, which decodes each
 * line, looks characters up with fallbacks, and scales page pixels to the requested size. Each
 * line is placed from pen position 0 and shifted for alignment afterwards, once its width is
 * known.
 */
#include "platform/assets/glyph_atlas.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Folds only ASCII letters, independent of the locale; any other byte must match exactly.
bool sameFamily(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

constexpr char32_t kInvalid = 0xfffd;

// The next character of UTF-8 text at `i`, moving `i` past it; kInvalid for a malformed byte,
// which is skipped on its own.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
    // The caller guarantees i < text.size(). The lead byte gives the length and the top bits, and
    // each following byte adds six more: 0xC3 0xA9 starts with 3, then (3 << 6) | 0x29 gives 233.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xe0) == 0xc0) length = 2, c = lead & 0x1f;
    else if ((lead & 0xf0) == 0xe0) length = 3, c = lead & 0x0f;
    else if ((lead & 0xf8) == 0xf0) length = 4, c = lead & 0x07;
    // Covers a stray continuation byte and a sequence cut off by the end of the text. Only one
    // byte is skipped, so decoding resumes at the very next one: a final 0xE2 0x82 yields kInvalid
    // twice.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xc0) != 0x80) {
            ++i;
            return kInvalid;
        }
        c = (c << 6) | (next & 0x3f);
    }
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

std::optional<GlyphAtlas> GlyphAtlas::load(const std::string& dir, std::string& error) {
    const std::string path = dir + "/glyphs.json";
    std::ifstream in(path);
    if (!in) {
        error = "no glyph map " + path;
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        GlyphAtlas atlas;
        atlas.pagePath = dir + "/" + j.at("file").get<std::string>();
        atlas.width = j.at("width").get<int>();
        atlas.height = j.at("height").get<int>();
        atlas.emPixels = j.at("emPixels").get<double>();
        atlas.spread = j.at("spread").get<double>();
        if (atlas.width <= 0 || atlas.height <= 0 || atlas.emPixels <= 0) throw std::runtime_error("bad page size");
        for (const nlohmann::json& f : j.at("faces")) {
            Face face;
            face.family = f.at("family").get<std::string>();
            face.bold = f.at("bold").get<bool>();
            face.ascent = f.at("ascent").get<double>();
            face.descent = f.at("descent").get<double>();
            for (const auto& [key, g] : f.at("glyphs").items()) {
                // x, y, width, height, left, top, advance
                if (!g.is_array() || g.size() != 7) throw std::runtime_error("glyph " + key + " is not 7 numbers");
                Glyph glyph;
                glyph.source = {g[0].get<double>(), g[1].get<double>(), g[2].get<double>(), g[3].get<double>()};
                glyph.left = g[4].get<double>();
                glyph.top = g[5].get<double>();
                glyph.advance = g[6].get<double>();
                // Keys are code points written in decimal, so "65" is the letter A. A key that
                // stoul cannot parse throws and ends in the handler below, like a missing field or
                // a wrong type.
                face.glyphs.emplace(static_cast<char32_t>(std::stoul(key)), glyph);
            }
            atlas.faces.push_back(std::move(face));
        }
        if (atlas.faces.empty()) throw std::runtime_error("no faces");
        return atlas;
    } catch (const std::exception& e) {
        error = "glyph map " + path + " is malformed: " + e.what();
        return std::nullopt;
    }
}

// The pointer refers into faces, so it holds only while that vector is left unchanged.
const GlyphAtlas::Face* GlyphAtlas::face(std::string_view family, bool bold) const {
    const Face* otherWeight = nullptr;
    for (const Face& f : faces) {
        if (!sameFamily(f.family, family)) continue;
        if (f.bold == bold) return &f;
        otherWeight = &f;
    }
    if (otherWeight) return otherWeight;
    return faces.empty() ? nullptr : &faces.back();
}

void layoutText(const GlyphAtlas& atlas, const GlyphAtlas::Face& face, std::string_view text, double size,
                TextAlign align, double lineHeight, std::vector<PlacedGlyph>& out) {
    if (size <= 0 || atlas.emPixels <= 0) return;
    const double k = size / atlas.emPixels;  // local units per page pixel
    // Needs at least one face, which load guarantees for the atlases it returns.
    const GlyphAtlas::Face& fallback = atlas.faces.back();
    const auto find = [&](char32_t c) -> const GlyphAtlas::Glyph* {
        for (const GlyphAtlas::Face* f : {&face, &fallback}) {
            const auto it = f->glyphs.find(c);
            if (it != f->glyphs.end()) return &it->second;
        }
        // The loop above has already looked for '?' in both faces, so a second search would find
        // nothing.
        if (c == U'?') return nullptr;
        for (const GlyphAtlas::Face* f : {&face, &fallback}) {
            const auto it = f->glyphs.find(U'?');
            if (it != f->glyphs.end()) return &it->second;
        }
        return nullptr;
    };

    double baseline = 0;
    // Using <= lets empty text and the empty line after a final newline take a pass too; start
    // then becomes size + 1 and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::size_t first = out.size();
        double pen = 0;
        for (std::size_t i = 0; i < line.size();) {
            const GlyphAtlas::Glyph* g = find(nextCharacter(line, i));
            if (!g) continue;
            // Blanks such as a space place nothing but still move the pen. At size 24 and 48
            // pixels per em, k is 0.5: with the pen at 10, a glyph with left 2 and top 30 lands at
            // x 11, 15 above the baseline.
            if (!g->source.empty())
                out.push_back({{pen + g->left * k, baseline - g->top * k, g->source.width * k, g->source.height * k},
                               g->source});
            pen += g->advance * k;
        }
        double shift = 0;
        // pen is now the sum of the line's advances: a width of 40 shifts by -20 when centred and
        // by -40 when right-aligned.
        if (align == TextAlign::Center) shift = -pen / 2;
        if (align == TextAlign::Right) shift = -pen;
        for (std::size_t i = first; i < out.size(); ++i) out[i].dest.x += shift;
        baseline += size * lineHeight;
        start = end + 1;
    }
}

}  // namespace platform
