/*
 * Turns UI images and texts into instance records of a single unit quad and draws them in batches.
 * DrawText and DrawLabel ask the TextCache for a picture of the text and pass it to DrawTextImage;
 * that and DrawImage both end in Add, which queues a Quad and extends the last Run or begins a new
 * one. The draw calls wait for Flush, which uploads the whole queue, draws it run by run and
 * empties it. Initialise has to succeed first: without a program, Flush throws the queue away.
 */
#include "platform/sdl/UiPainter.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/GlShaders.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

struct NamedIcon {
    std::string_view name;
    int id;
};

// The ids match the icon functions of the shape shader.
constexpr std::array<NamedIcon, 17> kIcons{{{"retry", 1},
                                            {"coin", 2},
                                            {"gift", 3},
                                            {"undo", 4},
                                            {"rail", 5},
                                            {"swap", 6},
                                            {"unlock", 7},
                                            {"gear", 8},
                                            {"settings", 8},
                                            {"lock", 9},
                                            {"check", 10},
                                            {"close", 11},
                                            {"play", 12},
                                            {"pause", 13},
                                            {"plus", 14},
                                            {"star", 15},
                                            {"hand", 16}}};

// Sent to the shader as a float in shape[0], so the two sides have to agree on these numbers.
constexpr int kShapeRect = 0;
constexpr int kShapeRounded = 1;
constexpr int kShapeCircle = 2;
constexpr int kShapeIcon = 3;
constexpr int kShapeText = 4;
// The quad's per-instance attributes, one vec4 each (see kUiVertex).
constexpr GLuint kFirstAttribute = 4;
// One for each float[4] of Quad, in the order of its fields, so they take locations 4 to 13.
// OpenGL ES 3.0 guarantees 16.
constexpr GLuint kAttributes = 10;

}  // namespace

// A linear search of the table. Two names may share a drawing, as "gear" and "settings" both give
// 8; the table's ids start at 1, which leaves 0 for a miss.
int UiPainter::IconId(std::string_view sprite) {
    for (const NamedIcon& icon : kIcons)
        if (icon.name == sprite) return icon.id;
    return 0;
}

// Releases first, so it can be called again without leaking the earlier objects. When the program
// fails to build, it returns before any vertex array or buffer is made.
bool UiPainter::Initialise() {
    Release();
    if (!m_Program.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) return false;
    m_TextureUniform = m_Program.UniformLocation("u_Texture");
    // In triangle strip order: bottom left, bottom right, top left, top right. The two triangles
    // share the diagonal between the second and third corners.
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Corners);
    m_Instances.Create();
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // A divisor of 1 moves these attributes on once per instance, while the corner position moves
    // on per vertex. Their pointers are not set here, since they depend on the run being drawn;
    // see Point.
    for (GLuint attribute = kFirstAttribute; attribute < kFirstAttribute + kAttributes; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    // The vertex array keeps the corner buffer, because glVertexAttribPointer recorded it; the
    // GL_ARRAY_BUFFER binding itself is not part of the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return true;
}

void UiPainter::Release() {
    m_Program.Reset();
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Corners) glDeleteBuffers(1, &m_Corners);
    m_Instances.Release();
    // Zeroed handles make a second Release, or the one that opens Initialise, skip the deletes.
    m_Vao = m_Corners = 0;
    m_Quads.clear();
    m_Runs.clear();
}

// Queues one quad with its plane and rectangle set, and leaves color and shape to the caller. The
// reference points into m_Quads, so it holds only until the next Add, which may move the storage.
UiPainter::Quad& UiPainter::Add(const Mat4& mvp, const RectTransform::Rect& rect, unsigned int texture) {
    // Only two different real textures split a run. Textures 0, 7, 0, 7, 9 give a run of four
    // quads with texture 7, then a run that starts at index 4 with texture 9.
    if (m_Runs.empty() || (texture != 0 && m_Runs.back().texture != 0 && m_Runs.back().texture != texture))
        m_Runs.push_back({texture, static_cast<uint32_t>(m_Quads.size()), 0});
    Run& run = m_Runs.back();
    // A run that began with shapes takes the texture of its first text; a shape must not reset it
    // to 0.
    if (texture != 0) run.texture = texture;
    ++run.count;
    Quad& q = m_Quads.emplace_back();
    // The quad lies in the plane z = 0, so column 2 of the matrix is not needed: a point is x *
    // clipX + y * clipY + clipOrigin.
    for (int i = 0; i < 4; ++i) {
        q.clipX[i] = mvp[0][i];
        q.clipY[i] = mvp[1][i];
        q.clipOrigin[i] = mvp[3][i];
    }
    q.rect[0] = rect.min.x;
    q.rect[1] = rect.min.y;
    q.rect[2] = rect.max.x;
    q.rect[3] = rect.max.y;
    std::fill(std::begin(q.uvRect), std::end(q.uvRect), 0.0f);
    std::fill(std::begin(q.outline), std::end(q.outline), 0.0f);
    std::fill(std::begin(q.iconBox), std::end(q.iconBox), 0.0f);
    std::fill(std::begin(q.fill), std::end(q.fill), 0.0f);
    return q;
}

void UiPainter::DrawImage(const Mat4& mvp, const Image& image, const RectTransform::Rect& rect, float alpha,
                          RenderStats&) {
    Vec4 color = image.color();
    // Alpha is folded into the colour here, which is why shape[3] is a plain 1 below.
    color.w *= alpha;
    const Vec2 size = rect.size();
    if (color.w <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    // The fill amount counts only with a fill method; an image without one is drawn whole even at
    // amount 0.
    if (image.fillMethod() != Image::FillMethod::None && image.fillAmount() <= 0.0f) return;

    int shape = kShapeRect;
    int icon = 0;
    const std::string& sprite = image.sprite();
    // An empty name stays a plain rectangle. A name that is neither built-in shape is taken as an
    // icon, and an unknown one goes on with icon id 0.
    if (sprite == Image::kRounded) {
        shape = kShapeRounded;
    } else if (sprite == Image::kCircle) {
        shape = kShapeCircle;
    } else if (!sprite.empty()) {
        shape = kShapeIcon;
        icon = IconId(sprite);
    }
    // Icons are square: kept square inside the rectangle when asked, else stretched to it.
    Vec4 iconBox(0.0f, 0.0f, size.x, size.y);
    // A 100 by 40 rectangle gives side 40 and offset (30, 0), so the icon box runs from (30, 0) to
    // (70, 40), measured from the rectangle's corner.
    if (shape == kShapeIcon && image.preserveAspect()) {
        const float side = std::min(size.x, size.y);
        const Vec2 offset = (size - Vec2(side)) * 0.5f;
        iconBox = Vec4(offset, offset + Vec2(side));
    }
    int fill = 0;
    switch (image.fillMethod()) {
        case Image::FillMethod::None:
            fill = 0;
            break;
        case Image::FillMethod::Horizontal:
            fill = 1;
            break;
        case Image::FillMethod::Vertical:
            fill = 2;
            break;
        case Image::FillMethod::Radial:
            fill = 3;
            break;
    }

    Quad& q = Add(mvp, rect, 0);
    std::copy(glm::value_ptr(color), glm::value_ptr(color) + 4, q.color);
    q.shape[0] = static_cast<float>(shape);
    q.shape[1] = static_cast<float>(icon);
    // No more than half the shorter side, so opposite corners cannot overlap: radius 30 in a 100
    // by 40 rectangle becomes 20. The size check above keeps the upper bound over zero, as
    // std::clamp needs.
    q.shape[2] = std::clamp(image.cornerRadius(), 0.0f, std::min(size.x, size.y) * 0.5f);
    q.shape[3] = 1.0f;
    std::copy(glm::value_ptr(iconBox), glm::value_ptr(iconBox) + 4, q.iconBox);
    q.fill[0] = static_cast<float>(fill);
    q.fill[1] = image.fillAmount();
    q.fill[2] = image.fillClockwise() ? 1.0f : 0.0f;
}

void UiPainter::DrawTextImage(const Mat4& mvp, const RectTransform::Rect& rect, const Vec4& uvRect,
                              unsigned int texture, const Vec4& fill, const Vec4& outline, float alpha,
                              RenderStats&) {
    // Texture 0 marks a shape in Add, so a text without a texture must not get that far.
    if (texture == 0) return;
    Quad& q = Add(mvp, rect, texture);
    std::copy(glm::value_ptr(uvRect), glm::value_ptr(uvRect) + 4, q.uvRect);
    std::copy(glm::value_ptr(fill), glm::value_ptr(fill) + 4, q.color);
    std::copy(glm::value_ptr(outline), glm::value_ptr(outline) + 4, q.outline);
    q.shape[0] = static_cast<float>(kShapeText);
    q.shape[1] = q.shape[2] = 0.0f;
    // Alpha travels on its own here, since there are two colours to fade, fill and outline.
    q.shape[3] = alpha;
}

// Aims the instance attributes at quad `first`, because OpenGL ES 3.0 has no instanced draw with a
// base instance. A Quad is 160 bytes, so for first = 4 the attributes start at byte 640, and
// shape, the eighth, at 752. The vertex array and the instance buffer must both be bound, as each
// pointer records the current GL_ARRAY_BUFFER.
void UiPainter::Point(uint32_t first) const {
    static_assert(sizeof(Quad) == kAttributes * 4 * sizeof(float));
    const auto stride = static_cast<GLsizei>(sizeof(Quad));
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Quad);
    for (GLuint i = 0; i < kAttributes; ++i)
        glVertexAttribPointer(kFirstAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
}

void UiPainter::Flush(RenderStats& stats) {
    // The queue is emptied even when nothing can be drawn, or it would grow from frame to frame.
    if (m_Quads.empty() || !m_Program) {
        m_Quads.clear();
        m_Runs.clear();
        return;
    }
    // One upload serves all runs; each run's `first` is an index into it.
    m_Instances.Upload(m_Quads.data(), m_Quads.size() * sizeof(Quad));
    glUseProgram(m_Program.id());
    glUniform1i(m_TextureUniform, 1);
    glBindVertexArray(m_Vao);
    // Unit 0 keeps the shadow map; text goes on unit 1.
    glActiveTexture(GL_TEXTURE1);
    for (const Run& run : m_Runs) {
        // A run of nothing but shapes binds 0, which is no texture.
        glBindTexture(GL_TEXTURE_2D, run.texture);
        Point(run.first);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        stats.Draw(2 * static_cast<int64_t>(run.count));
    }
    // Back to unit 0, so that later code that binds a texture without choosing a unit does not
    // land on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    m_Quads.clear();
    m_Runs.clear();
}

// Pixels to texture coordinates, as min then max. An image of 64 by 32 at (128, 64) in a 512 by
// 256 texture gives 0.25, 0.25, 0.375, 0.375. The lower bound of 1 avoids a division by zero.
void UiPainter::TextImageUv(const TextCache::Image& image, float out[4]) {
    const auto w = static_cast<float>(std::max(image.textureWidth, 1));
    const auto h = static_cast<float>(std::max(image.textureHeight, 1));
    out[0] = static_cast<float>(image.x) / w;
    out[1] = static_cast<float>(image.y) / h;
    out[2] = static_cast<float>(image.x + image.width) / w;
    out[3] = static_cast<float>(image.y + image.height) / h;
}

void UiPainter::DrawText(const Mat4& mvp, const Text& text, const RectTransform::Rect& rect, float alpha,
                         float pixelsPerUnit, TextCache& cache, RenderStats& stats) {
    if (text.text().empty() || pixelsPerUnit <= 0.0f) return;
    // The stronger of fill and outline decides, so a text with a clear fill but a visible outline
    // is still drawn.
    const float opacity =
        alpha * std::max(text.color().w, text.outlineWidth() > 0.0f ? text.outlineColor().w : 0.0f);
    if (opacity <= 0.0f) return;
    const Vec2 size = rect.size();
    TextCache::Request request;
    request.text = text.text();
    request.bold = text.bold();
    // The cache works in whole pixels, so local units are scaled and rounded, with at least one
    // pixel for a font size.
    request.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * pixelsPerUnit)));
    request.boxWidth = std::max(0, static_cast<int>(std::lround(size.x * pixelsPerUnit)));
    request.boxHeight = std::max(0, static_cast<int>(std::lround(size.y * pixelsPerUnit)));
    request.wrap = text.wrap();
    request.shrinkToFit = text.shrinkToFit();
    request.minPixelSize = std::max(1, static_cast<int>(std::lround(text.minFontSize() * pixelsPerUnit)));
    request.lineSpacing = text.lineSpacing();
    request.alignment = text.alignment();
    // A thin outline does not round away: width 0.2 at 2 pixels per unit is 0.4, which rounds to 0
    // and is raised to 1.
    request.outline = text.outlineWidth() > 0.0f
                          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth() * pixelsPerUnit)))
                          : 0;
    const TextCache::Image& image = cache.Get(text.id(), request);
    if (image.empty()) return;

    // Back from pixels to local units: an image of 200 by 50 at 2 pixels per unit covers 100 by
    // 25.
    const Vec2 extent =
        Vec2(static_cast<float>(image.width), static_cast<float>(image.height)) / pixelsPerUnit;
    const float pad = static_cast<float>(image.outline) / pixelsPerUnit;
    // The glyphs (not their outline) line up with the rectangle's edges.
    float x = rect.center().x - extent.x * 0.5f;
    // With a left edge at 10 and a pad of 2 the quad starts at 8, so the outline hangs over and
    // the glyphs start at 10. A centred text needs no pad, having the same on both sides.
    if (text.alignment() == Text::Alignment::Left) x = rect.min.x - pad;
    if (text.alignment() == Text::Alignment::Right) x = rect.max.x - extent.x + pad;
    float y = rect.center().y - extent.y * 0.5f;
    // y points up and the quad is placed by its lower edge. For a top edge at 100, height 25 and
    // pad 2, y is 77 and the quad ends at 102.
    if (text.verticalAlignment() == Text::VerticalAlignment::Top) y = rect.max.y - extent.y + pad;
    if (text.verticalAlignment() == Text::VerticalAlignment::Bottom) y = rect.min.y - pad;
    const RectTransform::Rect quad{{x, y}, {x + extent.x, y + extent.y}};
    float uv[4];
    TextImageUv(image, uv);
    DrawTextImage(mvp, quad, Vec4(uv[0], uv[1], uv[2], uv[3]), image.texture, text.color(),
                  text.outlineColor(), alpha, stats);
}

// Unlike DrawText it has no rectangle: box size, wrapping and shrinking keep the request's
// defaults, and the alignment goes to the cache but does not move the quad.
void UiPainter::DrawLabel(const Mat4& mvp, const Text& text, int pixelSize, TextCache& cache,
                          RenderStats& stats) {
    if (text.text().empty() || pixelSize <= 0 || text.fontSize() <= 0.0f) return;
    TextCache::Request request;
    request.text = text.text();
    request.bold = text.bold();
    request.pixelSize = pixelSize;
    request.lineSpacing = text.lineSpacing();
    request.alignment = text.alignment();
    // The pixel size sets only the sharpness, not the size in the world. Font size 0.5 at 64
    // pixels makes an image of 256 by 64 cover 2 by 0.5 units.
    const float unitsPerPixel = text.fontSize() / static_cast<float>(pixelSize);
    request.outline = text.outlineWidth() > 0.0f
                          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth() / unitsPerPixel)))
                          : 0;
    const TextCache::Image& image = cache.Get(text.id(), request);
    if (image.empty()) return;
    const Vec2 half =
        Vec2(static_cast<float>(image.width), static_cast<float>(image.height)) * unitsPerPixel * 0.5f;
    float uv[4];
    TextImageUv(image, uv);
    DrawTextImage(mvp, {-half, half}, Vec4(uv[0], uv[1], uv[2], uv[3]), image.texture, text.color(),
                  text.outlineColor(), 1.0f, stats);
}

}  // namespace ym
