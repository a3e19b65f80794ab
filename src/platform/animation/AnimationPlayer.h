#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationState.h"
#include "platform/core/Ref.h"

namespace ym {

class Component;
class SceneObject;

// The playback shared by Animation and Animator: a list of states on one object, their binding to
// the targets of the clips' tracks, and the frame step (advance, apply, fire events, finish).
//
// Targets are resolved once (by path and component type) into a table of slots, one per target
// property, and kept as Refs; they are resolved again only when the states change, when a target is
// gone, or when a state with a missing target is played. Each frame every enabled state adds its
// values into the slots (weights blend; additive states add the change from their first frame), then
// each slot written to is set on its target: the per-frame path allocates nothing and looks up no names.
class AnimationPlayer {
public:
    // `owner` is the component that holds the player; its object is the animated object.
    explicit AnimationPlayer(Component& owner) : m_Owner(owner) {}
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // Adds a state, or gives an existing state of that name the new clip.
    AnimationState* Add(const std::string& name, AnimationClipRef clip);
    bool Remove(const std::string& name);
    void Clear();
    AnimationState* Find(const std::string& name) const;
    std::size_t size() const { return m_States.size(); }
    AnimationState& at(std::size_t i) const { return *m_States[i]; }

    // Stops every other state and starts this one from time 0.
    void Play(AnimationState& state);
    // Disabled, time 0; the targets keep their current values.
    void Stop(AnimationState& state);
    void StopAll();
    bool AnyEnabled() const;

    // Frame step 8: Advance, Apply, FireEvents, Finish. Returns what Advance does.
    bool Step(float dt, bool holdAmbient = false);
    // Moves the time of every state started by Play and works out what to apply and which events to
    // fire. With `holdAmbient` the states of ambient clips keep their time (and fire nothing new).
    // True when a state of a clip that is not ambient moved on to another pose.
    bool Advance(float dt, bool holdAmbient = false);
    // Sets the values of every state marked by Advance (or PrepareSample) on their targets.
    void Apply();
    // Fires the events crossed in this frame's Advance, state by state, each state's in time order.
    void FireEvents();
    // Stops the Once states that reached their end in this frame's Advance.
    void Finish();
    // Marks every enabled state for applying at its current time (no events).
    void PrepareSample();
    // Applies every enabled state at its current time, now. Fires no events.
    void Sample() {
        PrepareSample();
        Apply();
    }
    // Resolves every track target again before the next apply.
    void Rebind() { m_NeedsRebind = true; }

private:
    struct Slot {
        Ref<SceneObject> object;
        Ref<Component> component;  // the UI or renderer component the property lives on
        AnimationProperty property = AnimationProperty::LocalPosition;
        std::string materialProperty;
        int width = 3;
        // This frame's sums.
        bool touched = false;
        uint8_t blendMask = 0;
        uint8_t additiveMask = 0;
        Vec4 sum{0.0f};
        Vec4 weight{0.0f};
        Vec4 additive{0.0f};
        // What was written last, so that partial weights and additive states work from the value the
        // target had before the animation rather than from their own previous result.
        uint8_t lastMask = 0;
        Vec4 lastWritten{0.0f};
        Vec4 lastBase{0.0f};
        // Euler angles last written with the rotation they gave, so that an unchanged rotation reads
        // back exactly as written rather than as a decomposition of the quaternion.
        bool hasRotation = false;
        Vec3 lastEuler{0.0f};
        Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void BindAll();
    int SlotFor(SceneObject& root, const AnimationTrack& track);
    void Accumulate(AnimationState& state);
    bool Write(Slot& slot);
    Vec4 Read(Slot& slot, SceneObject& object, Component* component) const;
    void Set(Slot& slot, SceneObject& object, Component* component, const Vec4& value);

    Component& m_Owner;
    std::vector<std::unique_ptr<AnimationState>> m_States;
    std::vector<Slot> m_Slots;
    bool m_NeedsRebind = true;
    // Bumped when states are added or removed, so that an event handler that does so ends the firing.
    uint32_t m_Version = 0;
};

}  // namespace ym
