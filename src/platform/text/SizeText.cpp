/*
 * Splits the text at its first 'x' and has ParseWhole check both halves.
 */
#include "platform/text/SizeText.h"

#include "platform/text/NumberText.h"

namespace ym {

bool SizeText::Parse(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    // Locals, since "390x0" yields a valid width before its height fails.
    int w = 0, h = 0;
    if (!NumberText::ParseWhole(text.substr(0, x), 1, kMaxSide, w) ||
        !NumberText::ParseWhole(text.substr(x + 1), 1, kMaxSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ym
