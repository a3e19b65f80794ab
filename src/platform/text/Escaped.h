#pragma once

#include <string>
#include <string_view>

namespace ym {

// Outside text as an error message may echo it: line breaks and other control characters, quotes and
// backslashes written as JSON escapes (\n, \", \u001b ...), so that a message promised to be one line
// stays one line and shows what the input held.
std::string Escaped(std::string_view text);

}  // namespace ym
