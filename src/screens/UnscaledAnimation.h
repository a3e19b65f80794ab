#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class AnimationState;

// Plays one clip of the object's Animation at a time on real time, whatever the game's time scale,
// and reports its end. It drives the clip's state from outside (enabled, normalised time set every
// frame) instead of the engine's Play, which would advance on scaled time.
class UnscaledAnimation : public Component {
public:
    // Called with the name of the clip that ended.
    using OnAnimationEndDelegate = std::function<void(const std::string& clipName)>;

    // Starts `clip` from its beginning. The callback of a play still running is replaced and never
    // called. A clip the Animation does not hold ends (with its callback) in the next frame.
    void Play(const std::string& clip, OnAnimationEndDelegate onAnimationEnd = {});
    // Poses the object at the clip's first frame and stops everything, this player's play included
    // (whose callback is dropped).
    void PauseAtBeginning(const std::string& animationName);
    // Length in seconds of that clip; 0 when there is none.
    float GetLength(const std::string& animationName) const;
    // Sets the clip's speed so that it lasts `duration` seconds; nothing for a duration of 0 or less.
    void SetDuration(const std::string& animationName, float duration);

    bool isPlaying() const { return m_IsPlayingAnim; }
    const std::string& currentClipName() const { return m_CurClipName; }
    // The state of the current clip, or nullptr.
    AnimationState* currentState() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    // The object's Animation, looked up on first use.
    Animation* animation() const;
    void Finish();

    OnAnimationEndDelegate m_OnAnimationEnd;
    float m_AccumTime = 0.0f;  // clip time played so far, speed included
    bool m_IsPlayingAnim = false;
    bool m_IsEndAnim = false;  // the last frame is shown; the next frame ends the play
    std::string m_CurClipName;
    mutable Ref<Animation> m_Animation;
};

}  // namespace ym
