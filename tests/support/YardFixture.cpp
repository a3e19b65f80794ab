/*
 * Gives yard tests two sources of track and the means to watch it. LoadLevel sends JSON through
 * the level catalog and the scene loader, and the siding queries then look the branch up again
 * through LevelInfo on each call. The functions in hand skip the catalog and create scene objects
 * directly, leaving the test to step the engine so that they start. Tap and StepUntilIdle move the
 * yard on, while the trace, audio and vibrator recordings show what happened.
 */
#include "support/YardFixture.h"

#include <memory>

#include "art/YardClips.h"
#include "art/YardSounds.h"
#include "elements/Barrier.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarLock.h"
#include "levelfile/TrackLayout.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Vibrator.h"
#include "platform/ui/Text.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/RailJoint.h"
#include "track/Rails.h"
#include "yard/GameSetup.h"
#include "yard/LevelBuilder.h"
#include "yard/LevelCatalog.h"
#include "yard/LevelInfo.h"

namespace ym::test {

// The base set-up creates the engine, so it has to run before the game is installed on it.
void YardTest::SetUp() {
    EngineTest::SetUp();
    GameSetup::Install(*engine);
    engine->trace().setEnabled(true);
}

// The serial number gives each load in this process its own scene name, so a test can load several
// levels without one registration replacing another.
bool YardTest::LoadLevel(const std::string& json, std::string* error) {
    static int serial = 0;
    const std::string scene = "Inline_" + std::to_string(++serial);
    LevelCatalog::RegisterText(engine->scenes(), scene, json, "inline.json");
    auto operation = engine->scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
    // Loading gets at most five frames. An operation still unfinished after them is reported as
    // false, just like a refused level.
    for (int i = 0; i < 5 && !operation->isDone(); ++i) Step();
    if (!operation->isDone() || operation->failed()) {
        if (error) *error = operation->error();
        return false;
    }
    // The branches start in the next frame and assemble one physics step later.
    Step();
    // One frame lasts 1/60 s, about 0.017 s, which is shorter than the 0.02 s physics step and may
    // contain none. Two frames span about 0.033 s.
    Step();
    // Drops what the loading recorded, so that a test counts only events from its own actions.
    ClearTrace();
    return true;
}

RailBranch* YardTest::Siding(const std::string& id) const {
    LevelInfo* info = FindFirst<LevelInfo>();
    return info ? info->FindSiding(id) : nullptr;
}

// The index is checked as a signed number before the cast, because -1 cast to std::size_t would
// become a huge index.
Rail* YardTest::RailAt(const std::string& id, int index) const {
    RailBranch* branch = Siding(id);
    if (!branch || index < 0 || index >= static_cast<int>(branch->rails().size())) return nullptr;
    return branch->rails()[static_cast<std::size_t>(index)].get();
}

Railcar* YardTest::CarAt(const std::string& id, int index) const {
    RailBranch* branch = Siding(id);
    if (!branch || index < 0 || index >= static_cast<int>(branch->railcars().size())) return nullptr;
    return branch->railcars()[static_cast<std::size_t>(index)].get();
}

// Returns -1 for an unknown siding, which keeps a mistyped id apart from an empty siding's 0.
int YardTest::CarCount(const std::string& id) const {
    RailBranch* branch = Siding(id);
    return branch ? static_cast<int>(branch->railcars().size()) : -1;
}

// An unknown id gives an empty list, the same as an empty siding; CarCount tells the two apart.
std::vector<ElementColor> YardTest::Colors(const std::string& id) const {
    std::vector<ElementColor> colors;
    if (RailBranch* branch = Siding(id))
        for (const Ref<Railcar>& r : branch->railcars()) colors.push_back(r->railcarColor());
    return colors;
}

// Calls the branch directly, with no screen point or input queue involved, so the effect starts at
// once and not in the next frame.
void YardTest::Tap(const std::string& id) {
    RailBranch* branch = Siding(id);
    ASSERT_NE(branch, nullptr) << "no siding " << id;
    branch->OnTap();
}

// Idle takes three things together: each railcar at STOP, each locomotive at IDLE and no running
// routine. A railcar in any other state, COMPLETED included, keeps the wait going.
bool YardTest::StepUntilIdle(double limitSeconds) {
    const double end = engine->time().unscaledTime + limitSeconds;
    auto idle = [&] {
        for (Railcar* r : FindAll<Railcar>())
            if (r->state() != Railcar::State::STOP) return false;
        for (Locomotive* l : FindAll<Locomotive>())
            if (l->state() != Locomotive::State::IDLE) return false;
        return engine->routines().runningCount() == 0;
    };
    // One step comes before the first check, so that work begun by a tap just before has a frame
    // to show itself.
    Step();
    while (!idle()) {
        if (engine->time().unscaledTime >= end) return false;
        Step();
    }
    return true;
}

// Only the object and detail filters can be left empty; the type is compared in every case.
int YardTest::TraceCount(std::string_view type, std::string_view object, std::string_view detail) const {
    int n = 0;
    for (const TraceLog::Event& e : engine->trace().events())
        if (e.type == type && (object.empty() || e.object == object) &&
            (detail.empty() || e.detail == detail))
            ++n;
    return n;
}

// Clears the audio recording along with the trace, but leaves the vibrator's recording as it is.
void YardTest::ClearTrace() {
    engine->trace().Clear();
    audio().Clear();
}

bool YardTest::Playing(const SceneObject& object, const std::string& clip) {
    const Animation* animation = object.GetComponent<Animation>();
    return animation && animation->IsPlaying(clip);
}

RecordingAudioBackend& YardTest::audio() const {
    return dynamic_cast<RecordingAudioBackend&>(engine->audio());
}

RecordingVibrator& YardTest::vibrator() const {
    return dynamic_cast<RecordingVibrator&>(engine->vibrator());
}

// A copy of the selection at this moment: later taps do not change it, and its raw pointers do not
// keep the railcars alive.
std::vector<Railcar*> YardTest::Selection() {
    std::vector<Railcar*> out;
    for (const Ref<Railcar>& r : RailBranch::selectedRailCars()) out.push_back(r.get());
    return out;
}

namespace hand {

namespace {
// Both ends are included: 3 points give the fractions 0, 0.5 and 1. Fewer than 2 points are raised
// to 2, which also keeps the divisor n - 1 from being zero.
std::vector<Vec3> Line(const Vec3& a, const Vec3& b, int points) {
    std::vector<Vec3> out;
    const int n = points < 2 ? 2 : points;
    for (int i = 0; i < n; ++i)
        out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n - 1)));
    return out;
}

// The clip gets a length but no content here, so it can be played and asked about by name without
// any artwork.
std::shared_ptr<AnimationClip> EmptyClip(const char* name) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->setLength(0.3f);
    return clip;
}
}  // namespace

Rail* RailWithJoints(const std::string& name, const Vec3& origin, const std::vector<Vec3>& joints,
                     int points) {
    TrackLayout::Rail layout;
    layout.kind = TrackLayout::Rail::Kind::Siding;
    layout.name = name;
    layout.position = origin;
    for (const Vec3& j : joints) layout.joints.push_back({j, Vec3(0.0f)});
    // Each pair is taken once, from the lower index to the higher: joints 0, 1 and 2 give the
    // paths 0-1, 0-2 and 1-2.
    for (int i = 0; i < static_cast<int>(joints.size()); ++i)
        for (int k = i + 1; k < static_cast<int>(joints.size()); ++k)
            layout.paths.push_back(
                {i, k,
                 Line(joints[static_cast<std::size_t>(i)], joints[static_cast<std::size_t>(k)], points)});
    return LevelBuilder::BuildRail(layout, nullptr);
}

Rail* StraightRail(const std::string& name, const Vec3& from, const Vec3& to, int points) {
    return RailWithJoints(name, (from + to) * 0.5f, {from, to}, points);
}

Rails* MakeRails() {
    return SceneObject::Create("Rails")->AddComponent<Rails>();
}

// Builds the object tree first, then the Railcar and its fields, then the collider, animation and
// sound, all inside one batch. BeginBatch and EndBatch must stay paired, so an early return
// between them would leave the batch open.
Railcar* MakeRailcar(const std::string& name, const Vec3& position, ElementColor color, float wheelOffset) {
    // One creation batch, so that the railcar's set-up sees its fields filled in.
    ObjectLifecycle& lifecycle = Engine::Current().lifecycle();
    lifecycle.BeginBatch();
    SceneObject* root = SceneObject::Create(name);
    root->setPosition(position);
    SceneObject* front = SceneObject::Create("FrontWheel", root);
    // The wheels sit on either side of the root: an offset of 1 puts them at z = 1 and z = -1, 2
    // apart.
    front->setLocalPosition({0.0f, 0.0f, wheelOffset});
    SceneObject* back = SceneObject::Create("BackWheel", root);
    back->setLocalPosition({0.0f, 0.0f, -wheelOffset});
    SceneObject* question = SceneObject::Create("QuestionMark", root);
    question->SetActive(false);
    SceneObject* chains = SceneObject::Create("Chains", root);
    chains->SetActive(false);
    SceneObject::Create("Body", root);

    // The railcar looks for its lock, key and bomb at creation: build it as one piece.
    auto* railcar = root->AddComponent<Railcar>();
    railcar->m_FrontWheel = front;
    railcar->m_BackWheel = back;
    railcar->m_RailcarColor = color;
    railcar->m_QuestionMark = question;
    railcar->m_Chains = chains;
    auto* box = root->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setEnabled(false);
    YardClips::AddRailcarClips(*root->AddComponent<Animation>());
    root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kBump));
    // Anything the railcar's set-up needs has to be attached above this line.
    lifecycle.EndBatch();
    return railcar;
}

namespace {

// A closed barrier at `position` with its clips, not yet told where it stands on the track.
Barrier* BarrierWithClips(const std::string& name, const Vec3& position) {
    SceneObject* root = SceneObject::Create(name);
    root->setPosition(position);
    auto* animation = root->AddComponent<Animation>();
    // Keeps the Animation from starting a clip by itself, so that a clip seen playing was started
    // by code.
    animation->setPlayAutomatically(false);
    for (const char* clip : {"BarrierOpen", "BarrierClose", "BarrierShake"})
        animation->AddClip(EmptyClip(clip), clip);
    auto* barrier = root->AddComponent<Barrier>();
    barrier->m_Animation = animation;
    return barrier;
}

}  // namespace

// The barrier stands at the first joint's position, so a must not be null.
Barrier* MakeBarrier(const std::string& name, RailJoint* a, RailJoint* b) {
    Barrier* barrier = BarrierWithClips(name, a->sceneObject().position());
    barrier->m_RailJoints = {Ref<RailJoint>(a), Ref<RailJoint>(b)};
    return barrier;
}

Barrier* MakeBarrierAt(const std::string& name, const Vec3& crossPoint) {
    Barrier* barrier = BarrierWithClips(name, crossPoint);
    // The barrier's own object serves as the cross point, so moving it before the barrier starts
    // also moves the place where joints are collected.
    barrier->m_CrossPoint = &barrier->sceneObject();
    return barrier;
}

// Unlike MakeRailcar this uses no batch, so the fields are filled in only after AddComponent has
// returned.
RailcarBomb* MakeBomb(const std::string& name, const Vec3& position, int turns) {
    SceneObject* root = SceneObject::Create(name);
    root->setPosition(position);
    SceneObject* fire = SceneObject::Create("Fire", root);
    SceneObject* label = SceneObject::Create("Turns", root);
    auto* bomb = root->AddComponent<RailcarBomb>();
    bomb->m_Turn = turns;
    bomb->m_Fire = fire;
    bomb->m_TurnText = label->AddComponent<Text>();
    return bomb;
}

// A railcar looks for its lock at creation and this one already exists, so the link is set by hand
// in both directions, lock to railcar and railcar to lock.
RailcarLock* AddLock(Railcar* car) {
    SceneObject* o = SceneObject::Create("Lock", &car->sceneObject());
    o->AddComponent<Animator>();
    auto* lock = o->AddComponent<RailcarLock>();
    lock->setRailcar(car);
    car->setRailcarLock(lock);
    return lock;
}

}  // namespace hand

}  // namespace ym::test
