/*
 * Draws a display list with WebGL 2. Setup compiles three programs from the same two shader
 * sources and records one vertex layout that they share. In each frame clearAndDraw has the
 * drawing core build the geometry, and the core calls back here to load pages and lay out text;
 * the runs are then grouped into batches, uploaded once and drawn in order. A texture or program
 * id of 0 means not made, and the destructor, the filter updates and the drawing rely on that.
 */
#include "platform/web/gl_renderer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <cstdio>

#include <emscripten.h>

#include "platform/display/text_field.h"
#include "platform/render/target_cover.h"
#include "platform/web/web_downloads.h"

namespace platform {

namespace {

// Built once per program (PROGRAM is IMAGES, GLYPHS or PLAIN: see kProgramOf). The plain
// program passes on only the texture coordinates: a software rasterizer interpolates every
// varying for every pixel, and plain batches need none of the others.
constexpr const char* kVertexShader = R"(
uniform vec2 viewSize;
in vec2 position;
in vec2 texCoord;
in vec4 mul;
in vec3 add;
in float shade;
out vec2 uv;
#if PROGRAM != PLAIN
out vec4 vMul;
out vec3 vAdd;
flat out float vShade;
#endif
void main() {
    uv = texCoord;
#if PROGRAM != PLAIN
    vMul = mul;
    vAdd = add;
    vShade = shade;
#endif
    gl_Position = vec4(position.x / viewSize.x * 2.0 - 1.0, 1.0 - position.y / viewSize.y * 2.0, 0.0, 1.0);
}
)";

// Output is premultiplied; blending is ONE, ONE_MINUS_SRC_ALPHA. Each program is its own shader:
// a software rasterizer runs every branch of a shader for every pixel, texture reads included, so
// images and rects never run the glyphs' code. A rect reads the page too and takes white instead
// (a select, not a branch), which gives its colour exactly, so rects share the images' draw calls.
// The plain program draws images shown as they are (GlBatch::plain): with mul 1, add 0 and alpha
// 1 the images' formula gives the premultiplied texel itself, so it only samples.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D page;
uniform sampler2D glyphs;
in vec2 uv;
#if PROGRAM != PLAIN
in vec4 vMul;
in vec3 vAdd;
flat in float vShade;
#endif
out vec4 colour;
void main() {
#if PROGRAM == IMAGES
    vec4 texel = texture(page, uv);
    vec4 p = vShade < 0.5 ? texel : vec4(1.0);
    colour = vec4(clamp(vMul.rgb * p.rgb + vAdd * p.a, 0.0, p.a), p.a) * vMul.a;
#elif PROGRAM == GLYPHS
    float d = texture(glyphs, uv).r;
    float w = max(fwidth(d), 1.0 / 255.0);
    float coverage = smoothstep(0.5 - w, 0.5 + w, d);
    colour = vec4(vMul.rgb, 1.0) * (coverage * vMul.a);
#else
    colour = texture(page, uv);
#endif
}
)";

// Returns the shader's id, or 0 with the driver's log in error. The sources are joined in order
// into one text.
GLuint compile(GLenum type, std::initializer_list<const char*> sources, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const std::vector<const char*> parts(sources);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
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

// The first lines of every shader: its version and the programs' names; then which program it
// is part of, in the order of GlRenderer::ProgramKind.
constexpr const char* kShaderPrelude = "#version 300 es\n#define IMAGES 0\n#define GLYPHS 1\n#define PLAIN 2\n";
// Each string ends in a newline because the parts are joined without a separator and a
// preprocessor directive needs a line of its own.
constexpr std::array<const char*, 3> kProgramOf = {"#define PROGRAM IMAGES\n", "#define PROGRAM GLYPHS\n", "#define PROGRAM PLAIN\n"};

}  // namespace

// A failed build returns null and destroys the renderer, whose destructor frees the GL objects
// made so far.
std::unique_ptr<GlRenderer> GlRenderer::create(const Atlas& art, std::optional<GlyphAtlas> glyphs, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(art));
    renderer->glyphs_ = std::move(glyphs);
    if (!renderer->build(error)) return nullptr;
    return renderer;
}

GlRenderer::GlRenderer(const Atlas& art) : core_(PageArt::fromAtlas(art), *this) {
    for (const Atlas::Page& page : art.pages) pages_.push_back({page.path, 0});
}

bool GlRenderer::build(std::string& error) {
    bool ok = true;
    for (std::size_t index = 0; index < programs_.size() && ok; ++index) {
        const GLuint vs = compile(GL_VERTEX_SHADER, {kShaderPrelude, kProgramOf[index], kVertexShader}, error);
        const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, {kShaderPrelude, kProgramOf[index], kFragmentShader}, error) : 0;
        if (!fs) {
            if (vs) glDeleteShader(vs);
            ok = false;
            break;
        }
        Program& program = programs_[index];
        program.id = glCreateProgram();
        glAttachShader(program.id, vs);
        glAttachShader(program.id, fs);
        // Locations take effect at linking, so they are bound before it. The same numbers in all
        // three programs let one vertex array serve them all, even the plain one, which reads only
        // the first two.
        glBindAttribLocation(program.id, 0, "position");
        glBindAttribLocation(program.id, 1, "texCoord");
        glBindAttribLocation(program.id, 2, "mul");
        glBindAttribLocation(program.id, 3, "add");
        glBindAttribLocation(program.id, 4, "shade");
        glLinkProgram(program.id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
            error = std::string("the shaders do not link: ") + log;
            ok = false;
            break;
        }
        // Sampler uniforms are set on the program in use and stay with it: pages come from unit 0,
        // glyphs from unit 1. A sampler that a program does not use has location -1, which
        // glUniform1i ignores.
        glUseProgram(program.id);
        program.viewSize = glGetUniformLocation(program.id, "viewSize");
        glUniform1i(glGetUniformLocation(program.id, "page"), 0);
        glUniform1i(glGetUniformLocation(program.id, "glyphs"), 1);
    }
    if (!ok) return false;

    // The vertex array records the attribute layout and the index buffer, so a frame only binds it
    // again. The GL_ARRAY_BUFFER binding is not part of it: submit uploads to the buffer left
    // bound here.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(GlVertex, x));
    attribute(1, 2, offsetof(GlVertex, u));
    attribute(2, 4, offsetof(GlVertex, mul));
    attribute(3, 3, offsetof(GlVertex, add));
    attribute(4, 1, offsetof(GlVertex, shade));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Sets a filter that needs no mipmaps: the default one expects them, and the texture would be
    // incomplete and read as black.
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
    for (const Program& program : programs_)
        if (program.id) glDeleteProgram(program.id);
}

// Leaves the texture bound on the active unit. Pass mipmapped only for a texture that has its
// mipmaps, since the minifying filter then reads them.
void GlRenderer::applyFilter(GLuint texture, bool mipmapped) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    const bool smooth = quality_ == RenderQuality::High;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Called by the core with an index into pages_. On failure the page's texture stays 0; on success
// width and height hold the decoded size.
bool GlRenderer::uploadPage(int index, int& width, int& height) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    int channels = 0;
    stbi_uc* pixels = stbi_load(page.path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "renderer: cannot load art page %s: %s\n", page.path.c_str(), stbi_failure_reason());
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        stbi_uc* p = pixels + i * 4;
        const unsigned a = p[3];
        // Premultiplies, rounding to the nearest: 201 at alpha 128 is 100.89 and gives 25855 / 255
        // = 101. Alpha 255 leaves the channel as it is and alpha 0 makes it 0.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<stbi_uc>((p[c] * a + 127) / 255);
    }
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    applyFilter(page.texture, false);  // reduced copies stand in for mipmaps
    return true;
}

bool GlRenderer::pageHere(int index) { return webFileHereOrAsked(pages_[static_cast<std::size_t>(index)].path); }

void GlRenderer::releasePage(int index) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    glDeleteTextures(1, &page.texture);
    // 0 marks the page as not loaded. The old id must not be kept, as GL may hand it out again for
    // another texture.
    page.texture = 0;
}

// Runs in every frame but decodes at most once: it returns at once when the page is loaded, has
// failed or was not given.
void GlRenderer::loadGlyphPage() {
    if (glyphTexture_ || glyphFailed_ || !glyphs_) return;
    // Set ahead and cleared on success, so that an early return counts as a failure and is not
    // tried again every frame.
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
    // The rows are w bytes long with no padding. The default alignment of 4 would take a row of
    // 1022 bytes as 1024 and shear the picture.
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

void GlRenderer::clearAndDraw(const DrawList& list, const Affine& view, RenderQuality quality, int width, int height) {
    // The first frame applies its quality in any case, since pages may have been uploaded before
    // it with the default. Pages uploaded later take quality_ in uploadPage.
    if (!qualityApplied_ || quality != quality_) {
        quality_ = quality;
        qualityApplied_ = true;
        for (const Page& page : pages_)
            if (page.texture) applyFilter(page.texture, false);
        if (glyphTexture_) applyFilter(glyphTexture_, true);
    }
    // Comes before the build, because layOut gives no quads without the glyph texture and the
    // first frame would lack its text.
    loadGlyphPage();
    const FrameClear start = frameClearOf(list, core_.art().images, core_.art().scale, view, width, height);
    core_.build(list, start.firstItem, view, width, height, this, geometry_);
    glViewport(0, 0, width, height);
    if (start.clear) {
        glClearColor(start.colour.r / 255.0f, start.colour.g / 255.0f, start.colour.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (const Program& program : programs_) {
        glUseProgram(program.id);
        glUniform2f(program.viewSize, static_cast<float>(width), static_cast<float>(height));
    }
    // drawBatch skips glUseProgram when the kind matches, so this must name the program that is
    // really current.
    usedProgram_ = ProgramKind::Plain;  // the last one set viewSize above
    glBindVertexArray(vertexArray_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_ ? glyphTexture_ : whiteTexture_);
    // Unit 0 stays active from here on, so the binds in drawBatch and in later uploads leave the
    // glyph page on unit 1 alone.
    glActiveTexture(GL_TEXTURE0);
    submit(list);
    core_.pages().endDraw();
}

// Gives one quad per placed glyph, or none when the item has nothing to draw or its face is not
// found. The target transform is not used, so the quads are the same at every scale.
void GlRenderer::layOut(const DrawItem& item, const Affine&, std::vector<TextLayout::Quad>& out) {
    if (!item.text || !glyphTexture_) return;
    const TextField::Style& style = item.text->style();
    const std::string& text = item.text->text();
    if (text.empty() || style.size <= 0) return;
    const GlyphAtlas::Face* face = glyphs_->face(style.font, style.bold);
    if (!face) return;
    placed_.clear();
    layoutText(*glyphs_, *face, text, style.size, style.align, style.lineHeight, placed_);
    // Doubles, so that the divisions below keep their fractions: a source x of 256 on a page 1024
    // wide gives 0.25.
    const double pw = glyphs_->width, ph = glyphs_->height;
    for (const PlacedGlyph& g : placed_)
        out.push_back({g.dest, {g.source.x / pw, g.source.y / ph, g.source.width / pw, g.source.height / ph}, 0});
}

void GlRenderer::submit(const DrawList& list) {
    // Every batch's vertices go up in one upload; each batch then draws its range of indices.
    glBatchesOf(geometry_, list, batches_);
    vertices_.clear();  // keeps capacity
    indices_.clear();
    batchIndices_.clear();
    for (const GlBatch& batch : batches_) {
        // Where this batch starts in the shared index list: batches of 12 and 6 indices get the
        // ranges {0, 12} and {12, 6}.
        const std::size_t first = indices_.size();
        for (std::size_t k = batch.firstRun; k < batch.firstRun + batch.runCount; ++k) {
            const FrameRun& run = geometry_.runs[k];
            appendGlVertices(geometry_, run, list.items[run.item], vertices_, indices_);
        }
        batchIndices_.push_back({first, indices_.size() - first});
    }
    drawCalls_ = 0;
    if (indices_.empty()) return;
    // Replaces the buffer's whole store, so the size may change from frame to frame and the driver
    // need not wait for draws still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)), indices_.data(),
                 GL_STREAM_DRAW);
    for (std::size_t b = 0; b < batches_.size(); ++b) drawBatch(batches_[b], batchIndices_[b]);
}

// Relies on the state that clearAndDraw set: unit 0 active, the vertex array bound, and
// usedProgram_ naming the current program.
void GlRenderer::drawBatch(const GlBatch& batch, const IndexRange& range) {
    if (range.count == 0) return;
    const ProgramKind program = batch.text ? ProgramKind::Glyphs : batch.plain ? ProgramKind::Plain : ProgramKind::Images;
    if (program != usedProgram_) {
        usedProgram_ = program;
        glUseProgram(programs_[static_cast<std::size_t>(program)].id);
    }
    // Text needs no bind, as its texture sits on unit 1. A batch of rects alone has page -1 and
    // gets the white texture.
    if (!batch.text) {
        const GLuint texture = batch.page >= 0 ? pages_[static_cast<std::size_t>(batch.page)].texture : 0;
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
    }
    // The last argument is a byte offset into the index buffer: a first of 12 gives 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.first * sizeof(GLuint)));
    ++drawCalls_;
}

}  // namespace platform
