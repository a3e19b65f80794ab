// The yard's models: sound meshes the renderer can draw from the front, railcars whose roof is their
// colour, and track that follows its rails' paths.
#include "art/SceneryModels.h"
#include "art/TrackModels.h"
#include "art/YardArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MeshChecks.h"
#include "levelfile/LevelParser.h"
#include "levelfile/TrackLayout.h"

namespace ym {
namespace {

using test::BackFacing;

// What the renderer needs of a mesh: indices in range, a normal per vertex, slot ranges inside the
// index list, and every face wound to be seen from its normals' side.
void ExpectSound(const Mesh& mesh, const std::string& what) {
    ASSERT_FALSE(mesh.indices.empty()) << what;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << what;
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size()) << what;
    EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](uint32_t i) {
        return i < mesh.vertices.size();
    })) << what;
    uint32_t next = 0;
    for (const auto& [first, count] : mesh.submeshes) {
        EXPECT_EQ(first, next) << what << ": slots follow one another";
        next = first + count;
    }
    if (!mesh.submeshes.empty()) {
        EXPECT_EQ(next, mesh.indices.size()) << what;
    }
    EXPECT_EQ(BackFacing(mesh), 0) << what;
}

LevelData Parse(const char* text) {
    std::string error;
    auto level = LevelParser::ParseText(text, "test.json", error);
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelData{};
}

constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 3, "railcars": ["red"]},
    {"id": "B", "rails": 2, "railcars": ["blue"]},
    {"id": "C", "rails": 3, "locomotive": false, "railcars": []},
    {"id": "D", "rails": 1, "railcars": ["green"]}]})";

TEST(YardArtTest, EveryModelIsASoundMeshSeenFromTheFront) {
    const YardArt& art = YardArt::Get();
    const std::vector<std::pair<const char*, MeshRef>> meshes = {{"railcar", art.RailcarBody()},
                                                                 {"locomotive", art.LocomotiveMesh()},
                                                                 {"question mark", art.QuestionMark()},
                                                                 {"chains", art.Chains()},
                                                                 {"area", art.AreaQuad()},
                                                                 {"empty slot", art.EmptyMarker()},
                                                                 {"ground", art.GroundMesh()},
                                                                 {"cube", art.Cube()},
                                                                 {"passenger", art.PassengerBody()},
                                                                 {"head", art.PassengerHead()},
                                                                 {"arm", art.PassengerArm()},
                                                                 {"badge", art.Badge()},
                                                                 {"coin", art.CoinMesh()},
                                                                 {"key", art.KeyMesh()},
                                                                 {"lock", art.LockBody()},
                                                                 {"shackle", art.LockShackle()},
                                                                 {"keyhole", art.Keyhole()},
                                                                 {"bomb", art.BombBody()},
                                                                 {"spark", art.BombSpark()},
                                                                 {"clock", art.BombClock()},
                                                                 {"clock hand", art.ClockHand()},
                                                                 {"barrier post", art.BarrierPost()},
                                                                 {"barrier arm", art.BarrierArm()},
                                                                 {"button base", art.ButtonBase()},
                                                                 {"button plate", art.ButtonPlate()},
                                                                 {"switch stand", art.SwitchStand()},
                                                                 {"switch lever", art.SwitchLever()},
                                                                 {"pointer", art.Pointer()}};
    for (const auto& [name, mesh] : meshes) {
        ASSERT_NE(mesh, nullptr) << name;
        ExpectSound(*mesh, name);
    }
    const TrackLayout layout = TrackLayout::Build(Parse(kYard));
    for (const TrackLayout::Rail& rail : layout.rails) ExpectSound(*TrackModels::TrackMesh(rail), rail.name);
    for (const MeshRef& tile : SceneryModels::Setting(layout, true)) ExpectSound(*tile, "setting");
    ExpectSound(*SceneryModels::Setting(layout, false).front(), "flat setting");
}

TEST(YardArtTest, MultiPartModelsKeepEachPartInItsMaterialSlot) {
    const YardArt& art = YardArt::Get();
    // The game swaps a railcar's slot 0 for the hidden look and copies a key's slots onto its lock.
    const std::vector<std::pair<MeshRef, std::size_t>> slots = {
        {art.RailcarBody(), 2}, {art.PassengerBody(), 2}, {art.PassengerHead(), 2},
        {art.BarrierArm(), 3},  {art.SwitchLever(), 2},   {art.KeyMesh(), 2}};
    for (const auto& [mesh, count] : slots) {
        EXPECT_EQ(mesh->submeshes.size(), count) << mesh->name;
        for (const auto& [first, n] : mesh->submeshes) EXPECT_GT(n, 0u) << mesh->name;
    }
}

TEST(YardArtTest, TheRailcarRoofIsInTheColourSlotRightUpToItsCorners) {
    const Mesh& body = *YardArt::Get().RailcarBody();
    ASSERT_EQ(body.submeshes.size(), 2u);
    // The highest faces are the roof's; they must all be drawn in the railcar's colour.
    float top = -1e9f;
    for (const Vec3& v : body.vertices) top = std::max(top, v.y);
    EXPECT_NEAR(top, YardArt::kRoofTop, 1e-4f);
    const auto [first, count] = body.submeshes[1];
    for (uint32_t i = first; i < first + count; ++i)
        EXPECT_LT(body.vertices[body.indices[i]].y, YardArt::kRoofTop - 0.3f) << "the chassis stays low";
    // The roof covers the corner the window test samples (x 0.45, z 0.5), not just its middle.
    bool covered = false;
    const auto [colorFirst, colorCount] = body.submeshes[0];
    for (uint32_t t = colorFirst; t < colorFirst + colorCount; t += 3) {
        const Vec3& a = body.vertices[body.indices[t]];
        const Vec3& b = body.vertices[body.indices[t + 1]];
        const Vec3& c = body.vertices[body.indices[t + 2]];
        if (std::min({a.y, b.y, c.y}) < YardArt::kRoofTop - 1e-3f) continue;
        const Vec2 p(0.45f, 0.5f), pa(a.x, a.z), pb(b.x, b.z), pc(c.x, c.z);
        auto side = [](Vec2 o, Vec2 u, Vec2 v) {
            return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
        };
        const float s1 = side(pa, pb, p), s2 = side(pb, pc, p), s3 = side(pc, pa, p);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) covered = true;
    }
    EXPECT_TRUE(covered);
}

// The distance from p to the polyline, across the ground.
float GroundDistance(const std::vector<Vec3>& path, const Vec3& p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a(path[i].x, path[i].z), b(path[i + 1].x, path[i + 1].z), q(p.x, p.z);
        const Vec2 ab = b - a;
        const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

TEST(YardArtTest, RailsRunAtTheGaugeBesideEveryPathOfACurvedPiece) {
    const TrackLayout layout = TrackLayout::Build(Parse(kYard));
    const auto fork = std::find_if(layout.rails.begin(), layout.rails.end(),
                                   [](const TrackLayout::Rail& r) { return r.name == "Fork A"; });
    ASSERT_NE(fork, layout.rails.end());
    std::vector<std::vector<Vec3>> paths;
    for (const auto& path : fork->paths) {
        std::vector<Vec3> local;
        for (const Vec3& p : path.points) local.push_back(p - fork->position);
        paths.push_back(local);
    }
    const MeshRef model = TrackModels::TrackMesh(*fork);  // held: the model is the test's own
    const Mesh& mesh = *model;
    // Every vertex at the height of the rails' tops lies on a rail: the gauge away from a path,
    // give or take half a rail's width (and a little where a curve bends the profile).
    int railTops = 0;
    for (const Vec3& v : mesh.vertices) {
        if (std::abs(v.y - YardArt::kRailTop) > 1e-3f) continue;
        ++railTops;
        float nearest = 1e9f;
        for (const auto& path : paths)
            nearest = std::min(nearest, std::abs(GroundDistance(path, v) - YardArt::kGauge));
        EXPECT_LT(nearest, 0.06f) << v.x << " " << v.z;
    }
    // Two rails along each of its three paths, each with points all along its curve.
    EXPECT_GT(railTops, 3 * 2 * 8);
}

TEST(YardArtTest, PlainStraightPiecesShareOneModelAndStubsEndInABufferStop) {
    const TrackLayout layout = TrackLayout::Build(Parse(kYard));
    std::vector<const TrackLayout::Rail*> sidingRails, stubs;
    for (const TrackLayout::Rail& rail : layout.rails) {
        if (rail.kind == TrackLayout::Rail::Kind::Siding) sidingRails.push_back(&rail);
        if (rail.kind == TrackLayout::Rail::Kind::Stub) stubs.push_back(&rail);
    }
    ASSERT_GE(sidingRails.size(), 2u);
    const MeshRef first = TrackModels::TrackMesh(*sidingRails[0]);
    for (const auto* rail : sidingRails) EXPECT_EQ(TrackModels::TrackMesh(*rail), first) << rail->name;
    ASSERT_EQ(stubs.size(), 1u);
    const MeshRef stub = TrackModels::TrackMesh(*stubs[0]);
    EXPECT_NE(stub, first);
    // The buffer stop stands above the rails at the stub's far end.
    float top = 0.0f;
    for (const Vec3& v : stub->vertices) top = std::max(top, v.y);
    EXPECT_GT(top, 0.4f);
}

TEST(YardArtTest, TheSettingKeepsClearOfTheYardAndOfTheGroundBelowTheLead) {
    const TrackLayout layout = TrackLayout::Build(Parse(kYard));
    std::vector<Vec3> setting;
    for (const MeshRef& tile : SceneryModels::Setting(layout, true))
        setting.insert(setting.end(), tile->vertices.begin(), tile->vertices.end());
    EXPECT_GT(SceneryModels::Setting(layout, true).size(), 4u) << "in tiles";
    // Trees and bushes rise above what the track and the buffer stops reach. None stands over the
    // yard's track, over the ground below the lead that the extra-rail pieces may take, or in the
    // way of a locomotive leaving.
    const float left = layout.lead.front().left - 0.3f, right = layout.lead.back().right + 0.3f;
    float heads = -1e9f;
    for (const TrackLayout::Siding& s : layout.sidings) heads = std::max(heads, s.head.z);
    int tall = 0;
    for (const Vec3& v : setting) {
        if (v.y < 0.7f) continue;
        ++tall;
        const bool overTheYard =
            v.x > left && v.x < right && v.z > TrackLayout::kLeadZ - 15.0f && v.z < heads;
        EXPECT_FALSE(overTheYard) << v.x << " " << v.y << " " << v.z;
        for (const TrackLayout::Siding& s : layout.sidings)
            if (s.hasLocomotive && v.z > s.head.z) {
                EXPECT_GT(std::abs(v.x - s.x), 0.9f) << s.id;
            }
    }
    EXPECT_GT(tall, 0);
}

}  // namespace
}  // namespace ym
