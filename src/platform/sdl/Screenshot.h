#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ym {

// A copy of the default framebuffer, kept on the CPU so that it can be written after the window has
// moved on. Capture needs the GL context current and must run after rendering and before the swap,
// since the back buffer is undefined once swapped.
class Screenshot {
public:
    // Reads width x height pixels from the bottom left of the default framebuffer. The buffer is
    // reused, so capturing every frame allocates only when the size grows.
    void Capture(int width, int height);

    // Takes a frame from memory instead: RGBA, bottom row first (width x height x 4 bytes).
    void Assign(int width, int height, std::vector<uint8_t> rgba);

    bool empty() const { return m_Width == 0 || m_Height == 0; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // RGBA, bottom row first, as GL returns them.
    const std::vector<uint8_t>& pixels() const { return m_Pixels; }
    // The RGBA value of the pixel at (x, y) counted from the top left, as in the PNG.
    uint32_t PixelAt(int x, int y) const;

    // Writes an opaque RGB PNG, top row first. Logs and returns false when there is nothing
    // captured or the file cannot be written.
    bool WritePng(const std::filesystem::path& file) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

}  // namespace ym
