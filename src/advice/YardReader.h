#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "solver/SolverState.h"

namespace ym {

class RailBranch;
class Railcar;
class SolverRules;

// Reads the live yard in the solver's terms: what each of the level's sidings holds, the barriers,
// buttons and switches, and the tutorial's step. Railcars are known by where the level put them,
// since a railcar with a lock, key or bomb keeps its identity in the solver's state.
class YardReader {
public:
    // The level's sidings in level order, and each siding's railcars as the level put them, from the
    // head.
    YardReader(std::vector<Ref<RailBranch>> sidings, std::vector<std::vector<Ref<Railcar>>> railcars);

    // The yard as it stands; false, with the reason, when it holds what the level's rules do not
    // know: the extra-rail booster's piece or a grown siding, a railcar off the level's sidings.
    // Meant for a yard at rest: a railcar on its way is listed where it is going.
    bool Read(const SolverRules& rules, SolverState& out, std::string& why) const;

private:
    std::vector<Ref<RailBranch>> m_Sidings;
    std::vector<std::vector<Ref<Railcar>>> m_Railcars;
};

}  // namespace ym
