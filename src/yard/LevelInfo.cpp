/*
 * Looks sidings up both ways, by id or by branch, scanning in level order so that the first match
 * is returned.
 */
#include "yard/LevelInfo.h"

#include "track/RailBranch.h"

namespace ym {

RailBranch* LevelInfo::FindSiding(const std::string& id) const {
    for (const auto& [sidingId, branch] : sidings)
        if (sidingId == id) return branch.get();
    return nullptr;
}

std::string LevelInfo::IdOf(const RailBranch* branch) const {
    for (const auto& [sidingId, b] : sidings)
        if (b.get() == branch) return sidingId;
    return {};
}

}  // namespace ym
