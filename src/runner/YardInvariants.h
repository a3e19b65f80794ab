#pragma once

#include <string>

namespace ym {

// What must hold whatever a player does, which the soak checks as it plays: the profile stays in its
// ranges at any moment, and in a yard at rest every siding's first rails, one per railcar it holds,
// are FILLED and the rest EMPTY (the empty-slot markers and every later send rely on it).
class YardInvariants {
public:
    // False with what is broken, the rule first: e.g. `profile: money is -20`.
    static bool CheckProfile(std::string& broken);
    // False with what is broken, the rule first: e.g. `rail marks: siding B holds 0 railcars but rail 1
    // is not EMPTY` (booster pieces are named piece1, piece2 ... as scripts tap them). Only meaningful
    // while nothing moves.
    static bool CheckAtRest(std::string& broken);
};

}  // namespace ym
