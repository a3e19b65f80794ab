#pragma once

#include <functional>

#include "runner/Script.h"

namespace ym {

// Shrinks a failing script to the few actions its failure needs, by delta debugging: it drops ever
// smaller chunks of actions for as long as what is left still fails, until no single action can go.
class ScriptShrinker {
public:
    // Whether a candidate still fails the way the original did.
    using Fails = std::function<bool(const Script&)>;

    // `failing` must fail. Stops early, with the smallest failing script so far, after `maxTries`
    // candidates.
    static Script Shrink(const Script& failing, const Fails& fails, int maxTries = 1000);
};

}  // namespace ym
