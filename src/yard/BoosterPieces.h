#pragma once

#include "platform/scene/Prefab.h"

namespace ym {

// The extra-rail booster's pieces. A piece takes the place of the centre stub (a plain rail on the
// centre line, its top end joined to the track): a fork rail where the stub was, a small siding
// leaving it sideways (towards -x for direction 1, +x for -1) with one straight rail to start
// with, and a new stub below the fork, so that the next piece can take the stub's place in turn.
//
// In the piece the siding's rails sit under a container whose frame makes the branch's growth
// steps come out right: each growth pushes the rails outwards by one rail length and puts the new
// rail at the fork, so railcar i keeps standing on rail i and the open end stays at the fork.
class BoosterPieces {
public:
    static PrefabRef Piece(int direction);
};

}  // namespace ym
