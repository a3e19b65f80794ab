// The animation clip file: read, then played on an object that has every kind of target a track can
// drive, at its own name and at every path the tracks name, until well past the clip's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/FuzzCheck.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFiles.h"

namespace fs = std::filesystem;
using ym::fuzz::FuzzCheck;
using ym::fuzz::FuzzEngine;
using ym::fuzz::FuzzFiles;

namespace {

void MakeTarget(ym::SceneObject& o) {
    o.AddComponent<ym::RectTransform>();
    o.AddComponent<ym::Image>();
    o.AddComponent<ym::CanvasGroup>();
    o.AddComponent<ym::Text>();
    o.AddComponent<ym::MeshRenderer>()->setSharedMaterial(
        std::make_shared<ym::Material>("Fuzz", ym::Vec4(1)));
}

// The object at `path` under `root` ("Panel/Icon"), made as needed.
void MakePath(ym::SceneObject& root, const std::string& path) {
    ym::SceneObject* at = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        ym::SceneObject* child = at->FindChild(name);
        if (!child) {
            child = ym::SceneObject::Create(name, at);
            MakeTarget(*child);
        }
        at = child;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = FuzzFiles::Write("Clip.json", data, size, false);
    ym::Engine& engine = FuzzEngine::Shared();
    std::string error;
    const auto clip = ym::AnimationClip::LoadFile(file, error);
    if (!clip) {
        FuzzCheck::OneLine(error, "the clip reader's error");
        FuzzCheck::LogIsOneLinePerEntry(engine);
        return 0;
    }
    const float length = clip->length();
    for (const ym::AnimationTrack& track : clip->tracks())
        for (const float t : {-1.0f, 0.0f, length * 0.5f, length, length * 2.0f + 1.0f}) track.Sample(t);

    ym::SceneObject* root = ym::SceneObject::Create("Clip");
    MakeTarget(*root);
    for (const ym::AnimationTrack& track : clip->tracks())
        if (!track.path.empty()) MakePath(*root, track.path);
    auto* animation = root->AddComponent<ym::Animation>();
    animation->setClip(clip, "Fuzz");
    animation->Play("Fuzz");
    // Some sixty frames cover the clip two and a half times over, at most a tenth of a second each.
    const float dt = std::clamp(length / 24.0f, 1.0f / 60.0f, 0.1f);
    for (int frame = 0; frame < 60; ++frame) engine.Step(dt);
    ym::Destroy(root);
    engine.Step(dt);
    FuzzCheck::LogIsOneLinePerEntry(engine);
    return 0;
}
