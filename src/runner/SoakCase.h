#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "profile/UserData.h"
#include "runner/Script.h"

namespace ym {

// One monkey soak run as a file keeps it, to be replayed:
//   {"found": "...", "level": 6, "seed": 901696, "profile": {"level": 6, "money": 100000, ...},
//    "script": [{"tap": "B"}, ...]}
// `found` says what went wrong when the run was written (free text, for the reader).
struct SoakCase {
    int level = 1;
    uint64_t seed = 1;
    UserData profile;
    Script script;
    std::string found;

    // The case file's text: one action a line, so that a case reads (and diffs) as its steps.
    std::string ToText() const;
    // False with a one-line reason naming `source` for a file that is not a case.
    static std::optional<SoakCase> Parse(const std::string& text, const std::string& source,
                                         std::string& error);
};

}  // namespace ym
