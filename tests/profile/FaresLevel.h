#pragma once

#include <filesystem>

#include "runner/Script.h"

namespace ym::test {

// A small yard made to pay fares: its two moves bring four railcars to rails where passengers of
// their colour wait, three per rail, so that one play credits twelve coins, one by one.
struct FaresLevel {
    static constexpr int kPassengers = 12;

    // Kept beside the tests rather than among the game's levels, which tools and tests walk as a set.
    static std::filesystem::path File() {
        return std::filesystem::path(__FILE__).parent_path() / "Fares.json";
    }

    // Each move: the siding to pick the run from, then the siding to send it to.
    static Script Moves() {
        using Kind = ScriptAction::Kind;
        return {{Kind::Tap, "A"}, {Kind::Tap, "B"}, {Kind::WaitIdle},
                {Kind::Tap, "A"}, {Kind::Tap, "C"}, {Kind::WaitIdle}};
    }
};

}  // namespace ym::test
