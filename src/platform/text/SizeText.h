#pragma once

#include <string_view>

namespace ym {

// A screen size written as "WxH" on a command line, such as "390x844": both sides whole numbers
// from 1 to kMaxSide.
struct SizeText {
    static constexpr int kMaxSide = 16384;

    // False, leaving width and height as they were, for anything else.
    static bool Parse(std::string_view text, int& width, int& height);
};

}  // namespace ym
