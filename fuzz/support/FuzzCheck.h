#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/services/Log.h"
#include "platform/text/Escaped.h"

namespace ym::fuzz {

// The checks every target makes beyond what the sanitizers catch. A failed check aborts, which
// libFuzzer reports as a crash and keeps the input for.
class FuzzCheck {
public:
    // Errors and log lines are promised to be one line: an empty one, or one with a line break in
    // it, is a finding.
    static void OneLine(std::string_view text, const char* what) {
        if (!text.empty() && text.find_first_of("\n\r") == std::string_view::npos) return;
        Fail(what, text.empty() ? "is empty" : "is not one line", text);
    }

    // Every line the engine has logged since the last call.
    static void LogIsOneLinePerEntry(Engine& engine) {
        for (const LogSink::Line& line : engine.log().lines()) OneLine(line.text, "a log line");
        engine.log().Clear();
    }

    // A property the target checks (a reload that disagrees with what was saved).
    static void Require(bool holds, const char* what, std::string_view detail = {}) {
        if (!holds) Fail(what, "does not hold", detail);
    }

private:
    [[noreturn]] static void Fail(const char* what, const char* how, std::string_view text) {
        // Escaped, so that the report shows where the line breaks are.
        std::fprintf(stderr, "fuzz check failed: %s %s: \"%s\"\n", what, how, Escaped(text).c_str());
        std::abort();
    }
};

}  // namespace ym::fuzz
