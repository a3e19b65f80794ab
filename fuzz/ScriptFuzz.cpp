// The runner's script: read, and what reads is written and read back as the same actions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/Script.h"
#include "support/FuzzCheck.h"

using ym::fuzz::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes in the input do not cut the text short.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = ym::ParseScript(text, "fuzz.json", error);
    // A refused input is a normal result; only its error text is checked.
    if (!script) {
        FuzzCheck::OneLine(error, "the script reader's error");
        return 0;
    }
    const std::string written = ym::ScriptToJson(*script).dump();
    const auto reread = ym::ParseScript(written, "written.json", error);
    // Must come before `*reread` below: Require aborts when there is no value, printing the
    // reader's error.
    FuzzCheck::Require(reread.has_value(), "a written script reading back", error);
    FuzzCheck::Require(ym::ScriptToJson(*reread).dump() == written, "a written script reading back the same",
                       written);
    return 0;
}
