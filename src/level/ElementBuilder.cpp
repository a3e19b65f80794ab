/*
 * Assembles the level's elements from boxes and shared art: passengers, barriers, buttons,
 * switches, what railcars carry, and the firework. A build method makes a root object, hangs model
 * parts under it, adds the gameplay component, and wires that component to the parts it works
 * with. Child names matter, since the clips from ElementClips find parts by path, such as
 * "Body/Arm" or "Plate". A barrier has to be built before its switch, because BuildSwitch stores
 * the pointer that BuildBarrier returns.
 */
#include "level/ElementBuilder.h"

#include <string>

#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/Firework.h"
#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "elements/Switch.h"
#include "level/ElementClips.h"
#include "level/YardArt.h"
#include "level/YardSounds.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "track/Rail.h"

namespace ym {

namespace {

// The position is local to the parent; most build methods then call setPosition on the root to
// place it in the world.
SceneObject* Child(const std::string& name, SceneObject* parent, const Vec3& local = Vec3(0.0f)) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->setLocalPosition(local);
    return o;
}

MeshRenderer* Model(SceneObject* o, MeshRef mesh, MaterialRef material) {
    o->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->setSharedMaterials({std::move(material)});
    return renderer;
}

// The centre is an offset from the object's origin, so a box can turn about its end: the barrier
// arm is 1.9 long with its centre at 0.95, and so runs from 0 to 1.9.
MeshRef BoxMesh(const char* name, const Vec3& centre, const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    YardArt::AddBox(*mesh, centre, size);
    return mesh;
}

std::string ColorName(ElementColor c) { return std::string(ElementColorName(c)); }

BoxCollider* Trigger(SceneObject* o, const Vec3& centre, const Vec3& size) {
    auto* box = o->AddComponent<BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
    box->setIsTrigger(true);
    return box;
}

// A single burst: the emission rate is zero and all particles come at time 0, with the cap equal
// to the burst so that none is dropped. Speed and life are upper limits: a life of 0.8 gives
// lifetimes from 0.56 to 0.8, and a speed of 2 gives 1 to 2.
void Puff(ParticleSystem& p, const Vec4& color, int count, float speed, float life) {
    ParticleSystem::Settings s;
    s.duration = 0.5f;
    s.looping = false;
    s.emissionRate = 0.0f;
    s.bursts = {{0.0f, count}};
    s.startLifetime = {life * 0.7f, life};
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {0.2f, 0.4f};
    s.startColor = ParticleSystem::StartColor::Single(color);
    s.shape = ParticleSystem::Shape::Hemisphere;
    s.radius = 0.3f;
    s.sizeOverLifetime = ParticleSystem::Curve::Linear(1.0f, 1.8f);
    s.alphaOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
    s.maxParticles = count;
    p.setSettings(std::move(s));
}

// A placement on the track for buttons and switches: at a siding's end, just outside it on the way
// in and out; on the lead, at the meeting point itself.
Vec3 TriggerPlace(const TrackLayout::Spot& spot, bool sidingEnd) {
    // The siding offset runs along world z, not along the spot's own direction. On a track that
    // follows z, the siding trigger, 0.8 deep, then covers 0.5 to 1.3 units from the spot.
    return sidingEnd ? spot.position + Vec3(0.0f, 0.0f, -0.9f) : spot.position;
}

// On the lead the trigger is a thin strip across the track, so that only a railcar that passes the
// meeting point touches it, not one turning off the lead just before it.
Vec3 TriggerSize(bool sidingEnd) { return sidingEnd ? Vec3(1.0f, 0.4f, 0.8f) : Vec3(0.5f, 0.4f, 0.2f); }

// Turns local z along the track and local x across it, the axes that the box sizes and offsets of
// barriers, buttons and switches rely on.
Quat Across(const TrackLayout::Spot& spot) { return math::LookRotation(spot.along); }

}  // namespace

// Places data.count passengers in a row beside one railcar position, all tied to the same rail,
// each with its own coin, symbol and effects.
void ElementBuilder::BuildPassengers(const PassengerData& data, const TrackLayout& layout, int siding, Rail* rail,
                                     SceneObject* parent) {
    YardArt& art = YardArt::Get();
    const int sidings = static_cast<int>(layout.sidings.size());
    // Stand outside the yard where the siding is at an edge, else on its left.
    const float side = (siding == sidings - 1 && sidings > 1) ? 1.0f : -1.0f;
    const Vec3 railPosition = layout.SidingRailPosition(siding, data.rail);
    for (int k = 0; k < data.count; ++k) {
        // Centres the row on the railcar, 0.5 apart: three passengers stand at -0.5, 0 and 0.5, a
        // single one at 0.
        const float along = (static_cast<float>(k) - (data.count - 1) * 0.5f) * 0.5f;
        SceneObject* root = Child("Passenger " + ColorName(data.color) + " " + data.siding + std::to_string(data.rail), parent);
        root->setPosition(railPosition + Vec3(side * 1.45f, 0.0f, along));
        // Faces the track: a passenger on the left, where side is -1, looks towards +x.
        root->setRotation(math::LookRotation(Vec3(-side, 0.0f, 0.0f)));

        // Head, arm and symbol hang under Body, so the idle and walk clips, which move only Body,
        // carry them along.
        SceneObject* body = Child("Body", root);
        Model(body, art.PassengerBody(), art.Color(data.color));
        SceneObject* head = Child("Head", body, {0.0f, 0.95f, 0.0f});
        Model(head, art.PassengerHead(), art.Skin());
        SceneObject* arm = Child("Arm", body, {0.2f, 0.78f, 0.0f});
        Model(arm, art.PassengerArm(), art.Color(data.color));

        SceneObject* coin = Child("Coin", root, {0.0f, 1.3f, 0.0f});
        Model(coin, art.CoinMesh(), art.Gold());
        coin->AddComponent<Money>();
        coin->SetActive(false);

        YardArt::AddSymbol(body, data.color, {0.0f, 1.16f, 0.0f}, 0.7f);
        auto* passenger = root->AddComponent<Passenger>();
        passenger->m_Color = data.color;
        passenger->m_Rail = rail;
        passenger->m_Money = coin;
        for (int e = 0; e < 2; ++e) {
            SceneObject* fx = Child("Angry " + std::to_string(e), root, {0.0f, 1.4f, 0.0f});
            auto* puff = fx->AddComponent<ParticleSystem>();
            Puff(*puff, e == 0 ? Vec4(0.95f, 0.25f, 0.2f, 1.0f) : Vec4(0.35f, 0.35f, 0.38f, 1.0f), 10, 2.0f, 0.8f);
            passenger->m_AngryEffect.emplace_back(puff);
        }
        root->AddComponent<Animator>()->setController(ElementClips::Passenger());
    }
}

Barrier* ElementBuilder::BuildBarrier(const BarrierData& data, const TrackLayout::Spot& spot, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Barrier " + ColorName(data.color), parent);
    root->setPosition(spot.position);
    root->setRotation(Across(spot));
    SceneObject* post = Child("Post", root, {-0.9f, 0.0f, 0.0f});
    Model(post, BoxMesh("Barrier post", {0.0f, 0.5f, 0.0f}, {0.18f, 1.0f, 0.18f}), art.Trim());
    // The pivot stands in line with the post, and the mesh reaches from it across the track, so a
    // turn about z lifts the arm like a gate. When shut, it spans x -0.9 to 1.0 of the root.
    SceneObject* arm = Child("Arm", root, {-0.9f, 0.85f, 0.0f});
    Model(arm, BoxMesh("Barrier arm", {0.95f, 0.0f, 0.0f}, {1.9f, 0.14f, 0.1f}), art.Color(data.color));

    // The arm's upper face is at 0.07, so 0.075 keeps the symbol just above it and avoids flicker
    // between the two surfaces; being a child, it swings with the arm.
    YardArt::AddSymbol(arm, data.color, {0.95f, 0.075f, 0.0f}, 0.45f);
    auto* barrier = root->AddComponent<Barrier>();
    barrier->m_BarrierColor = data.color;
    barrier->m_CrossPoint = root;
    auto* animation = root->AddComponent<Animation>();
    // The clips address "Arm" relative to this root, so that child's name and the Animation's
    // place must stay as they are.
    ElementClips::AddBarrierClips(*animation);
    barrier->m_Animation = animation;
    Trigger(root, {0.0f, 0.5f, 0.0f}, {1.6f, 1.0f, 0.3f});
    return barrier;
}

void ElementBuilder::BuildButton(const ButtonData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                                 SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Button " + ColorName(data.color), parent);
    root->setPosition(TriggerPlace(spot, sidingEnd));
    root->setRotation(Across(spot));
    Model(Child("Base", root), BoxMesh("Button base", {0.0f, 0.03f, 0.0f}, {1.1f, 0.06f, 0.9f}), art.Trim());
    // The plate rests at 0.1, where the press clip starts. The clip ends at 0.02, and with half
    // the plate's height of 0.08 added, its top is then at 0.06, level with the base.
    SceneObject* plate = Child("Plate", root, {0.0f, 0.1f, 0.0f});
    Model(plate, BoxMesh("Button plate", {0.0f, 0.0f, 0.0f}, {0.9f, 0.08f, 0.7f}), art.Color(data.color));
    YardArt::AddSymbol(plate, data.color, {0.0f, 0.045f, 0.0f}, 1.0f);
    auto* button = root->AddComponent<ButtonBarrier>();
    button->m_BarrierColor = data.color;
    Trigger(root, {0.0f, 0.2f, 0.0f}, TriggerSize(sidingEnd));
    ElementClips::AddButtonClip(*root->AddComponent<Animation>());
    root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kClick));
}

void ElementBuilder::BuildSwitch(const SwitchData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                                 Barrier* barrier, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Switch " + ColorName(data.barrier), parent);
    root->setPosition(TriggerPlace(spot, sidingEnd));
    root->setRotation(Across(spot));
    Model(Child("Stand", root, {1.0f, 0.0f, 0.0f}), BoxMesh("Switch stand", {0.0f, 0.12f, 0.0f}, {0.4f, 0.24f, 0.5f}),
          art.Trim());
    SceneObject* lever = Child("Lever", root, {1.0f, 0.24f, 0.0f});
    Model(lever, BoxMesh("Switch lever", {0.0f, 0.35f, 0.0f}, {0.08f, 0.7f, 0.08f}), art.Color(data.barrier));
    auto* sw = root->AddComponent<Switch>();
    sw->m_Barrier = barrier;
    sw->m_Switch = lever;
    sw->m_State = data.on ? Switch::State::ON : Switch::State::OFF;
    // The lever is posed by hand to match m_State from the start: upright when on, tilted 29.5
    // degrees when off.
    lever->setLocalEulerAngles(data.on ? Vec3(0.0f) : Vec3(29.5f, 0.0f, 0.0f));
    Trigger(root, {0.0f, 0.2f, 0.0f}, TriggerSize(sidingEnd));
}

// The optional lock, key and bomb are built independently, each under its own root at the same
// world position; the parts carry the sideways shift, not the root. With a bomb present, a lock or
// key moves to x -0.3 and the bomb to 0.35; without company, each is centred.
void ElementBuilder::BuildCarried(const RailcarData& data, const Vec3& position, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    // Side by side when a railcar carries two things.
    const bool two = (data.lock || data.key) && data.bomb;
    if (data.lock) {
        SceneObject* root = Child("Lock " + ColorName(*data.lock), parent);
        root->setPosition(position);
        SceneObject* body = Child("Body", root, {two ? -0.3f : 0.0f, 1.15f, 0.0f});
        Model(body, BoxMesh("Lock body", {0.0f, 0.0f, 0.0f}, {0.6f, 0.5f, 0.25f}), art.Color(*data.lock));
        SceneObject* shackle = Child("Shackle", root, {two ? -0.3f : 0.0f, 1.5f, 0.0f});
        Model(shackle, BoxMesh("Lock shackle", {0.0f, 0.0f, 0.0f}, {0.4f, 0.3f, 0.1f}), art.Steel());
        SceneObject* image = Child("KeyImage", body, {0.0f, 0.0f, -0.14f});
        MeshRenderer* keyImage = Model(image, BoxMesh("Lock key image", {0.0f, 0.0f, 0.0f}, {0.16f, 0.24f, 0.02f}), art.Trim());
        YardArt::AddSymbol(body, *data.lock, {0.0f, 0.26f, 0.0f}, 0.8f);
        auto* lock = root->AddComponent<RailcarLock>();
        lock->m_Color = *data.lock;
        lock->m_KeyRenderer = keyImage;
        // The Unlock clip moves "Shackle" and scales the root, so both body and shackle must stay
        // under this animated root.
        root->AddComponent<Animator>()->setController(ElementClips::Lock());
        root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kUnlock));
    }
    if (data.key) {
        SceneObject* root = Child("Key " + ColorName(*data.key), parent);
        root->setPosition(position);
        SceneObject* model = Child("Model", root, {two ? -0.3f : 0.0f, 1.25f, 0.0f});
        MeshRenderer* renderer = Model(model, art.KeyMesh(), art.Color(*data.key));
        YardArt::AddSymbol(model, *data.key, {0.0f, 0.25f, 0.0f}, 0.6f);
        auto* key = root->AddComponent<RailcarKey>();
        key->m_Color = *data.key;
        key->m_MeshRenderer = renderer;
    }
    if (data.bomb) {
        SceneObject* root = Child("Bomb", parent);
        root->setPosition(position);
        const float x = two ? 0.35f : 0.0f;
        SceneObject* body = Child("Body", root, {x, 1.2f, 0.0f});
        Model(body, BoxMesh("Bomb", {0.0f, 0.0f, 0.0f}, {0.55f, 0.55f, 0.55f}), art.Black());
        SceneObject* fire = Child("Fire", root, {x, 1.6f, 0.0f});
        Model(fire, BoxMesh("Fuse spark", {0.0f, 0.0f, 0.0f}, {0.14f, 0.14f, 0.14f}), art.Gold());
        ElementClips::AddFuseClip(*fire->AddComponent<Animation>());
        SceneObject* clock = Child("Clock", root, {x, 1.2f, -0.3f});
        Model(clock, BoxMesh("Clock", {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.02f}), art.White());
        SceneObject* label = Child("Turns", root, {x, 1.95f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->setFontSize(0.5f);
        text->setBold(true);
        text->setColor(Vec4(1.0f));
        SceneObject* explosion = Child("Explosion", root, {0.0f, 0.8f, 0.0f});
        auto* blast = explosion->AddComponent<ParticleSystem>();
        Puff(*blast, {1.0f, 0.55f, 0.15f, 1.0f}, 60, 9.0f, 1.2f);
        // The blast and its sound both play on awake, so activating the one Explosion object sets
        // off both together; until then it stays inactive.
        blast->setPlayOnAwake(true);
        auto* boom = explosion->AddComponent<AudioSource>();
        boom->setClip(YardSounds::Get(YardSounds::kExplosion));
        boom->setPlayOnAwake(true);
        explosion->SetActive(false);

        auto* bomb = root->AddComponent<RailcarBomb>();
        bomb->m_Turn = *data.bomb;
        bomb->m_Explosion = explosion;
        bomb->m_Fire = fire;
        bomb->m_TurnText = text;
        bomb->m_Clock = clock;
    }
}

// Three looping bursts are set out across the yard under a root that starts inactive, so that
// switching it on starts the sound and the bursts together.
void ElementBuilder::BuildFirework(const TrackLayout& layout, SceneObject* parent) {
    SceneObject* root = Child("Firework", parent);
    auto* sound = root->AddComponent<AudioSource>();
    sound->setClip(YardSounds::Get(YardSounds::kConfetti));
    sound->setPlayOnAwake(true);
    const Vec3 centre = (layout.boundsMin + layout.boundsMax) * 0.5f;
    const float width = layout.boundsMax.x - layout.boundsMin.x;
    for (int i = 0; i < 3; ++i) {
        // For a yard 10 wide, the x offsets are -3, 0 and 3; the middle burst is higher, at 8
        // instead of 6, and 2 further along z.
        SceneObject* burst = Child("Burst " + std::to_string(i), root,
                                   {centre.x + (static_cast<float>(i) - 1.0f) * width * 0.3f, 6.0f + i % 2 * 2.0f,
                                    centre.z + (i == 1 ? 2.0f : 0.0f)});
        auto* p = burst->AddComponent<ParticleSystem>();
        ParticleSystem::Settings s;
        s.duration = 1.1f;
        s.looping = true;
        s.emissionRate = 0.0f;
        // Starts are staggered by a quarter of a second (0, 0.25 and 0.5) and repeat with the 1.1
        // second loop.
        s.bursts = {{0.25f * static_cast<float>(i), 80}};
        s.startLifetime = {1.0f, 1.6f};
        s.startSpeed = {5.0f, 8.0f};
        s.startSize = {0.2f, 0.35f};
        std::vector<Vec4> colors;
        for (ElementColor c : kAllElementColors) colors.push_back(ElementColorRgba(c));
        s.startColor = ParticleSystem::StartColor::Pick(std::move(colors));
        s.gravityModifier = 0.35f;
        s.shape = ParticleSystem::Shape::Sphere;
        s.radius = 0.2f;
        s.alphaOverLifetime = {{{0.0f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}}};
        s.maxParticles = 100;
        p->setSettings(std::move(s));
        p->setPlayOnAwake(true);
    }
    root->AddComponent<Firework>();
    root->SetActive(false);
}

}  // namespace ym
