#pragma once

#include <string_view>

#include "platform/math/Math.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace ym {

class Image;
class Text;

// Draws UI graphics as quads: images as shapes and icons computed per pixel (so they stay sharp at
// any size), texts as images from the TextCache. The caller sets blending (premultiplied alpha)
// and turns depth testing off or on as the layer needs.
class UiPainter {
public:
    // Icons by sprite name; 0 is the plain shape drawn for a name nobody drew.
    static int IconId(std::string_view sprite);

    bool Initialise();
    void Release();

    // An Image: `mvp` maps the image's object's local space to clip space.
    void DrawImage(const Mat4& mvp, const Image& image, const RectTransform::Rect& rect, float alpha,
                   RenderStats& stats);
    // A Text laid out in its rectangle. `pixelsPerUnit` is how many screen pixels a local unit covers,
    // which sets the size the glyphs are drawn at.
    void DrawText(const Mat4& mvp, const Text& text, const RectTransform::Rect& rect, float alpha,
                  float pixelsPerUnit, TextCache& cache, RenderStats& stats);
    // A Text centred on the origin of the plane `mvp` maps (x right, y up, world units), with its font
    // size in those units; drawn at `pixelSize` pixels per em.
    void DrawLabel(const Mat4& mvp, const Text& text, int pixelSize, TextCache& cache, RenderStats& stats);
    // A part of a text image over `rect` of the plane `mvp` maps.
    void DrawTextImage(const Mat4& mvp, const RectTransform::Rect& rect, const Vec4& uvRect,
                       unsigned int texture, const Vec4& fill, const Vec4& outline, float alpha,
                       RenderStats& stats);

private:
    struct ShapeUniforms {
        int mvp = -1, rect = -1, uvRect = -1, size = -1, color = -1, shape = -1, icon = -1, radius = -1,
            iconBox = -1, fillMethod = -1, fillAmount = -1, fillClockwise = -1;
    };
    struct TextUniforms {
        int mvp = -1, rect = -1, uvRect = -1, texture = -1, fill = -1, outline = -1, alpha = -1;
    };

    GlProgram m_Shape;
    GlProgram m_Text;
    ShapeUniforms m_ShapeU;
    TextUniforms m_TextU;
    unsigned int m_Vao = 0;
    unsigned int m_Vbo = 0;
};

}  // namespace ym
