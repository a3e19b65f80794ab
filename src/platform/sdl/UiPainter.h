#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/RenderStats.h"
#include "platform/sdl/StreamBuffer.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace ym {

class Image;
class Text;

// Draws UI graphics as quads: images as shapes and icons computed per pixel (so they stay sharp at
// any size), texts as images from the TextCache. Quads are gathered and go out at Flush as one
// instanced draw (one more for each change of texture, which only a label without a place in the
// text atlas makes), in the order they came. The caller sets blending (premultiplied alpha) and
// depth testing as the layer needs, and flushes before it changes them.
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
    // Draws what was gathered.
    void Flush(RenderStats& stats);

private:
    struct Quad {
        float clipX[4];  // the plane's x axis, y axis and origin in clip space
        float clipY[4];
        float clipOrigin[4];
        float rect[4];
        float uvRect[4];
        float color[4];
        float outline[4];
        float shape[4];  // kind, icon, corner radius, alpha
        float iconBox[4];
        float fill[4];  // method, amount, clockwise
    };
    // Quads that read one texture (or none: shapes go with any).
    struct Run {
        unsigned int texture = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    Quad& Add(const Mat4& mvp, const RectTransform::Rect& rect, unsigned int texture);
    void Point(uint32_t first) const;
    static void TextImageUv(const TextCache::Image& image, float out[4]);

    GlProgram m_Program;
    int m_TextureUniform = -1;
    unsigned int m_Vao = 0;
    unsigned int m_Corners = 0;
    StreamBuffer m_Instances;
    std::vector<Quad> m_Quads;
    std::vector<Run> m_Runs;
};

}  // namespace ym
