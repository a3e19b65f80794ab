/*
 * Copies the text byte by byte, swapping quotes, backslashes and control characters for JSON
 * escapes; bytes from 0x80 up pass unchanged, so UTF-8 stays intact.
 */
#include "platform/text/Escaped.h"

namespace ym {

std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes above 0x7f are negative and would pass the u < 0x20 test
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace ym
