/*
 * Packs label images into one two-channel texture on shelves: rows of fixed height, filled from
 * left to right and stacked from the top. Add picks or opens a shelf, hands out the place and
 * uploads the pixels with a border of zeros. Reset only forgets the shelves and leaves the texels
 * as they are, since each later Add overwrites the full area it takes.
 */
#include "platform/sdl/TextAtlas.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "platform/sdl/GlErrors.h"

namespace ym {

TextAtlas::~TextAtlas() {
    Release();
}

bool TextAtlas::Initialise() {
    Release();
    // Errors left by earlier calls would otherwise be taken for a failure of this texture by the
    // check at the end.
    ClearGlErrors();
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RG8, kSide, kSide);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    Reset();
    if (glGetError() == GL_NO_ERROR) return true;
    Release();
    return false;
}

void TextAtlas::Release() {
    if (m_Texture) glDeleteTextures(1, &m_Texture);
    m_Texture = 0;
    Reset();
}

void TextAtlas::Reset() {
    m_Shelves.clear();
    m_Top = 0;
    m_Used = 0;
}

bool TextAtlas::Add(const std::vector<uint8_t>& pixels, int width, int height, Place& out) {
    if (!m_Texture || width <= 0 || height <= 0) return false;
    const int w = width + 2;
    const int h = height + 2;
    if (w > kSide || h > kSide) return false;
    // The lowest shelf that is tall enough, and not too tall, with room left on it.
    Shelf* shelf = nullptr;
    // A padded height of 22 takes shelves from 22 to 37 high, so that small labels do not use up
    // tall rows.
    for (Shelf& s : m_Shelves)
        if (s.height >= h && s.height <= h + h / 2 + 4 && s.x + w <= kSide) {
            shelf = &s;
            break;
        }
    if (!shelf) {
        if (m_Top + h > kSide) return false;
        shelf = &m_Shelves.emplace_back(Shelf{m_Top, h, 0});
        m_Top += h;
    }
    // The place leaves out the border: a label 100 wide at the start of a shelf gets x = 1, and
    // the next one starts at 102.
    out = {shelf->x + 1, shelf->y + 1, width, height};
    shelf->x += w;
    m_Used += static_cast<int64_t>(w) * h;

    // With its clear border, so that nothing of what was there before shows at its edges.
    m_Padded.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2, 0);
    for (int row = 0; row < height; ++row)
        std::memcpy(&m_Padded[(static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(w) + 1) * 2],
                    &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 2],
                    static_cast<std::size_t>(width) * 2);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // Rows are w * 2 bytes long, which need not be a multiple of GL's default alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, out.x - 1, out.y - 1, w, h, GL_RG, GL_UNSIGNED_BYTE, m_Padded.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

}  // namespace ym
