#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"

namespace ym {

// The route of a move between two sidings and the level elements on it. The track is a tree, so the
// route from one siding to another never changes: it is found once per pair over the layout's joint
// graph by the same depth-first rules the railcars use, from the source's open-end rail to the
// target's innermost rail. An element stands on a route when the route passes from one rail to the
// next at the element's spot; buttons and switches at a siding's open end sit just outside it and
// are passed by every move into or out of that siding.
class SolverRoutes {
public:
    // A floor button or a lever switch, by its index in the level's list.
    struct Control {
        enum class Kind { Button = 0, Switch = 1 };
        Kind kind = Kind::Button;
        int index = 0;
        bool operator==(const Control&) const = default;
    };
    struct Route {
        bool exists = false;
        uint32_t barriers = 0;          // bit b: the level's barrier b stands on the route
        std::vector<Control> controls;  // in the order the leading railcar passes them
        std::vector<Vec3> passages;     // where the route passes from rail to rail, in order
    };

    // False, with a reason, when an element names no place on the track (the parser prevents it)
    // or the level has more barriers than the solver's masks hold.
    bool Build(const LevelData& level, const TrackLayout& layout, std::string& error);

    int sidings() const { return m_Sidings; }
    const Route& Get(int from, int to) const {
        return m_Routes[static_cast<std::size_t>(from * m_Sidings + to)];
    }

    // The joints of the route from `startRail` to `targetRail` (indices into the layout's rails) as
    // (rail, joint) pairs, by the railcars' search: empty when there is none.
    static std::vector<std::pair<int, int>> FindRoute(const TrackLayout& layout, int startRail,
                                                      int targetRail);

private:
    int m_Sidings = 0;
    std::vector<Route> m_Routes;
};

}  // namespace ym
