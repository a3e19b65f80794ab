/*
 * Draws labels as two-channel coverage images, fill in red and outline in green, and keeps each
 * under its owner while it stays in use. Get finds or adds the entry and, when the request
 * changed, has Render choose the size, break the lines and draw into m_Pixels; Store then puts the
 * pixels in the shared atlas or, failing that, in a texture of the label's own. MakeStrip lays out
 * single glyphs in one row, outside the atlas. EndFrame belongs after the frame's draws, as it may
 * empty the atlas and drop labels. Making and freeing images needs the GL context current.
 */
#include "platform/sdl/TextCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/GlErrors.h"
#include "platform/services/Log.h"

namespace ym {

namespace {

constexpr int kMaxPixelSize = 400;
// Labels are kept within this many pixels a side, and within what the GPU takes: ES 3.0 promises
// no more than 2048.
constexpr int kMaxTextureSide = 4096;
constexpr int kEsTextureSide = 2048;

// Splits at line breaks, and at spaces where a line would grow past `wrapWidth` (0: no wrapping).
// A word longer than the width gets a line of its own.
void BreakLines(TTF_Font* font, std::string_view text, int wrapWidth, std::vector<std::string>& lines) {
    lines.clear();
    std::size_t start = 0;
    // The test includes the end of the text, so that "a\n" gives "a" and an empty line, and an
    // empty text gives one empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            std::size_t word = 0;
            // Spaces at the start of a paragraph are dropped, as an empty line takes the next word
            // without one; those between words are kept.
            while (word <= paragraph.size()) {
                const std::size_t wordEnd = std::min(paragraph.find(' ', word), paragraph.size());
                const std::string_view next = paragraph.substr(word, wordEnd - word);
                std::string candidate = line.empty() ? std::string(next) : line + " " + std::string(next);
                int w = 0;
                TTF_SizeUTF8(font, candidate.c_str(), &w, nullptr);
                // With a width of 100, a line of 80 that would reach 130 with the next word is
                // ended and the word starts a new one. An empty line takes its word however wide,
                // or the word would never be placed.
                if (w > wrapWidth && !line.empty()) {
                    lines.push_back(std::move(line));
                    line = std::string(next);
                } else {
                    line = std::move(candidate);
                }
                word = wordEnd + 1;
            }
            // Added even when empty, so that a blank paragraph keeps its height.
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
}

// Takes the surface's alpha as coverage into one channel of a two-channel image, at (x, y).
void CopyCoverage(SDL_Surface* surface, int x, int y, int channel, std::vector<uint8_t>& pixels, int width,
                  int height) {
    if (!surface) return;
    SDL_Surface* rgba = surface;
    // The mask and shift below need 32-bit pixels with alpha; any other surface is read through a
    // converted copy, freed at the end.
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0)
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return;
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const Uint32 mask = rgba->format->Amask;
    const Uint8 shift = rgba->format->Ashift;
    for (int row = 0; row < rgba->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        // Rows are stepped by the pitch in bytes, which can be more than the width times 4.
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch);
        for (int col = 0; col < rgba->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width) continue;
            const auto a = static_cast<uint8_t>((src[col] & mask) >> shift);
            // Two bytes a pixel: in an image 100 wide, channel 1 at (3, 2) is byte (2 * 100 + 3) *
            // 2 + 1 = 407.
            uint8_t& dst = pixels[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(tx)) *
                                      2 +
                                  static_cast<std::size_t>(channel)];
            // The larger value stays, so that the clear part of one line's surface does not wipe
            // out a neighbouring line it overlaps.
            dst = std::max(dst, a);
        }
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
}

// Draws one line's fill (and outline) into the image with its top left corner at (x, y).
void DrawLine(TTF_Font* font, const std::string& line, int x, int y, int outline,
              std::vector<uint8_t>& pixels, int width, int height) {
    if (line.empty()) return;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    CopyCoverage(fill, x, y, 0, pixels, width, height);
    SDL_FreeSurface(fill);
    if (outline > 0) {
        // The outlined glyphs come out `outline` pixels larger on every side.
        TTF_SetFontOutline(font, outline);
        SDL_Surface* ring = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        // Moved back by the outline, the ring's glyphs lie over the fill's. The margin the callers
        // leave keeps the ring from starting outside the image.
        CopyCoverage(ring, x - outline, y - outline, 1, pixels, width, height);
        SDL_FreeSurface(ring);
        // The outline is a state of the font: left on, it would enlarge the next fill drawn with
        // it.
        TTF_SetFontOutline(font, 0);
    }
}

// False (said once, with the image released) when the texture cannot be made: out of memory.
bool Upload(TextCache::Image& image, const std::vector<uint8_t>& pixels) {
    // An error left from earlier calls would otherwise be taken for this upload's below.
    ClearGlErrors();
    // An image placed in the atlas carries the atlas's texture name; uploading into that would
    // overwrite every label there, so it gets a new one.
    if (image.texture == 0 || !image.ownTexture) glGenTextures(1, &image.texture);
    image.ownTexture = true;
    image.x = image.y = 0;
    image.textureWidth = image.width;
    image.textureHeight = image.height;
    glBindTexture(GL_TEXTURE_2D, image.texture);
    // Rows are packed at two bytes a texel: a width of 3 gives 6 bytes, where GL's default
    // alignment of 4 would read 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, image.width, image.height, 0, GL_RG, GL_UNSIGNED_BYTE,
                 pixels.data());
    // There are no mipmaps, and GL's default minifying filter needs them: without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("text: a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " label could not be uploaded (GL error " + std::to_string(error) + "); it is not drawn");
        TextCache::Release(image);
        return false;
    }
    return true;
}

}  // namespace

// Textures go first, which needs the GL context, then the fonts, and SDL_ttf last, since fonts
// must be closed while it runs.
TextCache::~TextCache() {
    Clear();
    CloseFonts();
    if (m_TtfStarted) TTF_Quit();
}

void TextCache::CloseFonts() {
    if (m_Regular) TTF_CloseFont(m_Regular);
    if (m_Bold) TTF_CloseFont(m_Bold);
    m_Regular = m_Bold = nullptr;
}

// Can be called again: labels and fonts are dropped and reopened, while SDL_ttf stays started. On
// failure no font stays open.
bool TextCache::Initialise(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    Clear();
    CloseFonts();
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    // A reported 16384 becomes 4096; a query that gives nothing counts as 2048.
    m_MaxTextureSide = std::min(side > 0 ? side : kEsTextureSide, kMaxTextureSide);
    if (!m_TtfStarted) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        m_TtfStarted = true;
    }
    auto open = [](const std::filesystem::path& file) -> TTF_Font* {
        // The size here is only a start: Render and MakeStrip set their own before measuring.
        TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
        if (!font) Log::Error("text: could not open the font " + file.string() + ": " + TTF_GetError());
        return font;
    };
    m_Regular = open(regular);
    m_Bold = open(bold);
    // Checked after both were tried, so that each font that fails is logged.
    if (!ready()) {
        CloseFonts();
        return false;
    }
    TTF_SetFontHinting(m_Regular, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(m_Bold, TTF_HINTING_LIGHT);
    // Without the atlas every label has a texture of its own: slower, never wrong.
    if (!m_Atlas.Initialise()) Log::Error("text: no atlas texture; every label takes a draw of its own");
    return true;
}

// The atlas's texture is shared, so only an image's own texture is deleted. The reset leaves
// texture 0, which makes a later Upload generate a new one.
void TextCache::Release(Image& image) {
    if (image.texture && image.ownTexture) glDeleteTextures(1, &image.texture);
    image = Image{};
}

void TextCache::Clear() {
    for (Entry& e : m_Entries) Release(e.image);
    m_Entries.clear();
    // Freed now, not by the next Initialise: in a new context the old name may be another's texture
    // by then.
    m_Atlas.Release();
    m_AtlasFull = false;
}

std::size_t TextCache::ownTextures() const {
    return static_cast<std::size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return e.image.ownTexture; }));
}

// Expects m_Pixels to hold the image at its width and height.
bool TextCache::Store(Image& image) {
    TextAtlas::Place place;
    if (m_Atlas.Add(m_Pixels, image.width, image.height, place)) {
        // The texture of an earlier render is freed before its name is overwritten.
        if (image.ownTexture && image.texture) glDeleteTextures(1, &image.texture);
        image.texture = m_Atlas.texture();
        image.ownTexture = false;
        image.x = place.x;
        image.y = place.y;
        image.textureWidth = image.textureHeight = TextAtlas::kSide;
        return true;
    }
    // Full: room is made between frames. (A label larger than the atlas always goes on its own.)
    if (m_Atlas.texture() && image.width + 2 <= TextAtlas::kSide && image.height + 2 <= TextAtlas::kSide)
        m_AtlasFull = true;
    // Uploaded at once, so that the label can be drawn this frame. One of at most 1022 texels a
    // side (1024 less a clear texel at both edges) has also asked for a reset, after which it
    // tries the atlas again.
    return Upload(image, m_Pixels);
}

// Leaves the text out, as Get compares it with the entry's own copy. A field that affects the
// picture must be compared here, or changing it would leave the old picture up.
bool TextCache::SameRequest(const Request& a, const Request& b) {
    return a.bold == b.bold && a.pixelSize == b.pixelSize && a.boxWidth == b.boxWidth &&
           a.boxHeight == b.boxHeight && a.wrap == b.wrap && a.shrinkToFit == b.shrinkToFit &&
           a.minPixelSize == b.minPixelSize && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
           a.outline == b.outline;
}

// The image returned lives in m_Entries, so use it before a later Get or EndFrame changes that
// list. Without fonts it is the shared empty image.
const TextCache::Image& TextCache::Get(ObjectId owner, const Request& request) {
    if (!ready()) return m_Empty;
    auto it =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.owner == owner; });
    bool changed = false;
    if (it == m_Entries.end()) {
        m_Entries.emplace_back();
        it = m_Entries.end() - 1;
        it->owner = owner;
        changed = true;
    } else {
        changed = it->stale || it->text != request.text || !SameRequest(it->request, request);
    }
    it->lastUsed = m_Frame;
    if (changed) {
        // The entry keeps its own copy of the characters and blanks the stored request's text, so
        // that nothing kept refers to the caller's. Drawing reads the copy.
        it->text.assign(request.text);
        it->request = request;
        it->request.text = {};
        Request drawn = request;
        drawn.text = it->text;
        it->stale = false;
        // A failed label is left blank and not tried again each frame, only when its request
        // changes or the atlas is reset.
        if (!Render(drawn, it->image)) Release(it->image);
        ++m_Renders;
    }
    return it->image;
}

bool TextCache::Render(const Request& r, Image& out) {
    TTF_Font* font = r.bold ? m_Bold : m_Regular;
    const int outline = std::clamp(r.outline, 0, 64);
    int size = std::clamp(r.pixelSize, 1, kMaxPixelSize);
    // Never above the size asked for, so that fitting only shrinks.
    const int minSize = std::clamp(r.minPixelSize, 1, size);
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0;
    int height = 0;
    int lineSkip = 0;
    // Measures at one size after another until the text fits or may shrink no more: from 40 the
    // sizes go 36, 33, 30. Lines are broken afresh each time, since a smaller font fits more words
    // on a line.
    for (;;) {
        TTF_SetFontSize(font, size);
        TTF_SetFontOutline(font, 0);
        // The outline takes room on both sides: a box of 200 with an outline of 3 wraps at 194. At
        // least 1, because 0 would turn wrapping off.
        const int wrapWidth = r.wrap && r.boxWidth > 0 ? std::max(1, r.boxWidth - 2 * outline) : 0;
        BreakLines(font, r.text, wrapWidth, lines);
        widths.assign(lines.size(), 0);
        width = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty()) TTF_SizeUTF8(font, lines[i].c_str(), &widths[i], nullptr);
            width = std::max(width, widths[i]);
        }
        lineSkip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * std::max(r.lineSpacing, 0.1f)));
        // Three lines with a skip of 40 and a font height of 38 take 2 * 40 + 38 = 118.
        height = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(font);
        const bool fits = r.boxWidth <= 0 || r.boxHeight <= 0 ||
                          (width + 2 * outline <= r.boxWidth && height + 2 * outline <= r.boxHeight);
        const bool tooLarge =
            width + 2 * outline > m_MaxTextureSide || height + 2 * outline > m_MaxTextureSide;
        // The texture limit outranks the request: a label too large for it shrinks even without
        // shrinkToFit, and below the minimum size, down to 1.
        if ((!r.shrinkToFit || fits || size <= minSize) && !(tooLarge && size > 1)) break;
        // At least one step down each time, so that the loop ends, and never past the floor, so
        // that the minimum itself is tried.
        size = std::max(tooLarge ? 1 : minSize,
                        std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.92f)));
    }
    out.pixelSize = size;
    out.outline = outline;
    // Nothing to draw, as with an empty text: any earlier picture is given up and this counts as
    // success. The size is set again because Release clears it.
    if (width == 0 || height == 0) {
        Release(out);
        out.pixelSize = size;
        return true;
    }
    // Text still too large at size 1 is cut here, and CopyCoverage skips the pixels outside.
    out.width = std::min(width + 2 * outline, m_MaxTextureSide);
    out.height = std::min(height + 2 * outline, m_MaxTextureSide);
    // Cleared because drawing only ever raises values; the last label's pixels would show through.
    m_Pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 2, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // In a text 100 wide with an outline of 2, a line of 60 starts at 2, centred at 22, or at
        // 42 on the right.
        int x = outline;
        if (r.alignment == Text::Alignment::Center) x += (width - widths[i]) / 2;
        if (r.alignment == Text::Alignment::Right) x += width - widths[i];
        const int y = outline + static_cast<int>(i) * lineSkip;
        DrawLine(font, lines[i], x, y, outline, m_Pixels, out.width, out.height);
    }
    return Store(out);
}

// Takes each byte as one glyph, so `glyphs` should be ASCII: a UTF-8 character of several bytes
// would be split. When it returns false, `out` has no texture.
bool TextCache::MakeStrip(std::string_view glyphs, bool bold, int pixelSize, int outline, Strip& out) {
    Release(out.image);
    out.glyphs.assign(glyphs);
    out.cellStart.clear();
    out.advance.clear();
    if (!ready() || glyphs.empty()) return false;
    TTF_Font* font = bold ? m_Bold : m_Regular;
    TTF_SetFontSize(font, std::clamp(pixelSize, 1, kMaxPixelSize));
    TTF_SetFontOutline(font, 0);
    const int cellHeight = TTF_FontHeight(font) + 2 * outline;
    int x = 0;
    for (char c : glyphs) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        // Through unsigned char first, or a negative char would become a huge code point.
        TTF_GlyphMetrics32(font, static_cast<Uint32>(static_cast<unsigned char>(c)), &minX, &maxX, &minY,
                           &maxY, &advance);
        out.cellStart.push_back(x);
        out.advance.push_back(advance);
        // A glyph may reach past its advance, so the cell takes the wider: advance 18, maxX 20 and
        // outline 2 make 24.
        x += std::max(advance, maxX) + 2 * outline;
    }
    // One start more than there are glyphs, so that cell i ends at cellStart[i + 1], the last one
    // too.
    out.cellStart.push_back(x);
    out.image.width = x;
    out.image.height = cellHeight;
    out.image.pixelSize = pixelSize;
    out.image.outline = outline;
    m_Pixels.assign(static_cast<std::size_t>(x) * static_cast<std::size_t>(cellHeight) * 2, 0);
    // Each glyph starts an outline's width inside its cell, which leaves room for the ring.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        DrawLine(font, std::string(1, glyphs[i]), out.cellStart[i] + outline, outline, outline, m_Pixels,
                 out.image.width, out.image.height);
    ++m_Renders;
    // Kept out of the atlas, because a reset marks only the entries stale and a strip there would
    // lose its place unnoticed.
    return Upload(out.image, m_Pixels);
}

void TextCache::EndFrame() {
    ++m_Frame;
    // No draw of this frame reads the atlas any more: every label finds a new place as it is next
    // asked for.
    if (m_AtlasFull) {
        m_Atlas.Reset();
        m_AtlasFull = false;
        // Goes with the reset: a label not marked would go on showing a place since given to
        // another.
        for (Entry& e : m_Entries) e.stale = true;
    }
    // Old labels are looked for only every 30th frame.
    if (m_Frame % 30 != 0) return;
    for (std::size_t i = 0; i < m_Entries.size();) {
        if (m_Entries[i].lastUsed + kKeepFrames < m_Frame) {
            // A label in the atlas frees no room there by going; its place stays taken until the
            // next reset.
            Release(m_Entries[i].image);
            // The last entry fills the gap, as order does not matter to Get, and `i` stays put so
            // that the moved entry is tested too. The check avoids moving an entry onto itself.
            if (i + 1 != m_Entries.size()) m_Entries[i] = std::move(m_Entries.back());
            m_Entries.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace ym
