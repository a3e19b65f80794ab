#include "runner/ScriptShrinker.h"

#include <algorithm>
#include <cstddef>

namespace ym {

Script ScriptShrinker::Shrink(const Script& failing, const Fails& fails, int maxTries) {
    Script current = failing;
    std::size_t chunks = 2;
    int tries = 0;
    while (current.size() >= 2 && tries < maxTries) {
        const std::size_t size = (current.size() + chunks - 1) / chunks;
        bool dropped = false;
        // Without each chunk in turn; a chunk whose removal keeps the failure goes for good.
        for (std::size_t start = 0; start < current.size() && tries < maxTries; start += size) {
            Script candidate;
            candidate.reserve(current.size());
            for (std::size_t i = 0; i < current.size(); ++i)
                if (i < start || i >= start + size) candidate.push_back(current[i]);
            ++tries;
            if (fails(candidate)) {
                current = std::move(candidate);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                dropped = true;
                break;
            }
        }
        if (dropped) continue;
        if (chunks >= current.size()) break;  // no single action can go
        chunks = std::min(chunks * 2, current.size());
    }
    // One action left: it may be that none is needed at all.
    if (current.size() == 1 && tries < maxTries && fails({})) current.clear();
    return current;
}

}  // namespace ym
