/*
 * Runs one pass of tests over a finished track layout and stops at the first failure, with the
 * reason in `error`; when the track passes, `error` is left as it was. Path groups are tested rail
 * by rail. Then the joints of the whole track are flattened into one list, grouped by position,
 * and the rails that meet are merged in a union-find, which exposes loops. Siding distances and
 * the centre stub come last. The rail indices held by the layout are used directly as subscripts,
 * so they must be in range.
 */
#include "levelfile/TrackValidator.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace ym {

namespace {

// Two decimals are enough to find the place in a level; snprintf cuts longer text to fit the
// buffer.
std::string Where(const Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

// A joint as a pair of indices, so that joints of different rails can stand in one flat list.
struct JointRef {
    int rail;
    int joint;
};

// Finds the representative of a rail's connected group. Each pass points `i` at its grandparent
// and moves there, which shortens the chain for later calls: with 3 -> 2 -> 1 -> 0, starting at 3,
// rail 3 is linked to 1, then 1 to 0, and 0 is returned because it is its own parent.
int FindRoot(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        parent[static_cast<std::size_t>(i)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}

}  // namespace

bool TrackValidator::Check(const TrackLayout& layout, std::string& error) {
    const auto& rails = layout.rails;

    // Path groups.
    for (const auto& rail : rails) {
        const int n = static_cast<int>(rail.joints.size());
        if (n < 2) {
            error = "track: rail \"" + rail.name + "\" has fewer than two joints";
            return false;
        }
        for (int i = 0; i < n; ++i) {
            // Unordered pairs are enough, since a path counts in either direction. A fork with
            // three joints needs groups for 0-1, 0-2 and 1-2.
            for (int j = i + 1; j < n; ++j) {
                bool found = false;
                for (const auto& path : rail.paths)
                    if (((path.from == i && path.to == j) || (path.from == j && path.to == i)) &&
                        path.points.size() >= 2)
                        found = true;
                if (!found) {
                    error = "track: rail \"" + rail.name + "\" has no path points between joints " +
                            std::to_string(i) + " and " + std::to_string(j);
                    return false;
                }
            }
        }
    }

    // Spots: group the joints that lie on one spot.
    std::vector<JointRef> all;
    for (int r = 0; r < static_cast<int>(rails.size()); ++r)
        for (int j = 0; j < static_cast<int>(rails[static_cast<std::size_t>(r)].joints.size()); ++j)
            all.push_back({r, j});
    auto position = [&](const JointRef& ref) {
        return rails[static_cast<std::size_t>(ref.rail)].joints[static_cast<std::size_t>(ref.joint)].position;
    };
    // Every rail starts as a group of its own; each meeting point below merges two groups.
    std::vector<int> parent(rails.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<bool> visited(all.size(), false);
    for (std::size_t a = 0; a < all.size(); ++a) {
        if (visited[a]) continue;
        std::vector<std::size_t> spot{a};
        visited[a] = true;
        // Distances are measured from joint `a`, not between the other members of the spot.
        // Earlier joints need no second look: each already belongs to a spot.
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            if (!visited[b] && math::Distance(position(all[a]), position(all[b])) < math::kSameSpot) {
                spot.push_back(b);
                visited[b] = true;
            }
        }
        if (spot.size() > 2) {
            error = "track: " + std::to_string(spot.size()) + " joints on one spot at " +
                    Where(position(all[a])) + " (a fork must be one rail with more than two joints)";
            return false;
        }
        if (spot.size() == 2) {
            const int ra = all[spot[0]].rail;
            const int rb = all[spot[1]].rail;
            // Two rails already in one group are connected by another way, so a further meeting
            // closes a ring. With rails 0, 1 and 2 in a triangle, 0-1 and 1-2 merge, and 2-0 then
            // finds equal roots. Two rails that meet at both ends fail the same way.
            if (ra == rb || FindRoot(parent, ra) == FindRoot(parent, rb)) {
                error = "track: the rails form a loop through " + Where(position(all[a]));
                return false;
            }
            parent[static_cast<std::size_t>(FindRoot(parent, ra))] = FindRoot(parent, rb);
        }
    }

    // Branch order: distinct distances from the head.
    for (const auto& siding : layout.sidings) {
        for (std::size_t i = 0; i < siding.rails.size(); ++i) {
            for (std::size_t j = i + 1; j < siding.rails.size(); ++j) {
                const float di =
                    math::Distance(rails[static_cast<std::size_t>(siding.rails[i])].position, siding.head);
                const float dj =
                    math::Distance(rails[static_cast<std::size_t>(siding.rails[j])].position, siding.head);
                // A tolerance rather than equality: rails at 2.0 and 2.00005 from the head count
                // as tied, as their order would hang on rounding.
                if (std::abs(di - dj) < 1e-4f) {
                    error = "track: siding \"" + siding.id +
                            "\" has two rails at the same distance from its head";
                    return false;
                }
            }
        }
    }

    // The centre stub: the rail on x = 0 with the smallest z, a plain rail with a dead end.
    if (layout.stubRail < 0) {
        error = "track: no rail on the centre line for the extra-rail booster";
        return false;
    }
    const auto& stub = rails[static_cast<std::size_t>(layout.stubRail)];
    for (int r = 0; r < static_cast<int>(rails.size()); ++r) {
        const auto& rail = rails[static_cast<std::size_t>(r)];
        // The comparison includes equality, so a second centre-line rail at the stub's own z is
        // refused too and the stub is the single lowest one.
        if (r != layout.stubRail && std::abs(rail.position.x) <= math::kSameSpot &&
            rail.position.z <= stub.position.z) {
            error = "track: rail \"" + rail.name + "\" lies below the centre stub on the centre line";
            return false;
        }
    }
    if (stub.joints.size() != 2 || stub.siding >= 0) {
        error = "track: the centre stub must be a plain rail outside every siding";
        return false;
    }
    return true;
}

}  // namespace ym
