#pragma once

#include <cstdint>
#include <vector>

namespace ym {

// One texture that holds the drawn labels side by side, so that the UI's texts and shapes can go out
// in one draw instead of one per label. Places are handed out row by row and never taken back one
// by one: when the texture is full, every label starts again in an empty one (Reset), which the
// text cache does between frames, never while a frame's draws still read the old places.
class TextAtlas {
public:
    static constexpr int kSide = 1024;

    // A label's place, in texels, from the top left.
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    TextAtlas() = default;
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Needs the GL context current.
    bool Initialise();
    void Release();
    unsigned int texture() const { return m_Texture; }

    // Puts a two-channel image of width x height into a free place; false when none is left (or the
    // image is larger than the texture). The image keeps a clear texel round it, so that filtering
    // never reaches a neighbour.
    bool Add(const std::vector<uint8_t>& pixels, int width, int height, Place& out);
    // Every place free again.
    void Reset();
    // Texels handed out since the last reset, of the kSide * kSide.
    int64_t usedTexels() const { return m_Used; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // where the next place on it starts
    };

    unsigned int m_Texture = 0;
    std::vector<Shelf> m_Shelves;
    std::vector<uint8_t> m_Padded;
    int m_Top = 0;  // where the next shelf starts
    int64_t m_Used = 0;
};

}  // namespace ym
