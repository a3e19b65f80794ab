/*
 * Looks a siding up by id in list order; the first match wins.
 */
#include "levelfile/LevelData.h"

namespace ym {

int LevelData::FindSiding(const std::string& id) const {
    for (std::size_t i = 0; i < sidings.size(); ++i)
        if (sidings[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace ym
