/*
 * Sets up a still picture in one pass: ground, train, camera, sun. The track, locomotive and
 * railcars are children of one train object and are placed in its local space, so a single turn
 * swings them together. The camera takes its aim point from that object's transform, so the train
 * has to be turned before the camera is placed.
 */
#include "IconScene.h"

#include <cmath>
#include <utility>
#include <vector>

#include "art/MeshBuilder.h"
#include "art/TrackModels.h"
#include "art/YardArt.h"
#include "common/ElementColor.h"
#include "levelfile/TrackLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "yard/ElementBuilder.h"
#include "yard/LevelBuilder.h"
#include "yard/YardCamera.h"

namespace ym {

namespace {

SceneObject* AddModel(const char* name, SceneObject* parent, MeshRef mesh,
                      std::vector<MaterialRef> materials) {
    SceneObject* o = SceneObject::Create(name, parent);
    LevelBuilder::AddModel(o, std::move(mesh), std::move(materials));
    return o;
}

}  // namespace

void IconScene::Build() {
    YardArt& art = YardArt::Get();
    AddModel("Ground", nullptr, art.GroundMesh(), {art.Ground()});

    // The train runs along its local z, turned across the picture.
    SceneObject* train = SceneObject::Create("Train");
    train->setEulerAngles({0.0f, 35.0f, 0.0f});
    constexpr float kStep = TrackLayout::kRailLength;
    MeshBuilder track("Icon track");
    // The ends lie 1.2 steps beyond the outer vehicles' origins: the locomotive stands at 1 step
    // (2.2 - 1) and the last railcar at -2 steps (-3.2 + 2).
    TrackModels::AddTrack(track, {{0.0f, 0.0f, -3.2f * kStep}, {0.0f, 0.0f, 2.2f * kStep}});
    AddModel("Track", train, track.Build(), {art.Painted()});
    AddModel("Locomotive", train, art.LocomotiveMesh(), {art.Painted()})
        ->setLocalPosition({0.0f, 0.0f, kStep});
    const ElementColor colors[] = {ElementColor::Red, ElementColor::Yellow, ElementColor::Blue};
    // Railcar origins fall at 0, -1 and -2 steps, behind the locomotive at +1. Another colour
    // needs a longer track and a new camera aim point.
    float z = 0.0f;
    for (ElementColor color : colors) {
        SceneObject* body = AddModel("Railcar", train, art.RailcarBody(), {art.Color(color), art.Trim()});
        body->setLocalPosition({0.0f, 0.0f, z});
        // The small lift keeps the symbol out of the roof's own plane, where the two would
        // flicker.
        ElementBuilder::AddSymbol(body, color, {0.0f, YardArt::kRoofTop + 0.006f, 0.0f}, 1.3f);
        z -= kStep;
    }

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->setTag(Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setClearFlags(Camera::ClearFlags::SolidColor);
    camera->setFieldOfView(30.0f);
    // Looking at the middle of the train from far enough that it fills two thirds of the picture.
    const Vec3 middle = train->TransformPoint({0.0f, 0.5f, -0.75f});
    constexpr float kDistance = 19.0f;
    const float pitch = glm::radians(YardCamera::kPitch);
    cameraObject->setEulerAngles({YardCamera::kPitch, 0.0f, 0.0f});
    // Steps back from the middle against the view direction (0, -sin, cos), which keeps that point
    // centred at any pitch. It holds only while the camera's yaw is 0.
    cameraObject->setPosition(middle + kDistance * Vec3(0.0f, std::sin(pitch), -std::cos(pitch)));

    // The yard's warm sun, a little brighter in the shade: an icon is seen small.
    SceneObject* sun = SceneObject::Create("Sun");
    sun->setEulerAngles({52.0f, 28.0f, 0.0f});
    sun->AddComponent<Light>()->setAmbient(0.45f);
}

}  // namespace ym
