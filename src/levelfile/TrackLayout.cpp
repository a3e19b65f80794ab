#include "levelfile/TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace ym {

namespace {

using Joint = TrackLayout::Joint;
using RailLayout = TrackLayout::Rail;

int g_Builds = 0;

// The four weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve starts at p0
// and ends at p3.
Vec3 Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// Stores each pair of joints once, lower index first, with no reverse path: 2 joints give 1 path,
// 3 give 3 and 4 give 6. Call it after the last joint is added.
void AddAllPaths(RailLayout& rail) {
    for (int i = 0; i < static_cast<int>(rail.joints.size()); ++i)
        for (int j = i + 1; j < static_cast<int>(rail.joints.size()); ++j)
            rail.paths.push_back({i, j,
                                  TrackLayout::CurveBetween(rail.joints[static_cast<std::size_t>(i)],
                                                            rail.joints[static_cast<std::size_t>(j)])});
}

}  // namespace

std::vector<Vec3> TrackLayout::CurveBetween(const Joint& a, const Joint& b) {
    const Vec3 p0 = a.position;
    const Vec3 p3 = b.position;
    const float span = math::Distance(p0, p3);
    const bool straight = glm::dot(-a.outward, b.outward) > 0.999f &&
                          glm::length(glm::cross(math::Direction(p0, p3), b.outward)) < 1e-3f;
    if (straight) return {p0, p3};
    // Each handle reaches no farther along its end's direction than the other end lies that way, so
    // that a fork between close sidings turns into the lead without swinging out past its joint.
    const float handle = span * 0.45f;
    const float handleA = std::clamp(glm::dot(p3 - p0, -a.outward), 0.0f, handle);
    const float handleB = std::clamp(glm::dot(p3 - p0, b.outward), 0.0f, handle);
    const Vec3 p1 = p0 - a.outward * (handleA > 0.0f ? handleA : handle);
    const Vec3 p2 = p3 - b.outward * (handleB > 0.0f ? handleB : handle);
    // Sample finely enough that a railcar turns smoothly.
    float length = 0.0f;
    Vec3 last = p0;
    for (int i = 1; i <= 32; ++i) {
        const Vec3 p = Bezier(p0, p1, p2, p3, static_cast<float>(i) / 32.0f);
        length += math::Distance(last, p);
        last = p;
    }
    const int segments = std::max(4, static_cast<int>(std::ceil(length / kPointSpacing)));
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back(Bezier(p0, p1, p2, p3, static_cast<float>(i) / segments));
    points.front() = p0;
    points.back() = p3;
    return points;
}

int TrackLayout::BuildCount() {
    return g_Builds;
}

TrackLayout TrackLayout::Build(const LevelData& level) {
    ++g_Builds;
    TrackLayout layout;
    const int n = static_cast<int>(level.sidings.size());
    // No siding, no track: the file reader refuses such a level, but a caller may build one.
    if (n == 0) return layout;
    const bool odd = n % 2 == 1;
    const int middle = n / 2;  // the centre siding when odd; the first siding right of centre when even

    std::vector<float> xs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[static_cast<std::size_t>(i)] = (static_cast<float>(i) - (n - 1) * 0.5f) * kSidingSpacing;
        // With an even number of sidings the centre piece of the lead sits between the two middle
        // ones: they move apart to make room, so that every fork stays symmetric about its siding
        // and a railcar turning onto the lead keeps clear of the neighbouring junctions.
        if (!odd)
            xs[static_cast<std::size_t>(i)] += i < middle ? -kCentreForkHalfWidth : kCentreForkHalfWidth;
    }

    // Sidings and their rails.
    for (int i = 0; i < n; ++i) {
        const SidingData& data = level.sidings[static_cast<std::size_t>(i)];
        const float x = xs[static_cast<std::size_t>(i)];
        const float length = static_cast<float>(data.rails) * kRailLength;
        Siding siding;
        siding.id = data.id;
        siding.x = x;
        siding.branchPosition = {x, 0.0f, length * 0.5f};
        siding.head = {x, 0.0f, length};
        siding.boxSize = {kBranchBoxWidth, kBranchBoxHeight, length};
        siding.locomotive = {x, 0.0f, length + kLocomotiveGap};
        siding.hasLocomotive = data.locomotive;
        for (int k = 0; k < data.rails; ++k) {
            // Rail k counts from the head: rail 0 is the farthest up.
            const float zc = length - (static_cast<float>(k) + 0.5f) * kRailLength;
            RailLayout rail;
            rail.kind = RailLayout::Kind::Siding;
            rail.name = "Rail " + data.id + std::to_string(k);
            rail.position = {x, 0.0f, zc};
            rail.joints = {{{x, 0.0f, zc - 1.0f}, {0, 0, -1}}, {{x, 0.0f, zc + 1.0f}, {0, 0, 1}}};
            rail.siding = i;
            rail.indexInSiding = k;
            AddAllPaths(rail);
            siding.rails.push_back(static_cast<int>(layout.rails.size()));
            layout.rails.push_back(std::move(rail));
        }
        layout.sidings.push_back(std::move(siding));
    }

    // The lead: where each fork's stretch of lead begins and ends.
    std::vector<float> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float x = xs[static_cast<std::size_t>(i)];
        left[static_cast<std::size_t>(i)] =
            i == 0 ? x - kSidingSpacing * 0.5f : (xs[static_cast<std::size_t>(i - 1)] + x) * 0.5f;
        right[static_cast<std::size_t>(i)] =
            i == n - 1 ? x + kSidingSpacing * 0.5f : (xs[static_cast<std::size_t>(i + 1)] + x) * 0.5f;
    }
    if (!odd) {
        // Room on the lead for the centre fork between the two middle sidings.
        right[static_cast<std::size_t>(middle - 1)] = -kCentreForkHalfWidth;
        left[static_cast<std::size_t>(middle)] = kCentreForkHalfWidth;
    }
    for (int i = 0; i < n; ++i) {
        if (!odd && i == middle)
            layout.lead.push_back({"centre", -kCentreForkHalfWidth, kCentreForkHalfWidth});
        layout.lead.push_back({level.sidings[static_cast<std::size_t>(i)].id,
                               left[static_cast<std::size_t>(i)], right[static_cast<std::size_t>(i)]});
    }
    const Joint down{{0.0f, 0.0f, kLeadZ - 1.0f}, {0, 0, -1}};
    for (int i = 0; i < n; ++i) {
        const float x = xs[static_cast<std::size_t>(i)];
        RailLayout fork;
        fork.kind = RailLayout::Kind::Fork;
        fork.name = "Fork " + level.sidings[static_cast<std::size_t>(i)].id;
        fork.position = {x, 0.0f, kLeadZ};
        fork.joints = {{{x, 0.0f, 0.0f}, {0, 0, 1}},
                       {{left[static_cast<std::size_t>(i)], 0.0f, kLeadZ}, {-1, 0, 0}},
                       {{right[static_cast<std::size_t>(i)], 0.0f, kLeadZ}, {1, 0, 0}}};
        if (odd && i == middle) fork.joints.push_back(down);
        AddAllPaths(fork);
        layout.rails.push_back(std::move(fork));
    }
    if (!odd) {
        RailLayout centre;
        centre.kind = RailLayout::Kind::Fork;
        centre.name = "Fork centre";
        centre.position = {0.0f, 0.0f, kLeadZ};
        centre.joints = {{{-kCentreForkHalfWidth, 0.0f, kLeadZ}, {-1, 0, 0}},
                         {{kCentreForkHalfWidth, 0.0f, kLeadZ}, {1, 0, 0}},
                         down};
        AddAllPaths(centre);
        layout.rails.push_back(std::move(centre));
    }

    // The centre stub below the lead.
    RailLayout stub;
    stub.kind = RailLayout::Kind::Stub;
    stub.name = "Rail centre";
    stub.position = {0.0f, 0.0f, kLeadZ - 1.0f - kRailLength * 0.5f};
    stub.joints = {{down.position, {0, 0, 1}}, {{0.0f, 0.0f, kLeadZ - 1.0f - kRailLength}, {0, 0, -1}}};
    AddAllPaths(stub);
    layout.stubRail = static_cast<int>(layout.rails.size());
    layout.rails.push_back(std::move(stub));

    // Bounds of everything a camera must show.
    Vec3 lo(1e9f), hi(-1e9f);
    auto grow = [&](const Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const RailLayout& rail : layout.rails)
        for (const Joint& j : rail.joints) grow(j.position);
    for (const Siding& s : layout.sidings) grow(s.locomotive + Vec3(0, 0, 1.5f));
    layout.boundsMin = lo - Vec3(1.5f, 0.0f, 1.0f);
    layout.boundsMax = hi + Vec3(1.5f, 2.0f, 0.5f);
    return layout;
}

// Siding ids are tried before pairs. `out` is written only when a place is found.
bool TrackLayout::FindSpot(const std::string& text, Spot& out) const {
    for (const Siding& s : sidings) {
        if (s.id == text) {
            out = {{s.x, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
            return true;
        }
    }
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string a = text.substr(0, slash);
    const std::string b = text.substr(slash + 1);
    // Writing i + 1 on the left avoids an unsigned wrap when lead is empty.
    for (std::size_t i = 0; i + 1 < lead.size(); ++i) {
        if (lead[i].name == a && lead[i + 1].name == b) {
            // The right edge of one piece is the left edge of the next, so either would give the
            // meeting point.
            out = {{lead[i].right, 0.0f, kLeadZ}, {1.0f, 0.0f, 0.0f}};
            return true;
        }
    }
    return false;
}

// Both indices must be in range, as nothing is checked here. The siding's list turns the rail
// number into an index into the shared rails.
Vec3 TrackLayout::SidingRailPosition(int siding, int rail) const {
    const Siding& s = sidings[static_cast<std::size_t>(siding)];
    return rails[static_cast<std::size_t>(s.rails[static_cast<std::size_t>(rail)])].position;
}

}  // namespace ym
