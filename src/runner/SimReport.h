#pragma once

#include <nlohmann/json.hpp>

namespace ym {

class Engine;

// The JSON report of a headless run: the frame and time, every siding in level order with its rail
// states and railcars, the selection, the size of the move history, and the traced events.
class SimReport {
public:
    static nlohmann::ordered_json Build(Engine& engine);
};

}  // namespace ym
