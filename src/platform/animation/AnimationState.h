#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace ym {

// How a state's values combine with the others': blended by weight, or added on top as the change
// from the clip's first frame.
enum class AnimationBlendMode { Blend, Additive };

// The playback of one clip in an Animation (or Animator): its time, speed, weight, blend mode, enabled
// flag and wrap mode.
//
// Two ways to drive a state:
//  - Play (Animation::Play) starts it: frame step 8 then advances its time by the scaled frame time x
//    speed, wraps it, fires the events crossed, applies its values, and stops a Once state at its end.
//  - From outside: code that sets `enabled = true` (and typically weight 1 and normalizedTime) without
//    Play owns the time. Step 8 does not advance such a state, but applies it every frame at the time
//    it was given and fires the events crossed between two such frames. Real-time playback (screens on
//    unscaled time) is built this way: it sets normalizedTime every frame from its own clock. A
//    backward move counts as a wrap in Loop mode, as travel in PingPong mode, and as a restart at the
//    new time otherwise.
// Events fire for times in (previous, now]; the time a state starts at (Play, or the first frame after
// it was enabled) counts, so an event at 0 fires when a clip starts.
//
// time() keeps counting in Loop, PingPong and ClampForever (normalizedTime() goes past 1); the clip
// is sampled at the wrapped time.
class AnimationState {
public:
    AnimationState(std::string name, AnimationClipRef clip);

    const std::string& name() const { return m_Name; }
    const AnimationClipRef& clip() const { return m_Clip; }
    float length() const { return m_Clip ? m_Clip->length() : 0.0f; }

    float time() const { return m_Time; }
    // On a state started by Play this is a jump: events between the old and new time do not fire.
    void setTime(float time);
    float normalizedTime() const;
    void setNormalizedTime(float normalizedTime);

    float speed() const { return m_Speed; }
    void setSpeed(float speed) { m_Speed = speed; }
    float weight() const { return m_Weight; }
    void setWeight(float weight) { m_Weight = weight < 0.0f ? 0.0f : weight; }
    AnimationBlendMode blendMode() const { return m_BlendMode; }
    void setBlendMode(AnimationBlendMode mode) { m_BlendMode = mode; }
    // Enabled states are applied every frame. Disabling one also ends a Play.
    bool enabled() const { return m_Enabled; }
    void setEnabled(bool enabled);
    WrapMode wrapMode() const { return m_WrapMode; }
    void setWrapMode(WrapMode mode) { m_WrapMode = mode; }

    // Whether step 8 advances it (started by Play and not stopped since).
    bool isAdvancing() const { return m_Advancing; }

private:
    friend class AnimationPlayer;
    friend class Animator;

    void Restart();  // Play
    void Halt();     // Stop: disabled, not advancing, time 0
    void Touch() { ++m_Serial; }

    std::string m_Name;
    AnimationClipRef m_Clip;
    float m_Time = 0.0f;
    float m_Speed = 1.0f;
    float m_Weight = 1.0f;
    AnimationBlendMode m_BlendMode = AnimationBlendMode::Blend;
    WrapMode m_WrapMode = WrapMode::Default;
    bool m_Enabled = false;
    bool m_Advancing = false;

    // Event bookkeeping: the time events were last fired up to, and whether the next window also
    // takes in its start.
    float m_EventTime = 0.0f;
    bool m_EventFresh = true;
    // Bumped by every change from outside, so that an event handler that restarts or stops the state
    // ends the firing of that state's remaining events.
    uint32_t m_Serial = 0;

    // Filled by the player in each frame step.
    float m_SampleTime = 0.0f;  // clip-local time to apply
    float m_WindowFrom = 0.0f;  // event window in state time
    float m_WindowTo = 0.0f;
    bool m_WindowInclusive = false;
    bool m_HasWindow = false;
    bool m_ApplyThisFrame = false;
    bool m_Finished = false;    // a Once state reached its end this frame
    bool m_CycleEnded = false;  // the clip's end was reached or crossed this frame
    uint32_t m_FinishSerial = 0;

    // Slot of each clip track in the player's binding table; -1 when the target was not found.
    std::vector<int> m_TrackSlots;
    bool m_Bound = false;
};

}  // namespace ym
