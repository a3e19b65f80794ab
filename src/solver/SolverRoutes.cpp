#include "solver/SolverRoutes.h"

#include <algorithm>
#include <limits>

#include "platform/math/Math.h"

namespace ym {

namespace {

// The joint communication graph of a layout as the level builds it: each joint first lists the
// other joints of its own rail, in the rail's order, then every joint of another rail on its spot.
struct JointGraph {
    std::vector<std::pair<int, int>> joints;  // (rail, joint index on the rail)
    std::vector<int> firstJoint;              // per rail: the id of its joint 0
    std::vector<std::vector<int>> communicate;

    explicit JointGraph(const TrackLayout& layout) {
        for (int r = 0; r < static_cast<int>(layout.rails.size()); ++r) {
            firstJoint.push_back(static_cast<int>(joints.size()));
            for (int j = 0; j < static_cast<int>(layout.rails[static_cast<std::size_t>(r)].joints.size());
                 ++j)
                joints.emplace_back(r, j);
        }
        communicate.resize(joints.size());
        for (std::size_t a = 0; a < joints.size(); ++a) {
            const int rail = joints[a].first;
            for (std::size_t b = 0; b < joints.size(); ++b)
                if (b != a && joints[b].first == rail) communicate[a].push_back(static_cast<int>(b));
            for (std::size_t b = 0; b < joints.size(); ++b)
                if (b != a && joints[b].first != rail &&
                    math::Distance(Position(layout, a), Position(layout, b)) < math::kSameSpot)
                    communicate[a].push_back(static_cast<int>(b));
        }
    }

    Vec3 Position(const TrackLayout& layout, std::size_t id) const {
        const auto [rail, joint] = joints[id];
        return layout.rails[static_cast<std::size_t>(rail)].joints[static_cast<std::size_t>(joint)].position;
    }
};

// The railcars' route search: depth first, never stepping back onto the rail just left; a joint
// with nothing beyond it is a dead end, even on the target rail; every find replaces the last.
struct RouteSearch {
    const JointGraph& graph;
    int targetRail;
    std::vector<int> stack;
    std::vector<int> result;
    bool found = false;

    void Recurse(int joint, int exceptRail) {
        // A sound track has no loop; the depth bound only keeps a broken one from running away.
        if (stack.size() > graph.joints.size()) return;
        std::vector<int> next;
        for (int n : graph.communicate[static_cast<std::size_t>(joint)])
            if (graph.joints[static_cast<std::size_t>(n)].first != exceptRail) next.push_back(n);
        if (next.empty()) return;
        const int rail = graph.joints[static_cast<std::size_t>(joint)].first;
        if (rail == targetRail) {
            result = stack;
            result.push_back(next.front());
            found = true;
            return;
        }
        for (int n : next) {
            stack.push_back(n);
            Recurse(n, rail);
            stack.pop_back();
        }
    }
};

}  // namespace

std::vector<std::pair<int, int>> SolverRoutes::FindRoute(const TrackLayout& layout, int startRail,
                                                         int targetRail) {
    const JointGraph graph(layout);
    std::vector<std::pair<int, int>> route;
    if (startRail < 0 || startRail >= static_cast<int>(graph.firstJoint.size()) || startRail == targetRail)
        return route;
    RouteSearch search{graph, targetRail, {}, {}, false};
    search.Recurse(graph.firstJoint[static_cast<std::size_t>(startRail)], -1);
    if (!search.found) return route;
    for (int id : search.result) route.push_back(graph.joints[static_cast<std::size_t>(id)]);
    return route;
}

bool SolverRoutes::Build(const LevelData& level, const TrackLayout& layout, std::string& error) {
    m_Sidings = static_cast<int>(layout.sidings.size());
    m_Routes.assign(static_cast<std::size_t>(m_Sidings * m_Sidings), Route{});
    if (level.barriers.size() > 32) {
        error = "more than 32 barriers";
        return false;
    }

    // Where each element stands.
    auto spotOf = [&](const TrackSpot& at, const std::string& field, Vec3& out) {
        TrackLayout::Spot spot;
        if (!layout.FindSpot(at.text, spot)) {
            error = field + ": no such place on the track: \"" + at.text + "\"";
            return false;
        }
        out = spot.position;
        return true;
    };
    std::vector<Vec3> barrierAt(level.barriers.size()), buttonAt(level.buttons.size()),
        switchAt(level.switches.size());
    for (std::size_t i = 0; i < level.barriers.size(); ++i)
        if (!spotOf(level.barriers[i].at, "barriers[" + std::to_string(i) + "]", barrierAt[i])) return false;
    for (std::size_t i = 0; i < level.buttons.size(); ++i)
        if (!spotOf(level.buttons[i].at, "buttons[" + std::to_string(i) + "]", buttonAt[i])) return false;
    for (std::size_t i = 0; i < level.switches.size(); ++i)
        if (!spotOf(level.switches[i].at, "switches[" + std::to_string(i) + "]", switchAt[i])) return false;

    const JointGraph graph(layout);
    for (int from = 0; from < m_Sidings; ++from) {
        for (int to = 0; to < m_Sidings; ++to) {
            if (from == to) continue;
            const auto& source = layout.sidings[static_cast<std::size_t>(from)].rails;
            const auto& target = layout.sidings[static_cast<std::size_t>(to)].rails;
            if (source.empty() || target.empty()) continue;
            RouteSearch search{graph, target.front(), {}, {}, false};
            const int start = graph.firstJoint[static_cast<std::size_t>(source.back())];
            search.Recurse(start, -1);
            Route& route = m_Routes[static_cast<std::size_t>(from * m_Sidings + to)];
            if (!search.found) continue;
            route.exists = true;

            // The start joint is not part of the route, but the step from it may be a passage.
            std::vector<int> walk{start};
            walk.insert(walk.end(), search.result.begin(), search.result.end());
            for (std::size_t i = 0; i + 1 < walk.size(); ++i)
                if (graph.joints[static_cast<std::size_t>(walk[i])].first !=
                    graph.joints[static_cast<std::size_t>(walk[i + 1])].first)
                    route.passages.push_back(graph.Position(layout, static_cast<std::size_t>(walk[i])));

            auto passageAt = [&](const Vec3& p) {
                for (std::size_t k = 0; k < route.passages.size(); ++k)
                    if (math::Distance(route.passages[k], p) < math::kSameSpot) return static_cast<int>(k);
                return -1;
            };
            for (std::size_t b = 0; b < barrierAt.size(); ++b)
                if (passageAt(barrierAt[b]) >= 0) route.barriers |= 1u << b;
            // Controls in the order passed; at one spot buttons come before switches, each in level
            // order, the order in which their colliders were made and their contacts are delivered.
            struct Passed {
                int passage;
                Control control;
            };
            std::vector<Passed> passed;
            for (std::size_t b = 0; b < buttonAt.size(); ++b)
                if (const int k = passageAt(buttonAt[b]); k >= 0)
                    passed.push_back({k, {Control::Kind::Button, static_cast<int>(b)}});
            for (std::size_t s = 0; s < switchAt.size(); ++s)
                if (const int k = passageAt(switchAt[s]); k >= 0)
                    passed.push_back({k, {Control::Kind::Switch, static_cast<int>(s)}});
            std::stable_sort(passed.begin(), passed.end(),
                             [](const Passed& a, const Passed& b) { return a.passage < b.passage; });
            for (const Passed& p : passed) route.controls.push_back(p.control);
        }
    }
    return true;
}

}  // namespace ym
