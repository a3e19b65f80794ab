/*
 * Gives an object a set of named clips by wrapping a player that holds one state per name.
 * Lookups, playing and stopping go through the player by name, and unknown names do nothing or
 * return null or false. The default clip is kept here as a name and pointer beside the player's
 * states, so adding, removing and setting clips must keep both in step.
 */
#include "platform/animation/Animation.h"

#include "platform/services/Trace.h"

#include "platform/core/SceneObject.h"
#include "platform/services/Log.h"

namespace ym {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::Warning("Animation on \"" + sceneObject().name() + "\": no clip to add as \"" + name + "\"");
        return;
    }
    m_Player.Add(name, std::move(clip));
    // Re-adding under the default name must refresh the default pointer too. The second test keeps
    // a clip added under an empty name from becoming the default when none is set.
    if (name == m_DefaultName && m_DefaultClip) m_DefaultClip = m_Player.Find(name)->clip();
}

std::shared_ptr<const AnimationClip> Animation::GetClip(const std::string& name) const {
    AnimationState* state = m_Player.Find(name);
    return state ? state->clip() : nullptr;
}

void Animation::RemoveClip(const std::string& name) {
    if (!m_Player.Remove(name)) return;
    if (name == m_DefaultName) {
        m_DefaultClip.reset();
        m_DefaultName.clear();
    }
}

AnimationState* Animation::GetStateAt(int index) const {
    if (index < 0 || index >= clipCount()) return nullptr;
    return &m_Player.at(static_cast<std::size_t>(index));
}

void Animation::setClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    // Clearing the default leaves the clip's state in the player, where it can still be played by
    // name.
    if (!clip) {
        m_DefaultClip.reset();
        m_DefaultName.clear();
        return;
    }
    m_DefaultName = name.empty() ? clip->name() : name;
    // Copied before the next line moves the pointer away.
    m_DefaultClip = clip;
    m_Player.Add(m_DefaultName, std::move(clip));
}

bool Animation::Play() {
    return m_DefaultClip ? Play(m_DefaultName) : false;
}

bool Animation::Play(const std::string& name) {
    AnimationState* state = m_Player.Find(name);
    if (!state) return false;
    m_Player.Play(*state);
    // Recorded after the lookup has succeeded, so the trace holds no failed requests.
    if (Trace::enabled()) Trace::Record("clip", sceneObject().name(), name);
    return true;
}

void Animation::Stop() {
    m_Player.StopAll();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* state = m_Player.Find(name)) m_Player.Stop(*state);
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* state = m_Player.Find(name);
    return state && state->enabled();
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* state = m_Player.Find(name)) state->setTime(0.0f);
}

void Animation::Rewind() {
    for (std::size_t i = 0; i < m_Player.size(); ++i) m_Player.at(i).setTime(0.0f);
}

void Animation::OnStart() {
    // A clip played before the start (by whoever built the object) wins over the default clip.
    if (m_PlayAutomatically && !m_Player.AnyEnabled()) Play();
}

}  // namespace ym
