/*
 * Runs particle systems inside a test engine and compares the count, age, place and look of their
 * particles with values worked out by hand. A test takes a one-burst baseline, changes the
 * settings it is about, attaches a system to a new scene object, plays it and advances the engine
 * in frames of 1/16 s. Playing alone bears nothing; particles come with the next frame, except
 * where a test emits them directly. The last test steps the particle world itself, so that it can
 * choose the ambient mode of each step.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/services/Random.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// 1/16 s is exact in binary, so ages add up to whole lifetimes without rounding.
constexpr float kTick = 0.0625f;

// One cycle of 1 s with a single burst at time 0 and no steady emission, so the count stays at
// `count` until the first lifetime runs out. Tests that want random lifetimes pass 0 here and
// overwrite startLifetime with a range.
ParticleSystem::Settings BurstSettings(int count, float lifetime) {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = false;
    s.emissionRate = 0.0f;
    s.bursts = {{0.0f, count}};
    s.startLifetime = lifetime;
    return s;
}

class ParticleSystemTest : public test::EngineTest {
protected:
    ParticleSystem* MakeSystem(const std::string& name, const ParticleSystem::Settings& settings,
                               SceneObject* parent = nullptr) {
        auto* ps = SceneObject::Create(name, parent)->AddComponent<ParticleSystem>();
        ps->setSettings(settings);
        return ps;
    }
    // At time scale 1, 16 ticks are one second of game time.
    void Tick(int n = 1) { StepFrames(n, kTick); }
};

TEST(ParticleCurveTest, EvaluatesPiecewiseLinearAndHoldsTheEnds) {
    // Keys are pairs of time and value. 0.4 lies halfway between the first two keys and gives 0.5;
    // 0.8 lies halfway between 1 and 0.5 and gives 0.75. The times 0 and 2 lie outside the keys
    // and take the nearest key's value.
    const ParticleSystem::Curve curve{{{0.2f, 0.0f}, {0.6f, 1.0f}, {1.0f, 0.5f}}};
    const std::pair<float, float> table[] = {
        {0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 0.5f}, {0.6f, 1.0f}, {0.8f, 0.75f}, {1.0f, 0.5f}, {2.0f, 0.5f},
    };
    for (const auto& [t, v] : table) EXPECT_NEAR(curve.Evaluate(t), v, 1e-6f) << t;
    // A curve without keys gives 1, the factor that leaves a start value as it is.
    EXPECT_EQ(ParticleSystem::Curve{}.Evaluate(0.3f), 1.0f);
    // A quarter of the way from 2 to 0: 2 - 2 x 0.25 = 1.5.
    EXPECT_NEAR(ParticleSystem::Curve::Linear(2.0f, 0.0f).Evaluate(0.25f), 1.5f, 1e-6f);
}

TEST_F(ParticleSystemTest, BurstGivesThatManyParticlesWhichDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = MakeSystem("confetti", BurstSettings(50, 1.0f));
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0) << "particles appear when the world advances";
    Tick();
    EXPECT_EQ(ps->particleCount(), 50);
    // The burst is due at the start of the first frame, so that frame already aged its particles
    // by 1/16 s; 14 more bring them to 15/16 s.
    Tick(14);
    EXPECT_EQ(ps->particleCount(), 50) << "15/16 s old";
    EXPECT_TRUE(ps->isPlaying());
    // A particle whose age equals its lifetime is dead. The check can sit on that exact frame only
    // because the tick adds up without rounding.
    Tick();
    EXPECT_EQ(ps->particleCount(), 0) << "1 s old";
    EXPECT_FALSE(ps->isPlaying()) << "a cycle that does not loop ends with its last particle";
}

TEST_F(ParticleSystemTest, RandomLifetimesStayWithinTheirRange) {
    auto settings = BurstSettings(200, 0.0f);
    settings.startLifetime = {0.5f, 1.0f};
    ParticleSystem* ps = MakeSystem("puff", settings);
    ps->Play();
    Tick(7);
    EXPECT_EQ(ps->particleCount(), 200) << "7/16 s: younger than the shortest lifetime";
    // 12 ticks make 0.75 s, the middle of the range, so some particles must be dead and some
    // alive. How many depends on the draws, hence the loose bounds.
    Tick(5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 200);
    Tick(4);
    EXPECT_EQ(ps->particleCount(), 0) << "1 s: older than the longest lifetime";
}

TEST_F(ParticleSystemTest, ParticlesLiveInWorldSpaceAndFallWithGravity) {
    auto settings = BurstSettings(3, 5.0f);
    settings.shape = ParticleSystem::Shape::Sphere;
    // With no radius and no speed, all particles start at the object's position at rest, and
    // gravity alone moves them.
    settings.radius = 0.0f;
    settings.startSpeed = 0.0f;
    settings.gravityModifier = 1.0f;
    ParticleSystem* ps = MakeSystem("spark", settings);
    ps->sceneObject().setPosition(Vec3(4.0f, 3.0f, -6.0f));
    ps->Play();
    Tick();
    ps->sceneObject().setPosition(Vec3(100.0f, 100.0f, 100.0f));  // born particles do not follow
    Tick(7);
    // Eight ticks are 0.5 s, and the fall must be the exact g t² / 2. Adding gravity to the
    // velocity and then the velocity to the position once per tick would fall g/64 too far, well
    // outside the tolerance.
    const float fallen = 3.0f - 0.5f * ParticleSystem::kGravity * 0.5f * 0.5f;
    for (const auto& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 4.0f);
        EXPECT_NEAR(p.position.y, fallen, 1e-4f);
        EXPECT_FLOAT_EQ(p.position.z, -6.0f);
    }
}

TEST_F(ParticleSystemTest, PlayWithChildrenPlaysEverySystemBelow) {
    ParticleSystem* root = MakeSystem("fireworks", BurstSettings(4, 1.0f));
    ParticleSystem* child = MakeSystem("rocket", BurstSettings(5, 1.0f), &root->sceneObject());
    // This object has no particle system of its own. The walk down the tree must pass through it
    // to reach the grandchild.
    SceneObject* plain = SceneObject::Create("holder", &child->sceneObject());
    ParticleSystem* grandchild = MakeSystem("trail", BurstSettings(6, 1.0f), plain);

    child->Play(false);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(grandchild->isPlaying()) << "without children, only the one system";
    // Puts the child back to stopped, so that its playing state below can only come from the
    // root's Play.
    child->Stop(false);

    root->Play();
    for (ParticleSystem* ps : {root, child, grandchild})
        EXPECT_TRUE(ps->isPlaying()) << ps->sceneObject().name();
    Tick();
    // 4 + 5 + 6: the child's earlier Play and Stop, with no frame in between, add no particles.
    EXPECT_EQ(root->particleCount() + child->particleCount() + grandchild->particleCount(), 15);

    root->Stop();
    for (ParticleSystem* ps : {root, child, grandchild})
        EXPECT_FALSE(ps->isPlaying()) << ps->sceneObject().name();
    // Stop left the particles alive, only 1/16 s into their 1 s. Clear has to remove them, and in
    // the systems below as well.
    root->Clear();
    EXPECT_EQ(root->particleCount() + child->particleCount() + grandchild->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishButEmitsNoMore) {
    ParticleSystem::Settings settings;
    settings.looping = true;
    settings.emissionRate = 16.0f;
    settings.startLifetime = 1.0f;
    ParticleSystem* ps = MakeSystem("smoke", settings);
    ps->Play();
    Tick(8);
    // Births fall at 0, 1/16 and so on up to 7/16 s. The one due at exactly 1/2 s belongs to the
    // next frame.
    EXPECT_EQ(ps->particleCount(), 8) << "one every 1/16 s for half a second";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    int last = ps->particleCount();
    // The youngest particle is 1/16 s old at the stop and has 15 ticks left, so 16 ticks outlast
    // them all. The count may fall or hold in each frame; a rise would mean that something was
    // still emitted.
    for (int i = 0; i < 16; ++i) {
        Tick();
        EXPECT_LE(ps->particleCount(), last) << "frame " << i << " after the stop";
        last = ps->particleCount();
    }
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, EmissionRateSpacesParticlesEvenly) {
    ParticleSystem::Settings settings;
    settings.emissionRate = 8.0f;
    // Longer than the test runs, so no death disturbs the count.
    settings.startLifetime = 10.0f;
    ParticleSystem* ps = MakeSystem("stream", settings);
    ps->Play();
    Tick(16);
    EXPECT_EQ(ps->particleCount(), 8);
    // Each is as old as the time since its own emission, not since the frame began.
    std::vector<float> ages;
    for (const auto& p : ps->particles()) ages.push_back(p.age);
    // Sorted because the order of particles in the pool is not part of what is tested. Births at
    // 0, 1/8 ... 7/8 s, seen at 1 s, give ages from 1/8 s for the youngest up to 1 s.
    std::sort(ages.begin(), ages.end());
    for (std::size_t i = 0; i < ages.size(); ++i)
        EXPECT_NEAR(ages[i], 0.125f * static_cast<float>(i + 1), 1e-5f);
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstsEveryCycle) {
    ParticleSystem::Settings settings = BurstSettings(5, 10.0f);
    settings.duration = 0.5f;
    settings.looping = true;
    ParticleSystem* ps = MakeSystem("pulse", settings);
    ps->Play();
    Tick();
    EXPECT_EQ(ps->particleCount(), 5);
    // The clock now stands at exactly 1 s, where the third burst is due. A frame covers its start
    // but not its end, so that burst waits for the next tick.
    Tick(15);
    EXPECT_EQ(ps->particleCount(), 10) << "cycles starting at 0 and 0.5 s";
    Tick();
    EXPECT_EQ(ps->particleCount(), 15) << "the third cycle starts at 1 s";
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PoolIsAllocatedOnceAndCapsTheCount) {
    auto settings = BurstSettings(100, 1.0f);
    settings.maxParticles = 30;
    settings.looping = true;
    // A cycle is 4 ticks, so in the 40 frames below the burst comes round ten more times.
    // Particles live 16 ticks, so the pool is tested both when full and when its slots are freed
    // and used again.
    settings.duration = 0.25f;
    ParticleSystem* ps = MakeSystem("capped", settings);
    ps->Play();
    Tick();
    EXPECT_EQ(ps->particleCount(), 30);
    // The address of the storage, taken once the pool is in use. If the storage were ever
    // reallocated while the old block was held, this address would change.
    const auto* pool = ps->particles().data();
    for (int i = 0; i < 40; ++i) {
        Tick();
        EXPECT_LE(ps->particleCount(), 30);
        EXPECT_EQ(ps->particles().data(), pool) << "the pool moved in frame " << i;
    }
    ps->Stop();
    ps->Play();
    EXPECT_EQ(ps->particles().data(), pool);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto settings = BurstSettings(40, 0.0f);
    settings.startLifetime = {1.0f, 2.0f};
    settings.startSpeed = {1.0f, 4.0f};
    settings.startSize = {0.1f, 0.3f};
    settings.startColor = ParticleSystem::StartColor::Between(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1));
    settings.shape = ParticleSystem::Shape::Sphere;
    settings.gravityModifier = 0.5f;

    // Particles draw from their own source, seeded from the engine's seed.
    auto run = [&](uint64_t seed) {
        // The old engine goes before the new one is built. Assigning alone would construct the
        // second while the first still existed.
        engine.reset();
        EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<Engine>(options);
        ParticleSystem* ps = MakeSystem("run", settings);
        ps->Play();
        // 0.625 s is less than the shortest lifetime of 1 s, so all 40 particles are still there
        // to compare.
        Tick(10);
        std::vector<float> values;
        for (const auto& p : ps->particles()) {
            // Red blends into blue, so only x and z of the colour vary; y and w are the same for
            // all particles and would prove nothing.
            values.insert(values.end(),
                          {p.position.x, p.position.y, p.position.z, p.size, p.color.x, p.color.z});
        }
        Destroy(&ps->sceneObject());
        return values;
    };
    const auto first = run(7);
    // Checked first, since two empty lists would also compare equal.
    ASSERT_EQ(first.size(), 40u * 6u);
    // Compared bit for bit, without a tolerance: the same draws in the same order must give
    // identical floats.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheGamesRandomSequenceAlone) {
    auto settings = BurstSettings(40, 0.0f);
    settings.startLifetime = {1.0f, 2.0f};
    settings.startSpeed = {1.0f, 4.0f};
    // Colour, lifetime, speed and shape are all chosen so that the effect needs many random draws.
    settings.startColor = ParticleSystem::StartColor::Pick({Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1)});
    settings.shape = ParticleSystem::Shape::Cone;
    settings.looping = true;
    settings.emissionRate = 50.0f;
    MakeSystem("effect", settings)->Play();
    Tick(10);
    // The game's draws are those of a fresh source with the engine's seed, as if no effect had played.
    RandomSource untouched(EngineOptions{}.seed);
    // If the effect had taken even one number from the game's source, the values here would be
    // shifted against the untouched one.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0, 1000), untouched.Range(0, 1000)) << i;
}

TEST_F(ParticleSystemTest, ShapesBearAndAimParticlesWhereTheySay) {
    using Shape = ParticleSystem::Shape;
    struct Case {
        const char* name;
        Shape shape;
        // Checks one particle just born from an object at the origin, turned by `turn`.
        std::function<void(const Vec3& position, const Vec3& direction, const Vec3& up)> check;
    };
    // A direction within 30 degrees of up has a dot product with it of at least cos 30, about
    // 0.866.
    const float coneCos = std::cos(glm::radians(30.0f));
    const Case cases[] = {
        {"sphere", Shape::Sphere,
         [](const Vec3& pos, const Vec3& dir, const Vec3&) {
             EXPECT_LE(glm::length(pos), 2.0f + 1e-4f);
             // Born on the ray it flies along.
             if (glm::length(pos) > 1e-3f) {
                 // 0.999 allows about 2.6 degrees. Particles born almost at the centre are left
                 // out, because rounding makes the direction of so short a vector unreliable.
                 EXPECT_GT(glm::dot(glm::normalize(pos), dir), 0.999f);
             }
         }},
        {"hemisphere", Shape::Hemisphere,
         [](const Vec3& pos, const Vec3& dir, const Vec3& up) {
             EXPECT_LE(glm::length(pos), 2.0f + 1e-4f);
             EXPECT_GE(glm::dot(dir, up), -1e-5f);
         }},
        {"cone", Shape::Cone,
         [&](const Vec3& pos, const Vec3& dir, const Vec3& up) {
             // The base disc is perpendicular to up through the origin, so a position on it has no
             // part along up.
             EXPECT_NEAR(glm::dot(pos, up), 0.0f, 1e-4f) << "born on the base disc";
             EXPECT_LE(glm::length(pos), 2.0f + 1e-4f);
             EXPECT_GE(glm::dot(dir, up), coneCos - 1e-4f) << "within the cone's angle";
         }},
        {"box", Shape::Box,
         [](const Vec3& pos, const Vec3& dir, const Vec3& up) {
             // A box sends its particles straight along up. Its bounds are checked after the loop
             // below, where the object is at hand to turn positions into local ones.
             EXPECT_GT(glm::dot(dir, up), 0.999f);
             (void)pos;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = BurstSettings(300, 5.0f);
        settings.shape = c.shape;
        settings.radius = 2.0f;
        settings.angle = 30.0f;
        settings.boxSize = Vec3(1.0f, 2.0f, 3.0f);
        ParticleSystem* ps = MakeSystem(c.name, settings);
        ps->sceneObject().setEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // proves the shape turns with the object
        const Vec3 up = ps->sceneObject().up();
        // Emit bears the particles at once, without Play or a frame, so positions and velocities
        // are still those of birth.
        ps->Emit(300);
        ASSERT_EQ(ps->particleCount(), 300);
        // Normalising needs a start speed other than zero, which the settings leave at its
        // default; a zero velocity would give NaN and fail the checks.
        for (const auto& p : ps->particles()) c.check(p.position, glm::normalize(p.velocity), up);
        if (c.shape == Shape::Box) {
            for (const auto& p : ps->particles()) {
                // The box turns with the object, so its limits hold only in local space: half of
                // 1, 2 and 3 along x, y and z.
                const Vec3 local = ps->sceneObject().InverseTransformPoint(p.position);
                EXPECT_LE(std::abs(local.x), 0.5f + 1e-4f);
                EXPECT_LE(std::abs(local.y), 1.0f + 1e-4f);
                EXPECT_LE(std::abs(local.z), 1.5f + 1e-4f);
            }
        }
        Destroy(&ps->sceneObject());
        Step();
    }
}

TEST_F(ParticleSystemTest, StartColourIsPickedFromTheList) {
    const std::vector<Vec4> palette = {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1)};
    auto settings = BurstSettings(120, 5.0f);
    settings.startColor = ParticleSystem::StartColor::Pick(palette);
    ParticleSystem* ps = MakeSystem("confetti", settings);
    ps->Play();
    Tick();
    std::vector<int> seen(palette.size(), 0);
    for (const auto& p : ps->particles()) {
        // Exact comparison works because a picked colour is taken over as it is and not blended.
        auto it = std::find(palette.begin(), palette.end(), p.color);
        ASSERT_NE(it, palette.end()) << "a colour that is not in the list";
        ++seen[static_cast<std::size_t>(it - palette.begin())];
    }
    // With 120 even draws from three colours, the chance of missing one is about 2 in 10^21.
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(ParticleSystemTest, SizeAndAlphaFollowTheirCurvesOverLifetime) {
    auto settings = BurstSettings(10, 1.0f);
    settings.startSize = 2.0f;
    settings.startColor = ParticleSystem::StartColor::Single(Vec4(1.0f, 1.0f, 1.0f, 0.8f));
    settings.sizeOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
    settings.alphaOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
    ParticleSystem* ps = MakeSystem("fade", settings);
    ps->Play();
    // Half of the 1 s lifetime, where both curves give 0.5. Size becomes 2 x 0.5 = 1 and alpha 0.8
    // x 0.5 = 0.4, while the colour itself is untouched.
    Tick(8);
    ASSERT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.size, 1.0f, 1e-5f);
        EXPECT_NEAR(p.color.w, 0.4f, 1e-5f);
        EXPECT_EQ(p.color.x, 1.0f);
    }
}

TEST_F(ParticleSystemTest, OnlySystemsOnActiveObjectsAdvanceAndOnScaledTime) {
    ParticleSystem* hidden = MakeSystem("hidden", BurstSettings(5, 1.0f));
    ParticleSystem* paused = MakeSystem("paused", BurstSettings(5, 1.0f));
    hidden->Play();
    paused->Play();
    Tick();
    hidden->sceneObject().SetActive(false);
    Time::setTimeScale(0.0f);
    // 2.5 s of frames, far more than the 1 s lifetime: only a stopped game clock can keep the
    // particles alive.
    Tick(40);
    EXPECT_EQ(hidden->particleCount(), 5);
    EXPECT_EQ(paused->particleCount(), 5) << "a paused game freezes its effects";
    Time::setTimeScale(0.5f);
    // At half speed a tick ages a particle by 1/32 s, so 16 of them bring it from 1/16 to 9/16 s.
    Tick(16);
    EXPECT_EQ(paused->particleCount(), 5) << "half a second of game time";
    // 31 slow ticks after the first full one make 33/32 s, just past the lifetime.
    Tick(15);
    EXPECT_EQ(paused->particleCount(), 0);
    EXPECT_EQ(hidden->particleCount(), 5);
    // The inactive object's particles have not aged since their only tick, neither while paused
    // nor at half speed.
    EXPECT_NEAR(hidden->particles()[0].age, kTick, 1e-6f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsTheSystemWithTheObject) {
    ParticleSystem* ps = MakeSystem("ambient", BurstSettings(3, 1.0f));
    // Set after the component was added and still in time, since the system starts in the object's
    // first frame. That same frame also emits the burst.
    ps->setPlayOnAwake(true);
    EXPECT_FALSE(ps->isPlaying());
    Tick();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayWhileEmittingDoesNotRestartButPlayAfterTheCycleDoes) {
    auto settings = BurstSettings(4, 3.0f);
    ParticleSystem* ps = MakeSystem("angry", settings);
    ps->Play();
    Tick(4);
    ps->Play();  // still in its cycle: nothing changes
    // A restart would have put the time back to 0.
    EXPECT_FLOAT_EQ(ps->time(), 0.25f);
    // 17 ticks, 1.0625 s, are past the 1 s cycle, but the particles live for 3 s.
    Tick(13);
    EXPECT_FALSE(ps->isEmitting()) << "the 1 s cycle is over";
    EXPECT_EQ(ps->particleCount(), 4);
    // The new cycle adds its burst to the particles still alive: 4 + 4.
    ps->Play();
    Tick();
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, SettlingStopsAmbientEmissionTillWakingAndLetsTheParticlesDieOut) {
    ParticleSystem::Settings steam;
    steam.emissionRate = 8.0f;  // one every other tick
    steam.startLifetime = 0.5f;
    steam.ambient = true;
    ParticleSystem* chimney = MakeSystem("chimney", steam);
    ParticleSystem::Settings sparkle = steam;
    sparkle.ambient = false;
    ParticleSystem* fireworks = MakeSystem("fireworks", sparkle);
    chimney->Play();
    fireworks->Play();
    Tick(4);
    ASSERT_EQ(chimney->particleCount(), 2) << "born at 0 and 1/8 s";
    // Stepped directly from here on, because the ambient mode is an argument of Advance.
    ParticleWorld& world = engine->particles();
    // The younger one is 1/8 s old: 6 ticks to live. The other system plays on meanwhile.
    for (int i = 1; i <= 6; ++i) {
        const Activity activity = world.Advance(kTick, AmbientMode::Settle);
        // Settling is reported while ambient particles remain. The sixth step takes the younger
        // one to 1/8 + 6/16 = 1/2 s, its whole lifetime, so that step already reports false.
        EXPECT_EQ(activity.settling, i < 6) << i;
        EXPECT_TRUE(activity.active) << "the fireworks are not ambient";
        EXPECT_EQ(chimney->time(), 0.25f) << "its cycle waits";
    }
    EXPECT_EQ(chimney->particleCount(), 0);
    EXPECT_EQ(fireworks->particleCount(), 3) << "it goes on emitting: born at 1/4, 3/8 and 1/2 s";
    // Settling is not stopping: the system still counts as playing and needs no new Play.
    EXPECT_TRUE(chimney->isPlaying());
    // Held, it does nothing at all; awake, it goes on where its cycle waited.
    fireworks->Stop();
    // Empties the other system, so that the activity reported next speaks for the chimney alone.
    fireworks->Clear();
    EXPECT_FALSE(world.Advance(kTick, AmbientMode::Hold).active);
    EXPECT_EQ(chimney->time(), 0.25f);
    world.Advance(kTick, AmbientMode::Run);
    EXPECT_EQ(chimney->particleCount(), 1) << "the one due at 1/4 s";
    EXPECT_EQ(chimney->time(), 0.3125f);
}

}  // namespace
}  // namespace ym
