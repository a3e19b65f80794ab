/*
 * Checks from a table that control characters, quotes and backslashes become JSON escapes while
 * other bytes pass unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Escaped.h"

namespace ym {
namespace {

TEST(EscapedTest, ControlCharactersQuotesAndBackslashesAreWrittenAsJsonEscapes) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The length 9 keeps the embedded NUL. The split after \x1b stops the hex escape from
    // swallowing the "de" of "del".
    const Case cases[] = {
        {"purple", "purple"},
        {"", ""},
        {"a\nb\rc\td", R"(a\nb\rc\td)"},
        {R"(say "hi" \o/)", R"(say \"hi\" \\o/)"},
        {std::string("nul\0bell\a", 9), R"(nul\u0000bell\u0007)"},
        {"esc\x1b"
         "del\x7f",
         R"(esc\u001bdel\u007f)"},
        {"gr\xc3\xbcn \xff", "gr\xc3\xbcn \xff"},  // other bytes pass as they are
    };
    for (const Case& c : cases) EXPECT_EQ(Escaped(c.text), c.escaped) << c.escaped;
}

}  // namespace
}  // namespace ym
