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

constexpr int kShapeRect = 0;
constexpr int kShapeRounded = 1;
constexpr int kShapeCircle = 2;
constexpr int kShapeIcon = 3;

}  // namespace

int UiPainter::IconId(std::string_view sprite) {
    for (const NamedIcon& icon : kIcons)
        if (icon.name == sprite) return icon.id;
    return 0;
}

bool UiPainter::Initialise() {
    Release();
    if (!m_Shape.Build("ui shape", shaders::kUiVertex, shaders::kUiShapeFragment)) return false;
    if (!m_Text.Build("ui text", shaders::kUiVertex, shaders::kTextFragment)) return false;
    const GLuint s = m_Shape.id();
    m_ShapeU = {glGetUniformLocation(s, "u_Mvp"),        glGetUniformLocation(s, "u_Rect"),
                glGetUniformLocation(s, "u_UvRect"),     glGetUniformLocation(s, "u_Size"),
                glGetUniformLocation(s, "u_Color"),      glGetUniformLocation(s, "u_Shape"),
                glGetUniformLocation(s, "u_Icon"),       glGetUniformLocation(s, "u_Radius"),
                glGetUniformLocation(s, "u_IconBox"),    glGetUniformLocation(s, "u_FillMethod"),
                glGetUniformLocation(s, "u_FillAmount"), glGetUniformLocation(s, "u_FillClockwise")};
    const GLuint t = m_Text.id();
    m_TextU = {glGetUniformLocation(t, "u_Mvp"),       glGetUniformLocation(t, "u_Rect"),
               glGetUniformLocation(t, "u_UvRect"),    glGetUniformLocation(t, "u_Texture"),
               glGetUniformLocation(t, "u_FillColor"), glGetUniformLocation(t, "u_OutlineColor"),
               glGetUniformLocation(t, "u_Alpha")};

    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void UiPainter::Release() {
    m_Shape.Reset();
    m_Text.Reset();
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
    m_Vao = m_Vbo = 0;
}

void UiPainter::DrawImage(const Mat4& mvp, const Image& image, const RectTransform::Rect& rect, float alpha,
                          RenderStats& stats) {
    Vec4 color = image.color();
    color.w *= alpha;
    const Vec2 size = rect.size();
    if (color.w <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    if (image.fillMethod() != Image::FillMethod::None && image.fillAmount() <= 0.0f) return;

    int shape = kShapeRect;
    int icon = 0;
    const std::string& sprite = image.sprite();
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

    glUseProgram(m_Shape.id());
    glUniformMatrix4fv(m_ShapeU.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4f(m_ShapeU.rect, rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    glUniform4f(m_ShapeU.uvRect, 0.0f, 0.0f, 1.0f, 1.0f);
    glUniform2f(m_ShapeU.size, size.x, size.y);
    glUniform4fv(m_ShapeU.color, 1, glm::value_ptr(color));
    glUniform1i(m_ShapeU.shape, shape);
    glUniform1i(m_ShapeU.icon, icon);
    glUniform1f(m_ShapeU.radius, std::clamp(image.cornerRadius(), 0.0f, std::min(size.x, size.y) * 0.5f));
    glUniform4fv(m_ShapeU.iconBox, 1, glm::value_ptr(iconBox));
    glUniform1i(m_ShapeU.fillMethod, fill);
    glUniform1f(m_ShapeU.fillAmount, image.fillAmount());
    glUniform1i(m_ShapeU.fillClockwise, image.fillClockwise() ? 1 : 0);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    stats.Draw(2);
}

void UiPainter::DrawTextImage(const Mat4& mvp, const RectTransform::Rect& rect, const Vec4& uvRect,
                              unsigned int texture, const Vec4& fill, const Vec4& outline, float alpha,
                              RenderStats& stats) {
    glUseProgram(m_Text.id());
    glUniformMatrix4fv(m_TextU.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4f(m_TextU.rect, rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    glUniform4fv(m_TextU.uvRect, 1, glm::value_ptr(uvRect));
    glUniform1i(m_TextU.texture, 1);
    glUniform4fv(m_TextU.fill, 1, glm::value_ptr(fill));
    glUniform4fv(m_TextU.outline, 1, glm::value_ptr(outline));
    glUniform1f(m_TextU.alpha, alpha);
    // Unit 0 keeps the shadow map; text goes on unit 1.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(m_Vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glActiveTexture(GL_TEXTURE0);
    stats.Draw(2);
}

void UiPainter::DrawText(const Mat4& mvp, const Text& text, const RectTransform::Rect& rect, float alpha,
                         float pixelsPerUnit, TextCache& cache, RenderStats& stats) {
    if (text.text().empty() || pixelsPerUnit <= 0.0f) return;
    const float opacity =
        alpha * std::max(text.color().w, text.outlineWidth() > 0.0f ? text.outlineColor().w : 0.0f);
    if (opacity <= 0.0f) return;
    const Vec2 size = rect.size();
    TextCache::Request request;
    request.text = text.text();
    request.bold = text.bold();
    request.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * pixelsPerUnit)));
    request.boxWidth = std::max(0, static_cast<int>(std::lround(size.x * pixelsPerUnit)));
    request.boxHeight = std::max(0, static_cast<int>(std::lround(size.y * pixelsPerUnit)));
    request.wrap = text.wrap();
    request.shrinkToFit = text.shrinkToFit();
    request.minPixelSize = std::max(1, static_cast<int>(std::lround(text.minFontSize() * pixelsPerUnit)));
    request.lineSpacing = text.lineSpacing();
    request.alignment = text.alignment();
    request.outline = text.outlineWidth() > 0.0f
                          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth() * pixelsPerUnit)))
                          : 0;
    const TextCache::Image& image = cache.Get(text.id(), request);
    if (image.empty()) return;

    const Vec2 extent =
        Vec2(static_cast<float>(image.width), static_cast<float>(image.height)) / pixelsPerUnit;
    const float pad = static_cast<float>(image.outline) / pixelsPerUnit;
    // The glyphs (not their outline) line up with the rectangle's edges.
    float x = rect.center().x - extent.x * 0.5f;
    if (text.alignment() == Text::Alignment::Left) x = rect.min.x - pad;
    if (text.alignment() == Text::Alignment::Right) x = rect.max.x - extent.x + pad;
    float y = rect.center().y - extent.y * 0.5f;
    if (text.verticalAlignment() == Text::VerticalAlignment::Top) y = rect.max.y - extent.y + pad;
    if (text.verticalAlignment() == Text::VerticalAlignment::Bottom) y = rect.min.y - pad;
    const RectTransform::Rect quad{{x, y}, {x + extent.x, y + extent.y}};
    DrawTextImage(mvp, quad, Vec4(0.0f, 0.0f, 1.0f, 1.0f), image.texture, text.color(), text.outlineColor(),
                  alpha, stats);
}

void UiPainter::DrawLabel(const Mat4& mvp, const Text& text, int pixelSize, TextCache& cache,
                          RenderStats& stats) {
    if (text.text().empty() || pixelSize <= 0 || text.fontSize() <= 0.0f) return;
    TextCache::Request request;
    request.text = text.text();
    request.bold = text.bold();
    request.pixelSize = pixelSize;
    request.lineSpacing = text.lineSpacing();
    request.alignment = text.alignment();
    const float unitsPerPixel = text.fontSize() / static_cast<float>(pixelSize);
    request.outline = text.outlineWidth() > 0.0f
                          ? std::max(1, static_cast<int>(std::lround(text.outlineWidth() / unitsPerPixel)))
                          : 0;
    const TextCache::Image& image = cache.Get(text.id(), request);
    if (image.empty()) return;
    const Vec2 half =
        Vec2(static_cast<float>(image.width), static_cast<float>(image.height)) * unitsPerPixel * 0.5f;
    DrawTextImage(mvp, {-half, half}, Vec4(0.0f, 0.0f, 1.0f, 1.0f), image.texture, text.color(),
                  text.outlineColor(), 1.0f, stats);
}

}  // namespace ym
