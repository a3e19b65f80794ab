#include "yard/ElementBuilder.h"

#include <string>

#include "art/ElementClips.h"
#include "art/YardArt.h"
#include "art/YardEffects.h"
#include "art/YardSounds.h"
#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/ColorSymbol.h"
#include "elements/Firework.h"
#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "elements/Switch.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "track/Rail.h"
#include "yard/LevelBuilder.h"
#include "yard/YardCamera.h"

namespace ym {

namespace {

SceneObject* Child(const std::string& name, SceneObject* parent, const Vec3& local = Vec3(0.0f)) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->setLocalPosition(local);
    return o;
}

MeshRenderer* Model(SceneObject* o, MeshRef mesh, MaterialRef material) {
    return LevelBuilder::AddModel(o, std::move(mesh), {std::move(material)});
}

// The bomb's count plate, as a scale of the round badge.
constexpr float kCountPlate = 1.7f;

std::string ColorName(ElementColor c) {
    return std::string(ElementColorName(c));
}

BoxCollider* Trigger(SceneObject* o, const Vec3& centre, const Vec3& size) {
    auto* box = o->AddComponent<BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
    box->setIsTrigger(true);
    return box;
}

// A placement on the track for buttons and switches: at a siding's end, just outside it on the way
// in and out; on the lead, at the meeting point itself.
Vec3 TriggerPlace(const TrackLayout::Spot& spot, bool sidingEnd) {
    // The offset is along world z whatever way the track runs there: a siding end at z 5.0 puts
    // the trigger at z 4.1, and with TriggerSize's depth of 0.8 it covers z 3.7 to 4.5 on a track
    // running along z.
    return sidingEnd ? spot.position + Vec3(0.0f, 0.0f, -0.9f) : spot.position;
}

// On the lead the trigger is a thin strip across the track, so that only a railcar that passes the
// meeting point touches it, not one turning off the lead just before it.
Vec3 TriggerSize(bool sidingEnd) {
    return sidingEnd ? Vec3(1.0f, 0.4f, 0.8f) : Vec3(0.5f, 0.4f, 0.2f);
}

// Turns an object so that its z axis follows the track, which leaves its x axis lying across it.
// The barrier's post, the switch's stand and the trigger sizes are all written for these axes.
Quat Across(const TrackLayout::Spot& spot) {
    return math::LookRotation(spot.along);
}

}  // namespace

void ElementBuilder::BuildPassengers(const PassengerData& data, const TrackLayout& layout, int siding,
                                     Rail* rail, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    const int sidings = static_cast<int>(layout.sidings.size());
    // Stand outside the yard where the siding is at an edge, else on its left.
    const float side = (siding == sidings - 1 && sidings > 1) ? 1.0f : -1.0f;
    const Vec3 railPosition = layout.SidingRailPosition(siding, data.rail);
    for (int k = 0; k < data.count; ++k) {
        const float along = (static_cast<float>(k) - (data.count - 1) * 0.5f) * 0.8f;
        SceneObject* root = Child(
            "Passenger " + ColorName(data.color) + " " + data.siding + std::to_string(data.rail), parent);
        root->setPosition(railPosition + Vec3(side * TrackLayout::kSidingSpacing * 0.5f, 0.0f, along));
        root->setRotation(math::LookRotation(Vec3(-side, 0.0f, 0.0f)));
        // Larger than life, like everything a player has to spot on a phone.
        root->setLocalScale(Vec3(1.5f));

        SceneObject* body = Child("Body", root);
        LevelBuilder::AddModel(body, art.PassengerBody(), {art.Color(data.color), art.Trim()});
        SceneObject* head = Child("Head", body, {0.0f, 0.9f, 0.0f});
        LevelBuilder::AddModel(head, art.PassengerHead(), {art.Skin(), art.Hair()});
        SceneObject* arm = Child("Arm", body, {0.235f, 0.71f, 0.0f});
        Model(arm, art.PassengerArm(), art.Color(data.color));

        SceneObject* coin = Child("Coin", root, {0.0f, 1.3f, 0.0f});
        Model(coin, art.CoinMesh(), art.Gold());
        coin->AddComponent<Money>();
        ElementClips::AddCoinSpin(*coin->AddComponent<Animation>());
        auto* glitter = coin->AddComponent<ParticleSystem>();
        YardEffects::Glitter(*glitter);
        glitter->setPlayOnAwake(true);
        coin->SetActive(false);

        // The colour's symbol on a round plate over the head, facing the camera; a dark margin round
        // the symbol shows its outline, so that a circle is told from the shapes near it.
        SceneObject* badge = Child("Badge", body, {0.0f, 1.56f, 0.0f});
        badge->setRotation(math::Euler(YardCamera::kPitch - 90.0f, 0.0f, 0.0f));
        badge->setLocalScale(Vec3(1.6f));
        Model(badge, art.Badge(), art.Trim())->setCastShadows(false);
        AddSymbol(badge, data.color, {0.0f, 0.004f, 0.0f}, 0.6f);
        auto* passenger = root->AddComponent<Passenger>();
        passenger->m_Color = data.color;
        passenger->m_Rail = rail;
        passenger->m_Money = coin;
        // Anger: a puff of red steam or of dark smoke over the head, one at random.
        for (int e = 0; e < 2; ++e) {
            SceneObject* fx = Child("Angry " + std::to_string(e), root, {0.0f, 1.35f, 0.0f});
            auto* puff = fx->AddComponent<ParticleSystem>();
            if (e == 0) {
                YardEffects::Steam(*puff, {1.0f, 0.28f, 0.2f, 0.95f}, {1.0f, 0.55f, 0.3f, 0.9f});
            } else {
                YardEffects::Steam(*puff, {0.3f, 0.3f, 0.34f, 0.9f}, {0.5f, 0.5f, 0.55f, 0.8f});
            }
            passenger->m_AngryEffect.emplace_back(puff);
        }
        root->AddComponent<Animator>()->setController(ElementClips::Passenger());
    }
}

Barrier* ElementBuilder::BuildBarrier(const BarrierData& data, const TrackLayout::Spot& spot,
                                      SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Barrier " + ColorName(data.color), parent);
    root->setPosition(spot.position);
    root->setRotation(Across(spot));
    SceneObject* post = Child("Post", root, {-ElementClips::kBarrierReach, 0.0f, 0.0f});
    Model(post, art.BarrierPost(), art.Painted());
    SceneObject* arm = Child("Arm", root, {-ElementClips::kBarrierReach, ElementClips::kBarrierPivot, 0.0f});
    LevelBuilder::AddModel(arm, art.BarrierArm(), {art.Color(data.color), art.White(), art.Trim()});

    AddSymbol(arm, data.color, {1.0f, 0.125f, 0.0f}, 1.05f);
    auto* barrier = root->AddComponent<Barrier>();
    barrier->m_BarrierColor = data.color;
    barrier->m_CrossPoint = root;
    auto* animation = root->AddComponent<Animation>();
    ElementClips::AddBarrierClips(*animation);
    barrier->m_Animation = animation;
    Trigger(root, {0.0f, 0.5f, 0.0f}, {1.6f, 1.0f, 0.3f});
    return barrier;
}

// A button holds no pointer to a barrier, just its colour in m_BarrierColor. A switch differs: it
// gets the Barrier itself.
void ElementBuilder::BuildButton(const ButtonData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                                 SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Button " + ColorName(data.color), parent);
    root->setPosition(TriggerPlace(spot, sidingEnd));
    root->setRotation(Across(spot));
    // Wider than the model, flat as it is: a button must be seen between the rails on a phone
    // (the press clip scales the root, so the parts carry this scale).
    const Vec3 wide(1.4f, 1.0f, 1.4f);
    SceneObject* base = Child("Base", root);
    base->setLocalScale(wide);
    Model(base, art.ButtonBase(), art.Painted())->setCastShadows(false);
    SceneObject* plate = Child("Plate", root, {0.0f, ElementClips::kButtonUp, 0.0f});
    plate->setLocalScale(wide);
    Model(plate, art.ButtonPlate(), art.Color(data.color))->setCastShadows(false);
    // The symbol takes on the plate's stretch as well: 0.78 times 1.4 gives a scale of about 1.09
    // across, while its lift of 0.034 stays as written because the plate's y scale is 1.
    AddSymbol(plate, data.color, {0.0f, 0.034f, 0.0f}, 0.78f);
    auto* button = root->AddComponent<ButtonBarrier>();
    button->m_BarrierColor = data.color;
    Trigger(root, {0.0f, 0.2f, 0.0f}, TriggerSize(sidingEnd));
    ElementClips::AddButtonClip(*root->AddComponent<Animation>());
    // The click is not started here; the press clip cues it through the PlaySound event that
    // GameSetup registers.
    root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kClick));
}

void ElementBuilder::BuildSwitch(const SwitchData& data, const TrackLayout::Spot& spot, bool sidingEnd,
                                 Barrier* barrier, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child("Switch " + ColorName(data.barrier), parent);
    root->setPosition(TriggerPlace(spot, sidingEnd));
    root->setRotation(Across(spot));
    Model(Child("Stand", root, {1.1f, 0.0f, 0.0f}), art.SwitchStand(), art.Painted());
    SceneObject* lever = Child("Lever", root, {1.1f, 0.34f, 0.0f});
    LevelBuilder::AddModel(lever, art.SwitchLever(), {art.Color(data.barrier), art.Steel()});
    auto* sw = root->AddComponent<Switch>();
    sw->m_Barrier = barrier;
    sw->m_Switch = lever;
    sw->m_State = data.on ? Switch::State::ON : Switch::State::OFF;
    lever->setLocalEulerAngles(data.on ? Vec3(0.0f) : Vec3(29.5f, 0.0f, 0.0f));
    Trigger(root, {0.0f, 0.2f, 0.0f}, TriggerSize(sidingEnd));
}

void ElementBuilder::BuildCarried(const RailcarData& data, const Vec3& position, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    // On the far half of the roof, beside the railcar's symbol on the near half; side by side when
    // the railcar carries two things.
    const bool two = (data.lock || data.key) && data.bomb;
    const float left = two ? -0.32f : 0.0f;
    constexpr float back = YardArt::kRoofHalfway;
    if (data.lock) {
        SceneObject* root = Child("Lock " + ColorName(*data.lock), parent);
        root->setPosition(position);
        SceneObject* body = Child("Body", root, {left, ElementClips::kLockHeight, back});
        Model(body, art.LockBody(), art.Color(*data.lock));
        SceneObject* shackle = Child("Shackle", root, {left, ElementClips::kShackleHeight, back});
        Model(shackle, art.LockShackle(), art.Steel());
        constexpr float k = YardArt::kCarriedScale;
        SceneObject* image = Child("KeyImage", body, Vec3(0.0f, -0.02f, -0.132f) * k);
        MeshRenderer* keyImage = Model(image, art.Keyhole(), art.Trim());
        keyImage->setCastShadows(false);
        AddSymbol(body, *data.lock, Vec3(0.0f, 0.221f, 0.0f) * k, 0.52f * k);
        auto* lock = root->AddComponent<RailcarLock>();
        lock->m_Color = *data.lock;
        lock->m_KeyRenderer = keyImage;
        root->AddComponent<Animator>()->setController(ElementClips::Lock());
        root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kUnlock));
    }
    if (data.key) {
        SceneObject* root = Child("Key " + ColorName(*data.key), parent);
        root->setPosition(position);
        SceneObject* model = Child("Model", root, {left, ElementClips::kKeyHeight, back});
        // Leaning back towards the camera, so that its shape reads from above; on its tag it needs
        // less size to stand out than the other things railcars carry, and leaves the railcar
        // behind it in view.
        model->setLocalEulerAngles({45.0f, 0.0f, 0.0f});
        model->setLocalScale(Vec3(0.8f));
        MeshRenderer* renderer =
            LevelBuilder::AddModel(model, art.KeyMesh(), {art.Color(*data.key), art.White()});
        // The symbol on the bow's face, which looks along -z.
        constexpr float k = YardArt::kCarriedScale;
        SceneObject* bow = Child("Bow", model, Vec3(0.0f, YardArt::kKeyBowHeight, -0.025f) * k);
        bow->setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        AddSymbol(bow, *data.key, Vec3(0.0f), YardArt::kKeyBowRadius * k / 0.32f);
        ElementClips::AddKeyHover(*model->AddComponent<Animation>());
        auto* key = root->AddComponent<RailcarKey>();
        key->m_Color = *data.key;
        key->m_MeshRenderer = renderer;
    }
    if (data.bomb) {
        SceneObject* root = Child("Bomb", parent);
        root->setPosition(position);
        const float x = two ? 0.34f : 0.0f;
        constexpr float k = YardArt::kCarriedScale;
        const float centre = YardArt::kRoofTop + 0.3f * k;
        SceneObject* body = Child("Body", root, {x, centre, back});
        Model(body, art.BombBody(), art.Painted());
        SceneObject* fire = Child("Fire", root, Vec3(x, centre, back) + Vec3(0.07f, 0.49f, 0.0f) * k);
        Model(fire, art.BombSpark(), art.Glow())->setCastShadows(false);
        ElementClips::AddFuseClip(*fire->AddComponent<Animation>());
        auto* sparks = fire->AddComponent<ParticleSystem>();
        YardEffects::Sparks(*sparks);
        sparks->setPlayOnAwake(true);
        // The clock peeks out beside the bomb; the count is on a plate in front of it, facing the
        // player, large enough to read at a glance.
        const float side = x > 0.0f ? 1.0f : -1.0f;
        SceneObject* clock =
            Child("Clock", root, Vec3(x, centre, back) + Vec3(side * 0.26f, 0.14f, -0.12f) * k);
        clock->setLocalEulerAngles({24.0f, side * -30.0f, 0.0f});
        clock->setLocalScale(Vec3(0.8f));
        Model(clock, art.BombClock(), art.Painted());
        SceneObject* hand = Child("Hand", clock, Vec3(0.0f, 0.0f, -0.045f) * k);
        Model(hand, art.ClockHand(), art.Painted())->setCastShadows(false);
        ElementClips::AddClockHandClip(*hand->AddComponent<Animation>());
        // On the bomb's face towards the camera: the plate shows inside the bomb's outline.
        const Quat facing = math::Euler(YardCamera::kPitch - 90.0f, 0.0f, 0.0f);
        SceneObject* count =
            Child("Count", root, Vec3(x, centre, back) + facing * Vec3(0.0f, 0.31f * k, 0.0f));
        count->setLocalRotation(facing);
        SceneObject* rim = Child("Rim", count, {0.0f, -0.01f, 0.0f});
        rim->setLocalScale({kCountPlate * 1.14f, 1.0f, kCountPlate * 1.14f});
        Model(rim, art.Badge(), art.Trim())->setCastShadows(false);
        SceneObject* plate = Child("Plate", count);
        plate->setLocalScale({kCountPlate, 1.0f, kCountPlate});
        Model(plate, art.Badge(), art.White())->setCastShadows(false);
        auto* beat = count->AddComponent<Animation>();
        ElementClips::AddBombCountClips(*beat, RailcarBomb::kCountClip, RailcarBomb::kLastTurnClip);
        SceneObject* label = Child("Turns", count, {0.0f, 0.06f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->setFontSize(0.58f);
        text->setBold(true);
        auto* warning = root->AddComponent<AudioSource>();
        warning->setClip(YardSounds::Get(YardSounds::kLastTurn));
        SceneObject* explosion = Child("Explosion", root, {0.0f, 0.9f, 0.0f});
        auto* blast = explosion->AddComponent<ParticleSystem>();
        YardEffects::Blast(*blast, YardEffects::BlastPart::Flash);
        blast->setPlayOnAwake(true);
        for (const auto part : {YardEffects::BlastPart::Fire, YardEffects::BlastPart::Smoke}) {
            const char* name = part == YardEffects::BlastPart::Fire ? "Fireball" : "Smoke";
            auto* system = Child(name, explosion)->AddComponent<ParticleSystem>();
            YardEffects::Blast(*system, part);
            system->setPlayOnAwake(true);
        }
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
        bomb->m_CountAnimation = beat;
        bomb->m_LastTurnSound = warning;
    }
}

void ElementBuilder::BuildFirework(const TrackLayout& layout, SceneObject* parent) {
    SceneObject* root = Child("Firework", parent);
    auto* sound = root->AddComponent<AudioSource>();
    sound->setClip(YardSounds::Get(YardSounds::kConfetti));
    sound->setPlayOnAwake(true);
    const Vec3 centre = (layout.boundsMin + layout.boundsMax) * 0.5f;
    const float width = layout.boundsMax.x - layout.boundsMin.x;
    // Five shells over the yard, bursting one after another into round sparks of one colour
    // fading to white, with a few falling embers: low enough to burst over the sidings, in view,
    // not up under the HUD.
    const ElementColor shells[] = {ElementColor::Red, ElementColor::Yellow, ElementColor::Blue,
                                   ElementColor::Pink, ElementColor::Green};
    for (int i = 0; i < 5; ++i) {
        const float across = (static_cast<float>(i) - 2.0f) / 2.0f;
        SceneObject* burst =
            Child("Burst " + std::to_string(i), root,
                  {centre.x + across * width * 0.34f, 4.5f + 0.6f * static_cast<float>((i * 3) % 4),
                   centre.z - 1.5f + static_cast<float>((i * 5) % 3) * 1.2f});
        auto* p = burst->AddComponent<ParticleSystem>();
        YardEffects::FireworkShell(*p, shells[i], 0.3f * static_cast<float>(i));
        p->setPlayOnAwake(true);
    }
    root->AddComponent<Firework>();
    root->SetActive(false);
}

void ElementBuilder::AddSymbol(SceneObject* parent, ElementColor color, const Vec3& local, float scale,
                               Railcar* railcar) {
    SceneObject* o = SceneObject::Create("Symbol", parent);
    o->setLocalPosition(local);
    o->setLocalScale(Vec3(scale));
    o->setLayer(parent->layer());
    MeshRenderer* renderer = Model(o, YardArt::Get().Symbol(color), YardArt::Get().SymbolInk());
    renderer->setCastShadows(false);
    auto* symbol = o->AddComponent<ColorSymbol>();
    symbol->m_Renderer = renderer;
    symbol->m_Railcar = railcar;
}

}  // namespace ym
