#pragma once

#include <string>

#include "levelfile/TrackLayout.h"

namespace ym {

// Checks a track against what the railcar path finding needs to terminate and to find exactly one
// route: no more than two joints on one spot, no loop (rails as nodes, meeting points as links), a
// path-point group for every pair of joints of every rail; and against what the rest of the game
// relies on: rails at distinct distances from their branch's head, and the centre stub.
class TrackValidator {
public:
    // True when the track is sound; otherwise `error` says what is wrong and where.
    static bool Check(const TrackLayout& layout, std::string& error);
};

}  // namespace ym
