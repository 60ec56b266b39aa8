#include "platform/web/gl_renderer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include <emscripten.h>

#include "platform/assets/image_levels.h"
#include "platform/display/text_field.h"

namespace platform {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 viewSize;
in vec2 position;
in vec2 texCoord;
in vec4 mul;
in vec3 add;
in float shade;
out vec2 uv;
out vec4 vMul;
out vec3 vAdd;
flat out int vShade;
void main() {
    uv = texCoord;
    vMul = mul;
    vAdd = add;
    vShade = int(shade + 0.5);
    gl_Position = vec4(position.x / viewSize.x * 2.0 - 1.0, 1.0 - position.y / viewSize.y * 2.0, 0.0, 1.0);
}
)";

// Output is premultiplied; blending is ONE, ONE_MINUS_SRC_ALPHA.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D page;
uniform sampler2D glyphs;
in vec2 uv;
in vec4 vMul;
in vec3 vAdd;
flat in int vShade;
out vec4 colour;
void main() {
    if (vShade == 0) {
        vec4 p = texture(page, uv);
        colour = vec4(clamp(vMul.rgb * p.rgb + vAdd * p.a, 0.0, p.a), p.a) * vMul.a;
    } else if (vShade == 1) {
        colour = vec4(vMul.rgb, 1.0) * vMul.a;
    } else {
        float d = texture(glyphs, uv).r;
        float w = max(fwidth(d), 1.0 / 255.0);
        float coverage = smoothstep(0.5 - w, 0.5 + w, d);
        colour = vec4(vMul.rgb, 1.0) * (coverage * vMul.a);
    }
}
)";

GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("a shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

float unit(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(const Atlas& art, std::optional<GlyphAtlas> glyphs, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->images_ = art.images;
    renderer->atlasScale_ = art.scale;
    for (const Atlas::Page& page : art.pages) renderer->pages_.push_back({page.path, 0, page.width, page.height, false});
    renderer->glyphs_ = std::move(glyphs);
    if (!renderer->build(error)) return nullptr;
    return renderer;
}

bool GlRenderer::build(std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "texCoord");
    glBindAttribLocation(program_, 2, "mul");
    glBindAttribLocation(program_, 3, "add");
    glBindAttribLocation(program_, 4, "shade");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        return false;
    }
    glUseProgram(program_);
    viewSizeUniform_ = glGetUniformLocation(program_, "viewSize");
    glUniform1i(glGetUniformLocation(program_, "page"), 0);
    glUniform1i(glGetUniformLocation(program_, "glyphs"), 1);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, mul));
    attribute(3, 3, offsetof(Vertex, add));
    attribute(4, 1, offsetof(Vertex, shade));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    applyFilter(whiteTexture_, false);
    return true;
}

GlRenderer::~GlRenderer() {
    for (const Page& page : pages_)
        if (page.texture) glDeleteTextures(1, &page.texture);
    if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (program_) glDeleteProgram(program_);
}

void GlRenderer::applyFilter(GLuint texture, bool mipmapped) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool smooth = quality_ == RenderQuality::High;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlRenderer::Page* GlRenderer::usePage(int index) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    page.lastUse = draws_;
    if (page.texture) return &page;
    if (page.failed) return nullptr;
    page.failed = true;  // until it has loaded
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(page.path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "renderer: cannot load art page %s: %s\n", page.path.c_str(), stbi_failure_reason());
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < count; ++i) {
        stbi_uc* p = pixels + i * 4;
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<stbi_uc>((p[c] * a + 127) / 255);
    }
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    page.width = w;
    page.height = h;
    applyFilter(page.texture, false);  // reduced copies stand in for mipmaps
    page.failed = false;
    return &page;
}

void GlRenderer::loadGlyphPage() {
    if (glyphTexture_ || glyphFailed_ || !glyphs_) return;
    glyphFailed_ = true;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(glyphs_->pagePath.c_str(), &w, &h, &channels, 1);
    if (!pixels) {
        std::fprintf(stderr, "renderer: cannot load the glyph page %s: %s; text is not drawn\n",
                     glyphs_->pagePath.c_str(), stbi_failure_reason());
        return;
    }
    glGenTextures(1, &glyphTexture_);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glyphs_->width = w;
    glyphs_->height = h;
    applyFilter(glyphTexture_, true);
    glyphFailed_ = false;
}

void GlRenderer::draw(const DrawList& list, const Affine& view, RenderQuality quality, int width, int height) {
    if (!qualityApplied_ || quality != quality_) {
        quality_ = quality;
        qualityApplied_ = true;
        for (const Page& page : pages_)
            if (page.texture) applyFilter(page.texture, false);
        if (glyphTexture_) applyFilter(glyphTexture_, true);
    }
    loadGlyphPage();
    ++draws_;
    finestLevel_ = finestImageLevel(atlasScale_, std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d)));
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glUniform2f(viewSizeUniform_, static_cast<float>(width), static_cast<float>(height));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_ ? glyphTexture_ : whiteTexture_);
    glActiveTexture(GL_TEXTURE0);
    drawCalls_ = 0;
    batchPage_ = -1;
    for (const DrawItem& item : list.items) {
        const Affine toTarget = view * item.transform;
        switch (item.kind) {
            case DrawItem::Kind::Image: drawImage(item, toTarget); break;
            case DrawItem::Kind::Rect: drawRect(item, toTarget); break;
            case DrawItem::Kind::Text: drawText(item, toTarget); break;
        }
    }
    flush();
    releaseIdlePages();
    if (releaseUndrawn_) releaseUndrawnPages();
}

void GlRenderer::releaseUndrawnPages() {
    releaseUndrawn_ = false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        const bool queued = std::find(loadQueue_.begin(), loadQueue_.end(), static_cast<int>(i)) != loadQueue_.end();
        if (page.texture && page.lastUse != draws_ && !page.loadedAhead && !queued) {
            glDeleteTextures(1, &page.texture);
            page.texture = 0;
        }
        page.loadedAhead = false;
    }
}

void GlRenderer::releaseIdlePages() {
    if (draws_ < kReleaseAfterDraws) return;
    for (Page& page : pages_) {
        if (!page.texture || page.lastUse + kReleaseAfterDraws > draws_) continue;
        glDeleteTextures(1, &page.texture);
        page.texture = 0;
    }
}

std::size_t GlRenderer::loadedPages() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != 0; }));
}

void GlRenderer::queuePages(const std::vector<int>& imageIds, double pixelsPerUnit) {
    const std::size_t finest = finestImageLevel(atlasScale_, pixelsPerUnit);
    const auto want = [&](int pageIndex) {
        if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= pages_.size()) return;
        const Page& page = pages_[static_cast<std::size_t>(pageIndex)];
        if (page.texture || page.failed) return;
        if (std::find(loadQueue_.begin(), loadQueue_.end(), pageIndex) == loadQueue_.end())
            loadQueue_.insert(loadQueue_.begin(), pageIndex);
    };
    for (const int id : imageIds) {
        if (id < 0 || static_cast<std::size_t>(id) >= images_.size()) continue;
        const Atlas::Image& image = images_[static_cast<std::size_t>(id)];
        visitImagePages(image.page, image.levels, finest, want);
    }
}

std::size_t GlRenderer::loadQueued(double budgetMs) {
    const double start = emscripten_get_now();
    bool first = true;
    while (!loadQueue_.empty()) {
        if (!first && emscripten_get_now() - start >= budgetMs) break;
        first = false;
        const int index = loadQueue_.back();
        loadQueue_.pop_back();
        if (Page* page = usePage(index)) page->loadedAhead = true;
    }
    return loadQueue_.size();
}

void GlRenderer::drawImage(const DrawItem& item, const Affine& toTarget) {
    const bool known = item.imageId >= 0 && static_cast<std::size_t>(item.imageId) < images_.size() &&
                       images_[static_cast<std::size_t>(item.imageId)].page >= 0 &&
                       static_cast<std::size_t>(images_[static_cast<std::size_t>(item.imageId)].page) < pages_.size();
    if (!known) {
        if (!reportedBadImage_)
            std::fprintf(stderr, "renderer: image %d is not in the art atlas; such images are not drawn\n", item.imageId);
        reportedBadImage_ = true;
        return;
    }
    const Atlas::Image& image = images_[static_cast<std::size_t>(item.imageId)];
    const Rect& r = item.rect;
    const Point p0 = toTarget.apply({r.x, r.y});
    const Point p1 = toTarget.apply({r.right(), r.y});
    const Point p2 = toTarget.apply({r.x, r.bottom()});
    const std::size_t level = imageLevelFor(image.source, image.levels.size(), std::hypot(p1.x - p0.x, p1.y - p0.y),
                                            std::hypot(p2.x - p0.x, p2.y - p0.y), finestLevel_);
    const int pageIndex = level == 0 ? image.page : image.levels[level - 1].page;
    const Rect& source = level == 0 ? image.source : image.levels[level - 1].source;
    if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= pages_.size()) return;
    const Page* page = usePage(pageIndex);
    if (!page) return;
    const double pw = page->width, ph = page->height;
    const Rect uv{source.x / pw, source.y / ph, source.width / pw, source.height / ph};
    const ColorTransform& c = item.color;
    const float mul[4] = {static_cast<float>(c.mul[0]), static_cast<float>(c.mul[1]), static_cast<float>(c.mul[2]),
                          unit(item.alpha)};
    const float add[3] = {static_cast<float>(c.add[0] / 255), static_cast<float>(c.add[1] / 255),
                          static_cast<float>(c.add[2] / 255)};
    // Only the parts that hold drawn pixels are filled (the whole rect when the art lists none).
    const Rect whole{0, 0, 1, 1};
    const std::span<const Rect> pieces = image.pieces.empty() ? std::span<const Rect>(&whole, 1) : std::span<const Rect>(image.pieces);
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    const auto on = [&](double s, double t) { return Point{p0.x + s * du.x + t * dv.x, p0.y + s * du.y + t * dv.y}; };
    for (const Rect& f : pieces) {
        const QuadCoverage kept = prepareClip(item, {r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height});
        if (kept == QuadCoverage::None) continue;
        const Rect part{uv.x + f.x * uv.width, uv.y + f.y * uv.height, f.width * uv.width, f.height * uv.height};
        addQuad(pageIndex, on(f.x, f.y), on(f.right(), f.y), on(f.x, f.bottom()), part, mul, add, Shade::Image,
                kept == QuadCoverage::Part);
    }
}

void GlRenderer::drawRect(const DrawItem& item, const Affine& toTarget) {
    const Rect& r = item.rect;
    if (r.empty()) return;
    const QuadCoverage kept = prepareClip(item, r);
    if (kept == QuadCoverage::None) return;
    const ColorTransform& c = item.color;
    const std::uint8_t fill[3] = {item.fill.r, item.fill.g, item.fill.b};
    float mul[4] = {0, 0, 0, unit(item.alpha)};
    for (int i = 0; i < 3; ++i) mul[i] = unit((c.mul[i] * fill[i] + c.add[i]) / 255);
    const float add[3] = {0, 0, 0};
    addQuad(batchPage_, toTarget.apply({r.x, r.y}), toTarget.apply({r.right(), r.y}), toTarget.apply({r.x, r.bottom()}),
            {0, 0, 0, 0}, mul, add, Shade::Rect, kept == QuadCoverage::Part);
}

void GlRenderer::drawText(const DrawItem& item, const Affine& toTarget) {
    if (!item.text || !glyphTexture_) return;
    const TextField::Style& style = item.text->style();
    const std::string& text = item.text->text();
    if (text.empty() || style.size <= 0) return;
    const GlyphAtlas::Face* face = glyphs_->face(style.font, style.bold);
    if (!face) return;
    placed_.clear();
    layoutText(*glyphs_, *face, text, style.size, style.align, style.lineHeight, placed_);

    const ColorTransform& c = item.color;
    const std::uint8_t own[3] = {style.colour.r, style.colour.g, style.colour.b};
    float mul[4] = {0, 0, 0, unit(item.alpha)};
    for (int i = 0; i < 3; ++i) mul[i] = unit((c.mul[i] * own[i] + c.add[i]) / 255);
    const float add[3] = {0, 0, 0};
    const double pw = glyphs_->width, ph = glyphs_->height;
    for (const PlacedGlyph& g : placed_) {
        const Rect& d = g.dest;
        const QuadCoverage kept = prepareClip(item, d);
        if (kept == QuadCoverage::None) continue;
        const Rect uv{g.source.x / pw, g.source.y / ph, g.source.width / pw, g.source.height / ph};
        addQuad(batchPage_, toTarget.apply({d.x, d.y}), toTarget.apply({d.right(), d.y}),
                toTarget.apply({d.x, d.bottom()}), uv, mul, add, Shade::Text, kept == QuadCoverage::Part);
    }
}

QuadCoverage GlRenderer::prepareClip(const DrawItem& item, const Rect& local) {
    quadClipCount_ = 0;
    if (item.clipCount == 0) return QuadCoverage::Whole;
    // The planes are in stage units, so the quad is taken in stage units too (not the target's).
    const Point p0 = item.transform.apply({local.x, local.y});
    const Point p1 = item.transform.apply({local.right(), local.y});
    const Point p2 = item.transform.apply({local.x, local.bottom()});
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    for (const ClipPlane& plane : item.clipPlanes()) quadClips_[quadClipCount_++] = planeOnQuad(plane, p0, du, dv);
    const QuadCoverage kept = coverage({0, 0, 1, 1}, {quadClips_.data(), quadClipCount_});
    if (kept != QuadCoverage::Part) quadClipCount_ = 0;
    return kept;
}

void GlRenderer::addQuad(int page, Point p0, Point p1, Point p2, const Rect& uv, const float mul[4], const float add[3],
                         Shade shade, bool clipped) {
    if (page != batchPage_) {
        if (batchPage_ >= 0 || !vertices_.empty()) flush();
        batchPage_ = page;
    }
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    const auto vertex = [&](Point st) {
        return Vertex{static_cast<float>(p0.x + st.x * du.x + st.y * dv.x), static_cast<float>(p0.y + st.x * du.y + st.y * dv.y),
                      static_cast<float>(uv.x + st.x * uv.width), static_cast<float>(uv.y + st.y * uv.height),
                      {mul[0], mul[1], mul[2], mul[3]}, {add[0], add[1], add[2]}, static_cast<float>(shade)};
    };
    const auto first = static_cast<GLuint>(vertices_.size());
    if (clipped && quadClipCount_ > 0) {
        // The kept part is a convex polygon in the quad's (s, t): a fan of triangles.
        const ClipPolygon kept = clipRect({0, 0, 1, 1}, {quadClips_.data(), quadClipCount_});
        if (kept.count < 3) return;
        for (std::size_t k = 0; k < kept.count; ++k) vertices_.push_back(vertex(kept.points[k]));
        for (GLuint k = 1; k + 1 < kept.count; ++k) indices_.insert(indices_.end(), {first, first + k, first + k + 1});
        return;
    }
    for (const Point st : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) vertices_.push_back(vertex(st));
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
}

void GlRenderer::flush() {
    if (vertices_.empty()) return;
    const Page* page = batchPage_ >= 0 ? &pages_[static_cast<std::size_t>(batchPage_)] : nullptr;
    glBindTexture(GL_TEXTURE_2D, page && page->texture ? page->texture : whiteTexture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    vertices_.clear();  // keeps capacity
    indices_.clear();
}

}  // namespace platform
