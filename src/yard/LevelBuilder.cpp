/*
 * Turns a checked level and its track layout into the scene: rails, sidings with railcars and
 * locomotives, elements, ground, camera, light, tutorial pointer, HUD and advice. Build runs the
 * whole sequence, and each helper makes one root object, hangs models, colliders, clips and sounds
 * on it and fills in the component's fields. Level and layout are parallel: siding i of one is
 * siding i of the other, and rails are referred to by their index in the layout. The order
 * matters, since later steps use what earlier ones made: switches need the barriers, the camera
 * needs the passengers, the tutorial needs the recorded sidings and the advice needs the HUD.
 */
#include "yard/LevelBuilder.h"

#include "advice/AdviceBuilder.h"
#include "art/SceneryModels.h"
#include "art/TrackModels.h"
#include "art/YardArt.h"
#include "art/YardClips.h"
#include "art/YardEffects.h"
#include "art/YardSounds.h"
#include "elements/Barrier.h"
#include "elements/Passenger.h"
#include "feedback/HapticManager.h"
#include "feedback/Tutorial.h"
#include "feedback/TutorialArrow.h"
#include "game/Game.h"
#include "hud/HudBuilder.h"
#include "levelfile/TrackValidator.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "railcar/RailcarRoof.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/RailJoint.h"
#include "track/Rails.h"
#include "yard/BoosterPieces.h"
#include "yard/ElementBuilder.h"
#include "yard/LevelInfo.h"
#include "yard/YardCamera.h"

namespace ym {

namespace {

// A passenger's reach (half its width with a raised arm) and its height with the badge, as built.
constexpr float kPassengerReach = 0.45f;
// Both sizes feed the camera's framing in Build and nothing else here, so a change to the
// passenger model has to be carried over by hand.
constexpr float kPassengerHeight = 2.3f;

// The position is relative to the parent. Callers that hold a world position from the layout leave
// it at zero and call setPosition on the result.
SceneObject* Child(const char* name, SceneObject* parent, const Vec3& localPosition = Vec3(0.0f)) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->setLocalPosition(localPosition);
    return o;
}

// The source is returned so that the caller can keep it, as the locomotive does for its moving
// sound; elsewhere it is simply left on the object.
AudioSource* AddSound(SceneObject* o, const char* sound, bool loop = false) {
    auto* source = o->AddComponent<AudioSource>();
    source->setClip(YardSounds::Get(sound));
    source->setLoop(loop);
    return source;
}

// Builds the object tree first and attaches Railcar afterwards, because the component's fields
// point at the wheels, seat, roof, question mark and chains. The position is in world space; the
// parts beneath the root are placed relative to it.
Railcar* BuildRailcar(const RailcarData& data, const std::string& name, const Vec3& position,
                      SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child(name.c_str(), parent);
    root->setPosition(position);
    // Child sets no layer, so the root, the body and the roof are each put on this one separately.
    root->setLayer(Layers::kIgnoreRaycast);

    SceneObject* body = Child("Body", root);
    body->setLayer(Layers::kIgnoreRaycast);
    MeshRenderer* renderer =
        LevelBuilder::AddModel(body, art.RailcarBody(), {art.Color(data.color), art.Trim()});
    // The wheels sit half a rail length ahead of and behind the centre, which makes the wheelbase
    // exactly one rail length.
    SceneObject* front = Child("FrontWheel", root, {0.0f, 0.0f, TrackLayout::kRailLength * 0.5f});
    SceneObject* back = Child("BackWheel", root, {0.0f, 0.0f, -TrackLayout::kRailLength * 0.5f});
    SceneObject* seat = Child("PassengerPoint", root, {0.0f, 0.7f, 0.0f});
    // What shows on the roof stays square to the screen, whichever way the railcar stands.
    SceneObject* roof = Child("Roof", root);
    roof->setLayer(Layers::kIgnoreRaycast);
    roof->AddComponent<RailcarRoof>();
    // The question mark stands over the roof, leaning back towards the camera, and bobs.
    SceneObject* question = Child("QuestionMark", roof, {0.0f, YardClips::kQuestionMarkHeight, 0.0f});
    question->setLocalEulerAngles({YardClips::kQuestionMarkLean, 0.0f, 0.0f});
    LevelBuilder::AddModel(question, art.QuestionMark(), {art.White()})->setCastShadows(false);
    YardClips::AddQuestionMarkClip(*question->AddComponent<Animation>());
    // Starts switched off for hidden railcars too; this function passes the hidden state on
    // through m_ColorState alone.
    question->SetActive(false);
    SceneObject* chains = Child("Chains", root);
    LevelBuilder::AddModel(chains, art.Chains(), {art.Steel()});
    chains->SetActive(false);

    // The fields are filled in after AddComponent has returned, so nothing Railcar does while
    // being attached can rely on them.
    auto* railcar = root->AddComponent<Railcar>();
    railcar->m_FrontWheel = front;
    railcar->m_BackWheel = back;
    railcar->m_RailcarColor = data.color;
    railcar->m_PassengerPoint = seat;
    railcar->m_QuestionMark = question;
    railcar->m_BlackMaterial = art.Black();
    railcar->m_MeshRenderer = renderer;
    // A hidden railcar still gets its real colour on the body, in m_RailcarColor and in its
    // symbol. Only this state differs.
    railcar->m_ColorState = data.hidden ? Railcar::ColorState::Hidden : Railcar::ColorState::Shown;
    railcar->m_Chains = chains;
    railcar->m_CarryPoint = roof;
    // A lock, key or bomb needs room on the roof, so the symbol moves back along z by
    // kRoofHalfway; on a railcar that carries nothing it stays at z 0, in the middle.
    const bool carries = data.lock || data.key || data.bomb;
    ElementBuilder::AddSymbol(roof, data.color,
                              {0.0f, YardArt::kRoofTop + 0.006f, carries ? -YardArt::kRoofHalfway : 0.0f},
                              1.3f, railcar);

    auto* box = root->AddComponent<BoxCollider>();
    // Slimmer than the body: it works the buttons and switches the railcar really rolls over.
    box->setCenter({0.0f, 0.55f, 0.0f});
    // Around the centre at 0.55 this spans heights 0.05 to 1.05, and 0.65 each way along the
    // railcar.
    box->setSize({0.7f, 1.0f, 1.3f});
    box->setIsTrigger(true);
    box->setEnabled(false);  // on only while the railcar moves
    YardClips::AddRailcarClips(*root->AddComponent<Animation>());
    AddSound(root, YardSounds::kBump);
    return railcar;
}

// What the camera must show of a yard besides its rails (which it finds itself): the locomotives at
// the heads of the sidings.
std::vector<Vec3> FramedPoints(const TrackLayout& layout) {
    // A siding without a locomotive adds nothing. The offsets follow the world axes, which fits
    // because BuildLocomotive never turns its root. A locomotive at (2, 0, 5) gives the corners
    // (1.3, 0, 3.6) and (2.7, 1.6, 6.5).
    std::vector<Vec3> points;
    for (const TrackLayout::Siding& siding : layout.sidings)
        if (siding.hasLocomotive)
            YardCamera::AddBox(points, siding.locomotive - Vec3(0.7f, 0.0f, 1.4f),
                               siding.locomotive + Vec3(0.7f, 1.6f, 1.5f));
    return points;
}

// The caller stores the result in the siding's branch. The locomotive hangs beside the branch
// under the same parent, not beneath it, so the two are placed independently.
Locomotive* BuildLocomotive(const TrackLayout::Siding& siding, SceneObject* parent) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child(("Locomotive " + siding.id).c_str(), parent);
    root->setPosition(siding.locomotive);
    SceneObject* body = Child("Body", root);
    LevelBuilder::AddModel(body, art.LocomotiveMesh(), {art.Painted()});
    auto* locomotive = root->AddComponent<Locomotive>();
    auto* box = root->AddComponent<BoxCollider>();
    box->setCenter({0.0f, 0.7f, -0.2f});
    // With the centre above, the box reaches from the ground to 1.4 and from 1.3 behind the root
    // to 0.9 in front of it.
    box->setSize({1.4f, 1.4f, 2.2f});
    box->setIsTrigger(true);
    YardClips::AddLocomotiveClips(*root->AddComponent<Animation>());
    locomotive->m_MovingSfx = AddSound(root, YardSounds::kLocomotive);
    locomotive->m_Confetti = YardEffects::ConfettiPrefab();
    // A wisp of steam from the chimney, left behind in a trail when the engine runs.
    SceneObject* smoke = Child("Smoke", root, {0.0f, 1.62f, 0.86f});
    smoke->setLayer(Layers::kIgnoreRaycast);
    YardEffects::AddChimneySmoke(*smoke);
    return locomotive;
}

// The head is given in world space and the root is placed first; moving the root afterwards would
// carry the head away from its spot.
RailBranch* BuildBranch(const TrackLayout::Siding& siding, SceneObject* parent) {
    SceneObject* root = Child(("Siding " + siding.id).c_str(), parent);
    root->setPosition(siding.branchPosition);
    auto* branch = root->AddComponent<RailBranch>();
    SceneObject* head = Child("Head", root);
    head->setPosition(siding.head);
    branch->m_Head = head;

    SceneObject* area = Child("Area", root);
    // Stretches the highlight in proportion to the siding's length: a box 4 long gives scale 1,
    // one 6 long gives 1.5.
    area->setLocalScale({1.0f, 1.0f, siding.boxSize.z / 4.0f});
    // Subtracting 0.5 keeps the bottom of the box at -0.5 whatever its height. A box 2 high gets
    // its centre at 0.5 and spans -0.5 to 1.5.
    LevelBuilder::AddBranchTargets(*branch, area, {0.0f, siding.boxSize.y * 0.5f - 0.5f, 0.0f},
                                   siding.boxSize);
    return branch;
}

}  // namespace

// Returns the renderer so that callers can go on to switch off shadows, mark it static or keep it
// in a field.
MeshRenderer* LevelBuilder::AddModel(SceneObject* o, MeshRef mesh, std::vector<MaterialRef> materials) {
    o->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->setSharedMaterials(std::move(materials));
    return renderer;
}

// Gives a branch its visible highlight and its trigger box. The box centre and size are in the
// space of the branch's own object, not of the area.
void LevelBuilder::AddBranchTargets(RailBranch& branch, SceneObject* area, const Vec3& boxCenter,
                                    const Vec3& boxSize) {
    MeshRenderer* highlight = AddModel(area, YardArt::Get().AreaQuad(), {YardArt::Get().Area()});
    highlight->setCastShadows(false);
    YardClips::AddAreaClips(*area->AddComponent<Animation>());
    branch.m_Area = highlight;

    // The collider and the sound go on the branch's object, because the area may be scaled, as
    // BuildBranch does, and the box size is already the full one.
    SceneObject& root = branch.sceneObject();
    auto* box = root.AddComponent<BoxCollider>();
    box->setCenter(boxCenter);
    box->setSize(boxSize);
    box->setIsTrigger(true);
    AddSound(&root, YardSounds::kSelect);
}

// Builds one piece of track with its joints and path points. The layout gives these in world
// space, so the root must have its final position and rotation before they are added.
Rail* LevelBuilder::BuildRail(const TrackLayout::Rail& layout, SceneObject* parent, bool spawnable) {
    YardArt& art = YardArt::Get();
    SceneObject* root = Child(layout.name.c_str(), parent);
    root->setPosition(layout.position);
    root->setRotation(layout.rotation);
    auto* rail = root->AddComponent<Rail>();

    SceneObject* model = Child("Model", root);
    LevelBuilder::AddModel(model, TrackModels::TrackMesh(layout), {art.Painted()});
    rail->m_RailModel = model;
    // Only siding rails get the marker, and it starts switched off. On other kinds m_Empty is not
    // set here.
    if (layout.kind == TrackLayout::Rail::Kind::Siding) {
        SceneObject* empty = Child("Empty", root);
        MeshRenderer* marker = LevelBuilder::AddModel(empty, art.EmptyMarker(), {art.Marker()});
        marker->setCastShadows(false);
        empty->SetActive(false);
        rail->m_Empty = empty;
    }
    // Joints are appended in layout order, and each one also points back to its rail.
    for (std::size_t i = 0; i < layout.joints.size(); ++i) {
        SceneObject* j = Child(("Joint " + std::to_string(i)).c_str(), root);
        j->setPosition(layout.joints[i].position);
        auto* joint = j->AddComponent<RailJoint>();
        joint->m_Rail = rail;
        rail->m_RailJoints.emplace_back(joint);
    }
    // The path points are not stored in Rail here; they exist as children, in path order. A path
    // from joint 0 to 2 with two points becomes the group "P_0_2" holding "Point 0" and "Point 1".
    for (const auto& path : layout.paths) {
        SceneObject* group =
            Child(("P_" + std::to_string(path.from) + "_" + std::to_string(path.to)).c_str(), root);
        for (std::size_t k = 0; k < path.points.size(); ++k) {
            SceneObject* point = Child(("Point " + std::to_string(k)).c_str(), group);
            point->setPosition(path.points[k]);
        }
    }
    if (spawnable) YardClips::AddRailClips(*root->AddComponent<Animation>());
    return rail;
}

// The layout must have been made from this same level, since the two are indexed together. The
// check comes before any object is created, so a refused level returns false and leaves nothing
// behind, with the source put in front of the message.
bool LevelBuilder::Build(const LevelData& level, const TrackLayout& layout, const std::string& source,
                         std::string& error) {
    if (!TrackValidator::Check(layout, error)) {
        error = source + ": " + error;
        return false;
    }
    YardArt& art = YardArt::Get();

    SceneObject* yard = SceneObject::Create("Yard");
    yard->AddComponent<Rails>();
    auto* info = yard->AddComponent<LevelInfo>();
    info->data = level;

    SceneObject* track = Child("Track", yard);
    // Kept in the order of layout.rails, so that a rail index from the layout also finds the built
    // rail; the passengers below depend on it.
    std::vector<Rail*> railObjects;
    for (const auto& rail : layout.rails) {
        railObjects.push_back(BuildRail(rail, track));
        // The level's own track, the ground and the setting stand still: the renderer merges them.
        railObjects.back()->railModel()->GetComponent<MeshRenderer>()->setStatic(true);
    }

    SceneObject* sidings = Child("Sidings", yard);
    SceneObject* cars = Child("Railcars", yard);
    SceneObject* elements = Child("Elements", yard);
    // The sidings and their railcars as the level put them, for the stuck watch.
    std::vector<Ref<RailBranch>> branches;
    // Runs parallel to branches: entry i holds the railcars of siding i, and a siding without
    // railcars still gets an empty entry to keep the two in step.
    std::vector<std::vector<Ref<Railcar>>> railcars;
    for (std::size_t i = 0; i < layout.sidings.size(); ++i) {
        const auto& siding = layout.sidings[i];
        const SidingData& data = level.sidings[i];
        RailBranch* branch = BuildBranch(siding, sidings);
        info->sidings.emplace_back(siding.id, branch);
        branches.emplace_back(branch);
        if (siding.hasLocomotive) branch->m_Locomotive = BuildLocomotive(siding, sidings);
        // The reference stays valid through the inner loop because the outer vector grows just
        // once per siding, here.
        std::vector<Ref<Railcar>>& placed = railcars.emplace_back();
        for (std::size_t k = 0; k < data.railcars.size(); ++k) {
            // Railcar k stands on the siding's rail k, so a siding needs at least as many rails as
            // railcars. With rails {4, 5, 6}, the second railcar (k = 1) stands on
            // layout.rails[5].
            const Vec3 at = layout.rails[static_cast<std::size_t>(siding.rails[k])].position;
            placed.emplace_back(
                BuildRailcar(data.railcars[k], "Railcar " + siding.id + std::to_string(k), at, cars));
            // The carried pieces hang under Elements rather than under the railcar; what links
            // them to it at this point is the shared position.
            ElementBuilder::BuildCarried(data.railcars[k], at, elements);
        }
    }

    // Barriers come before the switches, which are handed a pointer to the barrier of their
    // colour.
    std::vector<std::pair<ElementColor, Barrier*>> barriers;
    for (const BarrierData& b : level.barriers) {
        TrackLayout::Spot spot;
        if (!layout.FindSpot(b.at.text, spot)) continue;  // the parser has checked every place
        barriers.emplace_back(b.color, ElementBuilder::BuildBarrier(b, spot, elements));
    }
    // Returns the first barrier built in that colour, or null if there is none, and the null is
    // passed on to BuildSwitch.
    auto barrierOf = [&](ElementColor c) -> Barrier* {
        for (auto& [color, barrier] : barriers)
            if (color == c) return barrier;
        return nullptr;
    };
    // A place that names a siding gives an index of 0 or more and so counts as a siding end; any
    // other place on the track does not.
    for (const ButtonData& b : level.buttons) {
        TrackLayout::Spot spot;
        if (layout.FindSpot(b.at.text, spot))
            ElementBuilder::BuildButton(b, spot, level.FindSiding(b.at.text) >= 0, elements);
    }
    for (const SwitchData& s : level.switches) {
        TrackLayout::Spot spot;
        if (layout.FindSpot(s.at.text, spot))
            ElementBuilder::BuildSwitch(s, spot, level.FindSiding(s.at.text) >= 0, barrierOf(s.barrier),
                                        elements);
    }
    // The passenger's rail number counts within its siding, and the siding's list turns it into an
    // index for railObjects. With rails {4, 5, 6}, rail 2 means railObjects[6].
    for (const PassengerData& p : level.passengers) {
        const int siding = level.FindSiding(p.siding);
        const int railIndex =
            layout.sidings[static_cast<std::size_t>(siding)].rails[static_cast<std::size_t>(p.rail)];
        ElementBuilder::BuildPassengers(p, layout, siding, railObjects[static_cast<std::size_t>(railIndex)],
                                        elements);
    }
    if (level.firework) ElementBuilder::BuildFirework(layout, elements);

    // The ground, setting, camera and sun are created without a parent, so they are not part of
    // the Yard object.
    SceneObject* ground = SceneObject::Create("Ground");
    MeshRenderer* groundModel = LevelBuilder::AddModel(ground, art.GroundMesh(), {art.Ground()});
    groundModel->setCastShadows(false);
    groundModel->setStatic(true);
    SceneObject* setting = SceneObject::Create("Setting");
    setting->setLayer(Layers::kIgnoreRaycast);
    // The flat part is taken as a single mesh, so Setting must return at least one here. The trees
    // come as several tiles, each with its own object, and keep their shadows.
    MeshRenderer* flat =
        LevelBuilder::AddModel(setting, SceneryModels::Setting(layout, false).front(), {art.Painted()});
    flat->setCastShadows(false);
    flat->setStatic(true);
    for (const MeshRef& tile : SceneryModels::Setting(layout, true)) {
        SceneObject* trees = Child("Trees", setting);
        trees->setLayer(Layers::kIgnoreRaycast);
        LevelBuilder::AddModel(trees, tile, {art.Painted()})->setStatic(true);
    }

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->setTag(Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setClearFlags(Camera::ClearFlags::SolidColor);
    camera->setBackgroundColor({0.62f, 0.82f, 0.93f, 1.0f});
    camera->setFieldOfView(28.0f);
    auto* framing = cameraObject->AddComponent<YardCamera>();
    framing->m_BoundsMin = layout.boundsMin;
    framing->m_BoundsMax = layout.boundsMax;
    framing->m_Points = FramedPoints(layout);
    // Passengers at the yard's edges stand outside it, and must be seen as well.
    for (const Passenger* passenger : FindAll<Passenger>()) {
        // This works because the passengers have been built by now; run earlier, the search would
        // miss them. One at (3, 0, -2) adds a box from (2.55, 0, -2.45) to (3.45, 2.3, -1.55).
        const Vec3 at = passenger->sceneObject().position();
        YardCamera::AddBox(framing->m_Points, at - Vec3(kPassengerReach, 0.0f, kPassengerReach),
                           at + Vec3(kPassengerReach, kPassengerHeight, kPassengerReach));
    }
    // The HUD's reach is passed as a share of the canvas's reference height, not in pixels.
    framing->m_HudTop = HudBuilder::kTopReach / Canvas::kReferenceHeight;
    framing->m_HudBottom = HudBuilder::kBottomReach / Canvas::kReferenceHeight;

    // Late morning sun from the upper left, behind the camera: shadows fall away from the player.
    SceneObject* sun = SceneObject::Create("Sun");
    sun->setEulerAngles({52.0f, 28.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->setColor({1.0f, 0.96f, 0.9f, 1.0f});
    light->setShadowStrength(0.55f);
    light->setAmbient(0.4f);

    SceneObject::Create("Haptics")->AddComponent<HapticManager>();

    if (!level.tutorial.empty()) {
        SceneObject* pointer = SceneObject::Create("Tutorial Pointer");
        pointer->setLayer(Layers::kIgnoreRaycast);
        auto* tutorial = pointer->AddComponent<Tutorial>();
        // The arrow stands in front of the siding's open end and points up at it, leaning back as
        // far as the camera looks down, so that it faces the player.
        SceneObject* mount = Child("Mount", pointer);
        // The mount carries TutorialArrow while the arrow beneath it has its own clip, height and
        // tilt, so moving the mount leaves those local values alone.
        mount->AddComponent<TutorialArrow>()->m_Tutorial = tutorial;
        SceneObject* arrow = Child("Arrow", mount, {0.0f, YardClips::kPointerHeight, 0.0f});
        arrow->setLayer(Layers::kIgnoreRaycast);
        // The half turn about z flips the model's x and y, which turns its tip the other way up.
        arrow->setLocalRotation(math::Euler(YardCamera::kPitch, 0.0f, 180.0f));
        LevelBuilder::AddModel(arrow, YardArt::Get().Pointer(), {YardArt::Get().Painted()});
        YardClips::AddPointerClip(*arrow->AddComponent<Animation>());
        // Step i fills entry i of both lists, so they must grow together. The lookup relies on
        // info->sidings, filled in the siding loop above.
        for (const auto& step : level.tutorial) {
            tutorial->m_FromBranches.emplace_back(info->FindSiding(step.from));
            tutorial->m_ToBranches.emplace_back(info->FindSiding(step.to));
        }
    }

    auto* game = SceneObject::Create("Game")->AddComponent<Game>();
    Canvas* hud =
        HudBuilder::Build({level.gift, level.boosters, {BoosterPieces::Piece(1), BoosterPieces::Piece(-1)}});
    game->m_Canvas = hud;
    // The two lists are moved away here, so nothing after this call may use them.
    AdviceBuilder::Build(level, layout, *hud, std::move(branches), std::move(railcars));
    return true;
}

}  // namespace ym
