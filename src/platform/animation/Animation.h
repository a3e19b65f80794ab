#pragma once

#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Component.h"

namespace ym {

// Named clips played on this object, one AnimationState per clip. Frame step 8 advances the states
// started by Play on scaled time, applies every enabled state and fires the events crossed (see
// AnimationState for states driven from outside: real-time playback enables a state and sets its
// normalised time itself instead of calling Play). Track paths are relative to this object.
class Animation : public Component {
public:
    Animation() : m_Player(*this) {}

    // Adds a clip under a name (replacing the clip of a state of that name). A null clip is ignored
    // with a warning.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);
    std::shared_ptr<const AnimationClip> GetClip(const std::string& name) const;
    bool HasClip(const std::string& name) const { return m_Player.Find(name) != nullptr; }
    // Removes the clip and its state; removing the default clip clears it. The targets keep their values.
    void RemoveClip(const std::string& name);
    int clipCount() const { return static_cast<int>(m_Player.size()); }
    // The state of the named clip, or nullptr.
    AnimationState* GetState(const std::string& name) const { return m_Player.Find(name); }
    // The i-th state, in the order the clips were added.
    AnimationState* GetStateAt(int index) const;

    // The default clip: what Play() plays and what plays automatically.
    const std::shared_ptr<const AnimationClip>& clip() const { return m_DefaultClip; }
    const std::string& clipName() const { return m_DefaultName; }
    // Sets the default clip and adds it under `name` (the clip's own name when empty).
    void setClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");

    // When set (the default), the default clip plays when the component starts, unless a clip was
    // played before then.
    bool playAutomatically() const { return m_PlayAutomatically; }
    void setPlayAutomatically(bool play) { m_PlayAutomatically = play; }

    // Stops every other state and starts this one from time 0, even when it is playing already.
    // False (and nothing changes) when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Stops every state (or the named one): disabled, time 0; the object keeps its current pose.
    void Stop();
    void Stop(const std::string& name);
    // Whether the named state (or any state) is enabled.
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return m_Player.AnyEnabled(); }
    // Applies every enabled state's values at its current time, now (no events, no advance).
    void Sample() { m_Player.Sample(); }
    // Sets the named state's time (or every state's) back to 0.
    void Rewind(const std::string& name);
    void Rewind();
    // Resolves the track targets again (after the object's children were changed by hand).
    void Rebind() { m_Player.Rebind(); }

    void OnStart() override;

private:
    friend class AnimationSystem;

    AnimationPlayer m_Player;
    std::shared_ptr<const AnimationClip> m_DefaultClip;
    std::string m_DefaultName;
    bool m_PlayAutomatically = true;
};

}  // namespace ym
