#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace ym::test {

// Writes "receiver<-other" for every trigger-enter and "receiver:tap" for every tap into a shared log.
class ContactLog : public Component {
public:
    void OnTriggerEnter(BoxCollider& other) override {
        log->push_back(sceneObject().name() + "<-" + other.sceneObject().name());
    }
    void OnTap() override { log->push_back(sceneObject().name() + ":tap"); }

    std::vector<std::string>* log = nullptr;
};

// Engine frames of exactly one physics step each, and boxes that log what they get.
class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStepFrame = 0.02f;

    void StepPhysics(int frames = 1) { StepFrames(frames, kStepFrame); }

    SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                     bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->setPosition(position);
        auto* c = o->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    SceneObject* Trigger(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
        return Box(name, position, size, true);
    }

    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace ym::test
