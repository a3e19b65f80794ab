/*
 * Checks the spelling of a decimal in one left-to-right scan, then leaves computing its value to
 * strtod.
 */
#include "platform/text/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace ym {

bool NumberText::ParseDecimal(std::string_view text, double& out) {
    // The form is checked first: strtod also takes spaces, signs, hex, "inf" and "nan".
    std::size_t i = 0;
    auto digits = [&]() {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "e3" do not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    // strtod reads up to a terminating zero, which a string_view need not have.
    const std::string terminated(text);
    char* end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    // "1e999" passes the scan but overflows to infinity here.
    if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace ym
