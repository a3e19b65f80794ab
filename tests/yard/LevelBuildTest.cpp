// What a built level holds for the rules: every piece the yard's components look for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advice/StuckWatch.h"
#include "art/YardArt.h"
#include "feedback/HapticManager.h"
#include "feedback/Tutorial.h"
#include "game/Game.h"
#include "levelfile/TrackLayout.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/RailJoint.h"
#include "track/Rails.h"
#include "yard/LevelCatalog.h"
#include "yard/YardPrefabs.h"

namespace ym {
namespace {

// Loads levels from text, and once from a file, then inspects the resulting scene through
// component lookups, without playing any moves. The empty fixture takes its helpers from YardTest:
// LoadLevel builds the scene, and Siding, RailAt and CarAt then find pieces in it, so each test
// loads before it looks anything up. The first four tests share kLevel and check sidings,
// railcars, track paths and controllers against it. The last one counts how often the track layout
// is built during a load. ASSERT guards pointers and sizes that later lines depend on, while
// EXPECT lets the remaining checks run.
class LevelBuildTest : public test::YardTest {};

// Siding A leaves out "locomotive" and is expected to get one, while B turns it off, so both the
// default and the explicit setting are covered. A has three rails for two railcars, and the second
// railcar is hidden. Changing this text means changing the counts and indices in the tests that
// load it.
constexpr const char* kLevel = R"({"sidings": [
    {"id": "A", "rails": 3, "railcars": ["red", {"color": "cyan", "hidden": true}]},
    {"id": "B", "rails": 2, "locomotive": false}],
    "tutorial": [{"from": "A", "to": "B"}]})";

TEST_F(LevelBuildTest, EverySidingHasItsBoxHeadSoundAreaClipsAndLocomotiveAsDescribed) {
    ASSERT_TRUE(LoadLevel(kLevel));
    for (const char* id : {"A", "B"}) {
        RailBranch* branch = Siding(id);
        ASSERT_NE(branch, nullptr) << id;
        const BoxCollider* box = branch->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        ASSERT_NE(branch->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(branch->GetComponent<AudioSource>()->clip(), nullptr);
        ASSERT_TRUE(branch->m_Head);
        ASSERT_TRUE(branch->m_Area);
        const Animation* area = branch->m_Area->GetComponent<Animation>();
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->HasClip("AreaGreen"));
        EXPECT_TRUE(area->HasClip("AreaRed"));
        // The head is the far end of the box from the open end.
        EXPECT_GT(branch->m_Head->position().z, RailAt(id, 0)->sceneObject().position().z);
    }
    EXPECT_NE(Siding("A")->locomotive(), nullptr);
    EXPECT_EQ(Siding("B")->locomotive(), nullptr);
    // The count covers the whole scene, so a stray locomotive outside both sidings would fail here
    // even though the two checks above pass.
    EXPECT_EQ(FindAll<Locomotive>().size(), 1u);
}

TEST_F(LevelBuildTest, EveryRailcarHasItsClipsSoundColliderAndLook) {
    ASSERT_TRUE(LoadLevel(kLevel));
    // Checked first because the loop and the lookups below use indices 0 and 1.
    ASSERT_EQ(CarCount("A"), 2);
    for (int i = 0; i < 2; ++i) {
        Railcar* car = CarAt("A", i);
        const Animation* animation = car->GetComponent<Animation>();
        ASSERT_NE(animation, nullptr);
        for (const char* clip : {"Railcar idle + moving", "Railcar huc ve phia truoc",
                                 "Railcar huc ve phia sau", "Railcar huc ve phia truoc no effect",
                                 "Railcar huc ve phia sau no effect", "Railcar unlock effect"})
            EXPECT_TRUE(animation->HasClip(clip)) << clip;
        ASSERT_NE(car->GetComponent<AudioSource>(), nullptr);
        ASSERT_NE(car->GetComponent<BoxCollider>(), nullptr);
        // The collider must exist but start switched off, so finding the component is not enough.
        EXPECT_FALSE(car->GetComponent<BoxCollider>()->enabled());
        ASSERT_TRUE(car->m_FrontWheel);
        ASSERT_TRUE(car->m_BackWheel);
        // The front wheel towards the head.
        EXPECT_GT(car->m_FrontWheel->position().z, car->m_BackWheel->position().z);
        ASSERT_TRUE(car->m_MeshRenderer);
    }
    // Index 0 is the first entry of the "railcars" list, so red comes before the hidden cyan one.
    Railcar* red = CarAt("A", 0);
    Railcar* hidden = CarAt("A", 1);
    EXPECT_EQ(red->railcarColor(), ElementColor::Red);
    EXPECT_EQ(red->m_MeshRenderer->sharedMaterial(), YardArt::Get().Color(ElementColor::Red));
    EXPECT_FALSE(red->m_QuestionMark->activeSelf());
    // A hidden railcar already reports its real colour; only its material and question mark
    // conceal it.
    EXPECT_EQ(hidden->railcarColor(), ElementColor::Cyan);
    EXPECT_EQ(hidden->colorState(), Railcar::ColorState::Hidden);
    EXPECT_EQ(hidden->m_MeshRenderer->sharedMaterial(), YardArt::Get().Black());
    EXPECT_TRUE(hidden->m_QuestionMark->activeSelf());
    // Revealed, it shows its own colour.
    hidden->setColorState(Railcar::ColorState::Shown);
    // No engine step runs after the state change, so the material has to be swapped within
    // setColorState itself.
    EXPECT_EQ(hidden->m_MeshRenderer->sharedMaterial(), YardArt::Get().Color(ElementColor::Cyan));
}

TEST_F(LevelBuildTest, TheTrackHasOneGraphBuilderAndEveryJointBelongsToItsRailWithAllPathGroups) {
    ASSERT_TRUE(LoadLevel(kLevel));
    EXPECT_EQ(FindAll<Rails>().size(), 1u);
    for (Rail* rail : FindAll<Rail>()) {
        const auto& joints = rail->railJoints();
        // With fewer than two joints the pair loop below would check no path at all and pass
        // silently.
        ASSERT_GE(joints.size(), 2u) << rail->sceneObject().name();
        for (std::size_t i = 0; i < joints.size(); ++i) {
            EXPECT_EQ(joints[i]->rail(), rail);
            // The position in the list must equal the joint's own index, because GetPaths is
            // called below with list positions.
            EXPECT_EQ(joints[i]->index(), static_cast<int>(i));
            // Ordered pairs are visited, so both directions need a path: two joints give 0->1 and
            // 1->0, three joints give six paths.
            for (std::size_t k = 0; k < joints.size(); ++k) {
                if (i == k) continue;
                const auto points = rail->GetPaths(static_cast<int>(i), static_cast<int>(k));
                ASSERT_TRUE(points.has_value()) << rail->sceneObject().name() << " " << i << "->" << k;
                // Guards front() and back() below, which are undefined on an empty vector.
                ASSERT_GE(points->size(), 2u);
                // Driving order: from joint i to joint k.
                EXPECT_LT(math::Distance(points->front()->position(), joints[i]->sceneObject().position()),
                          1e-4f);
                EXPECT_LT(math::Distance(points->back()->position(), joints[k]->sceneObject().position()),
                          1e-4f);
            }
        }
    }
    // Siding rails carry an empty-slot marker; the lead's rails do not and stay out of every siding.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RailAt("A", i)->m_Empty);
}

TEST_F(LevelBuildTest, TheLevelHasItsControllersAndATutorialOnlyWhenItHasOne) {
    ASSERT_TRUE(LoadLevel(kLevel));
    EXPECT_NE(FindFirst<Game>(), nullptr);
    EXPECT_NE(HapticManager::instance(), nullptr);
    Tutorial* tutorial = FindFirst<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->m_FromBranches.size(), 1u);
    EXPECT_EQ(tutorial->m_FromBranches[0].get(), Siding("A"));
    EXPECT_EQ(tutorial->m_ToBranches[0].get(), Siding("B"));
    // The second level has no "tutorial" entry. Finding none afterwards also shows that the first
    // level's tutorial did not survive the reload, so the pointer obtained above must not be used
    // from here on.
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 1}]})"));
    EXPECT_EQ(FindFirst<Tutorial>(), nullptr);
    EXPECT_NE(engine->resources().LoadPrefab(YardPrefabs::kStraightRail), nullptr);
}

// Reading the file, building the scene and giving the stuck watch its rules all share one track,
// whether the level comes as text or from a file.
TEST_F(LevelBuildTest, ALevelStartBuildsItsTrackOnce) {
    // The counter is not reset here, so only the difference matters: if it stood at 7 before the
    // load, it must stand at 8 after.
    int before = TrackLayout::BuildCount();
    ASSERT_TRUE(LoadLevel(kLevel));
    EXPECT_EQ(TrackLayout::BuildCount() - before, 1);
    // Not once for want of the rules: the watch has them.
    ASSERT_NE(FindFirst<StuckWatch>(), nullptr);
    EXPECT_TRUE(FindFirst<StuckWatch>()->m_Rules.has_value());

    LevelCatalog::RegisterFile(engine->scenes(), "Largest",
                               std::string(YM_RESOURCE_DIR) + "/levels/Level_49.json");
    // The baseline is taken again after registration, so the count covers the scene load alone.
    before = TrackLayout::BuildCount();
    auto operation = engine->scenes().LoadSceneAsync("Largest", LoadSceneMode::Single);
    // The load gets at most five engine steps and the loop stops early once it is done; a load
    // that never finishes fails the assertion below instead of hanging the test.
    for (int i = 0; i < 5 && !operation->isDone(); ++i) Step();
    ASSERT_TRUE(operation->isDone() && !operation->failed()) << operation->error();
    EXPECT_EQ(TrackLayout::BuildCount() - before, 1);
    ASSERT_NE(FindFirst<StuckWatch>(), nullptr);
    EXPECT_TRUE(FindFirst<StuckWatch>()->m_Rules.has_value());
}

}  // namespace
}  // namespace ym
