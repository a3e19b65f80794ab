#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace ym::test {

// Frames of 1/16 s keep every clip time exact in float.
inline constexpr float kDt = 0.0625f;

// A clip that moves localPosition.x from 0 to `length` over `length` seconds.
inline std::shared_ptr<AnimationClip> RampClip(WrapMode mode, float length = 1.0f,
                                               std::string name = "Ramp") {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->setWrapMode(mode);
    clip->AddTrack("", "localPosition.x", {{0.0f, 0.0f}, {length, length}});
    return clip;
}

// Receives clip events and writes down what it got, with the x position of its object at the time.
class EventLog : public Component {
public:
    struct Entry {
        std::string what;
        float x;
        int64_t frame;
    };

    void Mark(const std::string& what) { Add(what); }
    void OnUnlockEvent() { Add("unlock"); }
    void TakeInt(int v) { Add("int " + std::to_string(v)); }
    void TakeFloat(float v) { Add("float " + std::to_string(v)); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.what);
        return out;
    }

    std::vector<Entry> entries;

private:
    void Add(const std::string& what);
};

// Registers EventLog's operations under "Mark", "OnUnlockEvent", "TakeInt" and "TakeFloat".
void RegisterEventLog();

}  // namespace ym::test
