#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ElementColor.h"

namespace ym {

// A yard as the solver sees it between moves, spelled out: what each siding holds from its head
// outwards, and the state of the barriers, buttons and switches. The search works on a compact
// encoding of it (SolverRules); this form is for tools, tests and reports.
struct SolverState {
    struct Car {
        ElementColor color = ElementColor::Blue;  // the real colour, also while hidden
        bool hidden = false;
        std::optional<ElementColor> lock;  // while the lock is on
        std::optional<ElementColor> key;
        std::optional<int> bomb;  // turns left of a burning bomb
        // Which of the level's railcars with a lock, key or bomb this is (their number in level
        // order, sidings in order, each from its head) while it still carries one; -1 once it carries
        // nothing, when it is like any other railcar of its colour. A key opens one lock, so
        // railcars with the same things aboard are not interchangeable.
        int special = -1;
        bool operator==(const Car&) const = default;
    };

    std::vector<std::vector<Car>> sidings;  // in level order, each from the head
    std::vector<bool> barriersOpen;         // in the level's order
    std::vector<bool> buttonsPressed;
    std::vector<bool> switchesOn;
    int tutorialStep = 0;  // the scripted moves made so far

    bool operator==(const SolverState&) const = default;
    // One line per siding, e.g. "A: red blue? red[lock green] red[bomb 3]", then the elements.
    std::string ToString(const std::vector<std::string>& sidingIds) const;
};

}  // namespace ym
