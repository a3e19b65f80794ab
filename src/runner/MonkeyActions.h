#pragma once

#include <functional>

#include "runner/Script.h"

namespace ym {

// Picks a monkey's next action in the loaded level: mostly taps on its sidings and on the extra-rail
// pieces laid so far, then every booster, a locomotive, back, retry, the gift, the settings and the
// hint, and waits of random length. Taps aim only at what exists right now, as a player's would.
class MonkeyActions {
public:
    // An integer drawn from [0, n), n >= 1: a seeded generator for the soak, the input's bytes for
    // the fuzzer.
    using Draw = std::function<int(int n)>;

    static ScriptAction Next(const Draw& draw);
};

}  // namespace ym
