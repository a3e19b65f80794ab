#pragma once

namespace ym {

class Engine;

// Whether the yard is at rest: what the player sees will not change by itself any more.
class YardIdle {
public:
    // Nothing moves or waits: railcars standing and done with their unlock effect, locomotives home,
    // no passenger boarding, no coin, key or gift icon flying, no screen transition and no routine
    // under way.
    static bool IsIdle(Engine& engine);
};

}  // namespace ym
