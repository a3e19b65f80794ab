#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"

namespace ym {

class Railcar;

// The state that every branch of one level shares: the selection, the move history and the input
// lock. It sits on an object of the level's scene, made by its first use, and dies with the scene,
// so that every level starts without any. The rules reach it through RailBranch's static names.
class BranchControl : public Component {
public:
    bool lockControl = false;                               // input lock: taps are ignored
    std::vector<Ref<Railcar>> selectedRailCars;             // the selection, open end first
    std::vector<std::vector<Ref<Railcar>>> railCarHistory;  // the moves, oldest first
    // Raised when a move is recorded and when the history is cleared.
    Delegate<> historyChanged;

    // The current level's: the one in the loaded scenes, or a new one in the active scene.
    static BranchControl& Current();
};

}  // namespace ym
