#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/sdl/TextAtlas.h"
#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace ym {

// Text drawn by SDL_ttf into GL textures, drawn again only when what the label shows changes (its
// string, size, box or outline; never its colours, which the shader applies). The labels share one
// texture (TextAtlas), so that texts need no draw of their own; one that finds no room there gets a
// texture of its own until the atlas starts again empty, between frames. The images hold the
// glyphs' coverage in red and the outline's in green.
class TextCache {
public:
    // What a label asks for, in pixels of the screen it shows on.
    struct Request {
        std::string_view text;
        bool bold = false;
        int pixelSize = 16;  // em size
        // The label's box; lines wrap to its width and shrink-to-fit fits into it. 0: no box.
        int boxWidth = 0;
        int boxHeight = 0;
        bool wrap = false;
        bool shrinkToFit = false;
        int minPixelSize = 1;
        float lineSpacing = 1.0f;
        Text::Alignment alignment = Text::Alignment::Center;
        int outline = 0;
    };

    // A drawn label. The lines are aligned inside the image as asked; the caller places the image.
    struct Image {
        unsigned int texture = 0;
        int width = 0;  // pixels, the outline included
        int height = 0;
        int pixelSize = 0;  // em size it was drawn at: smaller than asked when shrunk to fit
        int outline = 0;
        // Where the image lies in its texture, in texels from the top left, and the texture's size.
        int x = 0;
        int y = 0;
        int textureWidth = 0;
        int textureHeight = 0;
        bool ownTexture = false;  // else the atlas's
        bool empty() const { return texture == 0 || width == 0 || height == 0; }
    };

    // A row of glyphs, each in its own cell, for counters that change every frame.
    struct Strip {
        Image image;
        std::string glyphs;
        std::vector<int> cellStart;  // x of each glyph's cell in the image; one more entry for the end
        std::vector<int> advance;    // pen advance after each glyph, pixels
    };

    // Labels unused for this many frames are dropped.
    static constexpr uint64_t kKeepFrames = 120;

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the two weights (again, if open: labels are drawn anew) and reads the GPU's texture size
    // limit, which labels are shrunk to fit. Logs and returns false when a font cannot be read; text
    // is not drawn then.
    bool Initialise(const std::filesystem::path& regular, const std::filesystem::path& bold);
    bool ready() const { return m_Regular && m_Bold; }

    // The image kept for `owner`, drawn again only when the request differs from the last one. The
    // reference is good until the next call.
    const Image& Get(ObjectId owner, const Request& request);
    // Draws each glyph of `glyphs` (ASCII) into its own cell of one image.
    bool MakeStrip(std::string_view glyphs, bool bold, int pixelSize, int outline, Strip& out);
    static void Release(Image& image);

    // Ends a frame: labels not asked for lately go, and a full atlas starts again empty.
    void EndFrame();
    // Frees every texture (the context must still be current).
    void Clear();

    std::size_t size() const { return m_Entries.size(); }
    // Images drawn since the cache was made: stays put while no label changes.
    uint64_t renders() const { return m_Renders; }
    // Labels that have a texture of their own: the atlas had no room for them.
    std::size_t ownTextures() const;

private:
    struct Entry {
        ObjectId owner;
        std::string text;
        Request request;  // as asked, but for its text, which is `text`
        Image image;
        uint64_t lastUsed = 0;
        bool stale = false;  // its place in the atlas is gone
    };

    static bool SameRequest(const Request& a, const Request& b);
    void CloseFonts();
    bool Render(const Request& request, Image& out);
    // Into the atlas if it has room, else into a texture of its own.
    bool Store(Image& image);

    TTF_Font* m_Regular = nullptr;
    TTF_Font* m_Bold = nullptr;
    bool m_TtfStarted = false;
    std::vector<Entry> m_Entries;
    TextAtlas m_Atlas;
    bool m_AtlasFull = false;
    std::vector<uint8_t> m_Pixels;
    uint64_t m_Frame = 0;
    uint64_t m_Renders = 0;
    int m_MaxTextureSide = 2048;  // pixels a side a label may take, set from the GPU's limit
    Image m_Empty;
};

}  // namespace ym
