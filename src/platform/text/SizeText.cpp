/*
 * Splits the text at its first 'x' and converts each half, writing the outputs once both halves
 * have passed.
 */
#include "platform/text/SizeText.h"

#include <charconv>

namespace ym {

namespace {

bool Side(std::string_view text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end check is what
    // refuses "390x844x2", whose second half is "844x2".
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > SizeText::kMaxSide)
        return false;
    out = value;
    return true;
}

}  // namespace

bool SizeText::Parse(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!Side(text.substr(0, x), w) || !Side(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace ym
