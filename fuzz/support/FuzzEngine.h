#pragma once

#include "platform/Engine.h"

namespace ym::fuzz {

// One quiet engine for the whole fuzzing process, for the targets that need an engine (its log, its
// store, objects to animate) but no level of their own. Never destroyed: libFuzzer may exit from
// within an input.
class FuzzEngine {
public:
    static Engine& Shared() {
        static Engine* engine = [] {
            auto* e = new Engine();
            e->log().setEcho(false);
            return e;
        }();
        return *engine;
    }
};

}  // namespace ym::fuzz
