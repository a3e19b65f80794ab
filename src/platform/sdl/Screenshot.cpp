/*
 * Keeps one RGBA frame, filled by Capture from GL or by Assign from memory, for PixelAt and
 * WritePng to read. Both ways of filling it set the size to zero on failure, and the readers go by
 * that size: after a failed capture m_Pixels may still hold bytes. Rows stay bottom first in
 * memory, so each reader flips them itself.
 */
#include "platform/sdl/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cassert>
#include <cstring>

#include "platform/sdl/GlErrors.h"
#include "platform/services/Log.h"

namespace ym {

void Screenshot::Capture(int width, int height) {
    if (width <= 0 || height <= 0) {
        m_Width = m_Height = 0;
        return;
    }
    m_Width = width;
    m_Height = height;
    // Widened before multiplying, so that the byte count is not computed in int.
    m_Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // An error left earlier in the frame is not the read's.
    ClearGlErrors();
    // glReadPixels reads whatever is bound here, which may be an offscreen target; the binding
    // stays at 0 afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // RGBA rows are always 4-byte aligned, so the default pack alignment fits.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("screenshot: reading the framebuffer failed (GL error " + std::to_string(error) + ")");
        m_Width = m_Height = 0;
    }
}

void Screenshot::Assign(int width, int height, std::vector<uint8_t> rgba) {
    const bool fits = width > 0 && height > 0 &&
                      rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // With NDEBUG the assert is gone, and a mismatch leaves an empty screenshot instead.
    assert(fits && "the pixels do not match the size");
    m_Width = fits ? width : 0;
    m_Height = fits ? height : 0;
    m_Pixels = fits ? std::move(rgba) : std::vector<uint8_t>{};
}

uint32_t Screenshot::PixelAt(int x, int y) const {
    // The 0 returned outside the frame equals a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    // With a height of 4, y = 0 reads row 3, the last one stored.
    const std::size_t row = static_cast<std::size_t>(m_Height - 1 - y);
    const uint8_t* p =
        m_Pixels.data() + (row * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the top byte: opaque red gives 0xFF0000FF.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool Screenshot::WritePng(const std::filesystem::path& file) const {
    if (empty()) {
        Log::Error("screenshot: no frame was captured, nothing written to " + file.string());
        return false;
    }
    // GL rows run bottom up and the PNG top down; alpha is dropped since a screen is opaque.
    const std::size_t w = static_cast<std::size_t>(m_Width);
    std::vector<uint8_t> rgb(w * static_cast<std::size_t>(m_Height) * 3);
    for (int y = 0; y < m_Height; ++y) {
        const uint8_t* src = m_Pixels.data() + static_cast<std::size_t>(m_Height - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * w * 3;
        for (std::size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    if (!stbi_write_png(file.c_str(), m_Width, m_Height, 3, rgb.data(), static_cast<int>(w * 3))) {
        Log::Error("screenshot: could not write " + file.string());
        return false;
    }
    return true;
}

}  // namespace ym
