/*
 * Plays a set of named animation states on the owner's object and blends them into its properties.
 * Step drives a frame: Advance moves the clocks and records the time window each state passed,
 * Apply samples the clips and writes the targets, FireEvents delivers the events inside those
 * windows, and Finish halts states that ran out. Tracks reach their targets through shared slots,
 * which BindAll rebuilds whenever m_NeedsRebind is set. Handlers may change the player while
 * events fire, so m_Version marks changes to the set of states and m_Serial marks a restart or
 * stop of a single one.
 */
#include "platform/animation/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

// A frame that spans more loops than this fires the events of the last ones only.
constexpr double kMaxCyclesPerFrame = 8.0;

WrapMode Effective(WrapMode mode) {
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

bool Loops(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

// The clip time shown at state time t.
float WrapTime(WrapMode mode, float t, float length) {
    // An empty clip has the single time 0, and returning here avoids dividing by zero below.
    if (length <= 0.0f) return 0.0f;
    if (mode == WrapMode::Loop) {
        // Using floor also wraps negative times: with length 1, t = -0.25 gives 0.75 and t = 2.5
        // gives 0.5. The line below catches rounding that lands on the length or just outside the
        // range.
        float r = t - std::floor(t / length) * length;
        return std::clamp(r >= length ? r - length : r, 0.0f, length);
    }
    if (mode == WrapMode::PingPong) {
        // Even passes run forward and odd ones backward. With length 1, t = 1.25 lies in pass 1 at
        // 0.25, so the clip shows 0.75.
        const double cycle = std::floor(static_cast<double>(t) / length);
        const float r = std::clamp(static_cast<float>(t - cycle * length), 0.0f, length);
        return std::fmod(std::abs(cycle), 2.0) == 0.0 ? r : length - r;
    }
    return std::clamp(t, 0.0f, length);
}

// Whether moving from `from` to `to` reaches the clip's end (every end, for looping modes).
bool ReachesEnd(WrapMode mode, float from, float to, float length) {
    // Backward movement does not count as reaching the end. Looping modes compare pass numbers, so
    // with length 1 a move from 0.9 to 2.1 counts, while one from 1.2 to 1.8 does not.
    if (to < from) return false;
    if (length <= 0.0f) return true;
    if (Loops(mode)) return std::floor(to / length) > std::floor(from / length);
    return from < length && to >= length;
}

// Transform values and the active flag live on the scene object itself. A new property falls into
// the default and is treated as needing a component, so it also needs a case in FindComponent or
// its tracks stay unbound.
bool NeedsComponent(AnimationProperty p) {
    switch (p) {
        case AnimationProperty::LocalPosition:
        case AnimationProperty::LocalRotation:
        case AnimationProperty::LocalScale:
        case AnimationProperty::Active:
            return false;
        default:
            return true;
    }
}

Component* FindComponent(SceneObject& target, AnimationProperty p) {
    switch (p) {
        case AnimationProperty::AnchoredPosition:
        case AnimationProperty::SizeDelta:
            return target.GetComponent<RectTransform>();
        case AnimationProperty::ImageColor:
        case AnimationProperty::ImageFillAmount:
            return target.GetComponent<Image>();
        case AnimationProperty::CanvasGroupAlpha:
            return target.GetComponent<CanvasGroup>();
        case AnimationProperty::TextColor:
            return target.GetComponent<Text>();
        case AnimationProperty::MaterialColor:
            return target.GetComponent<MeshRenderer>();
        default:
            return nullptr;
    }
}

// Calls fire(event) for every event of the clip at a state time inside the window from `from` to
// `to` (either direction; the start only when `inclusive`), in the order the state passes them.
// Looping modes repeat the events every cycle; PingPong meets them backwards on the way back and
// fires those at the turning points once. Stops when fire returns false.
template <class Fire>
void ForEachCrossedEvent(const AnimationClip& clip, WrapMode mode, float from, float to, bool inclusive,
                         Fire&& fire) {
    const std::vector<AnimationEvent>& events = clip.events();
    if (events.empty()) return;
    const bool forward = to >= from;
    auto inWindow = [&](float x) {
        // The start is normally left out because the previous frame's window ended there. With
        // windows 0.2 to 0.3 and 0.3 to 0.4, an event at 0.3 fires in the first one alone.
        if (x == from) return inclusive;
        return forward ? (x > from && x <= to) : (x < from && x >= to);
    };
    const int n = static_cast<int>(events.size());
    const float length = clip.length();

    if (length <= 0.0f || !Loops(mode)) {
        for (int k = 0; k < n; ++k) {
            // Events are sorted by time, so walking them from the back gives the order in which
            // backward playback meets them.
            const AnimationEvent& e = events[static_cast<std::size_t>(forward ? k : n - 1 - k)];
            if (inWindow(e.time) && !fire(e)) return;
        }
        return;
    }

    const bool pingPong = mode == WrapMode::PingPong;
    // The events of one cycle, in the order the state meets them.
    auto cycle = [&](double c) {
        // The absolute value keeps the odd and even test valid for negative pass numbers.
        const bool back = pingPong && std::fmod(std::abs(c), 2.0) != 0.0;
        const float start = static_cast<float>(c) * length;
        // A backward pass meets the events from the end; the travel direction reverses that again.
        const bool descending = back == forward;
        for (int k = 0; k < n; ++k) {
            const AnimationEvent& e = events[static_cast<std::size_t>(descending ? n - 1 - k : k)];
            // The turning points belong to the pass that arrives at them.
            if (pingPong && back && e.time >= length) continue;
            // Pass 0 is exempt because no earlier pass arrives at its start; without the exemption
            // an event at time 0 would not fire when the clip begins.
            if (pingPong && !back && c != 0.0 && e.time <= 0.0f) continue;
            // Converts the event to state time. With length 1, an event at 0.25 lies at 1.75 in
            // backward pass 1 and at 2.25 in forward pass 2.
            const float x = back ? start + (length - e.time) : start + e.time;
            if (inWindow(x) && !fire(e)) return false;
        }
        return true;
    };
    double first = std::floor(static_cast<double>(from) / length);
    const double last = std::floor(static_cast<double>(to) / length);
    if (forward) {
        // Keeps the pass holding the end of the window and up to eight before it. If the window
        // spans passes 3 to 20, the walk starts at 12.
        first = std::max(first, last - kMaxCyclesPerFrame);
        for (double c = first; c <= last; c += 1.0)
            if (!cycle(c)) return;
    } else {
        first = std::min(first, last + kMaxCyclesPerFrame);
        for (double c = first; c >= last; c -= 1.0)
            if (!cycle(c)) return;
    }
}

}  // namespace

// Reusing a name swaps the clip inside the existing state, so pointers to that state stay valid.
// The new clip's wrap mode replaces the state's own, and its tracks wait for the next BindAll.
AnimationState* AnimationPlayer::Add(const std::string& name, AnimationClipRef clip) {
    m_NeedsRebind = true;
    ++m_Version;
    if (AnimationState* existing = Find(name)) {
        existing->m_Clip = std::move(clip);
        if (existing->m_Clip) existing->m_WrapMode = existing->m_Clip->wrapMode();
        existing->m_Bound = false;
        return existing;
    }
    m_States.push_back(std::make_unique<AnimationState>(name, std::move(clip)));
    return m_States.back().get();
}

// Destroys the state, so pointers obtained from Add or Find for it become invalid. The version
// change tells a running FireEvents to stop using its references.
bool AnimationPlayer::Remove(const std::string& name) {
    auto it =
        std::find_if(m_States.begin(), m_States.end(), [&](const auto& s) { return s->name() == name; });
    if (it == m_States.end()) return false;
    m_States.erase(it);
    m_NeedsRebind = true;
    ++m_Version;
    return true;
}

void AnimationPlayer::Clear() {
    m_States.clear();
    m_Slots.clear();
    m_NeedsRebind = true;
    ++m_Version;
}

AnimationState* AnimationPlayer::Find(const std::string& name) const {
    for (const auto& s : m_States)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Plays one state exclusively: the others that are enabled or advancing are halted, then this one
// is restarted.
void AnimationPlayer::Play(AnimationState& state) {
    for (const auto& s : m_States)
        if (s.get() != &state && (s->m_Enabled || s->m_Advancing)) s->Halt();
    state.Restart();
    // A target that was missing may exist by now.
    if (!state.m_Bound ||
        std::find(state.m_TrackSlots.begin(), state.m_TrackSlots.end(), -1) != state.m_TrackSlots.end())
        m_NeedsRebind = true;
}

void AnimationPlayer::Stop(AnimationState& state) {
    state.Halt();
}

void AnimationPlayer::StopAll() {
    for (const auto& s : m_States) s->Halt();
}

bool AnimationPlayer::AnyEnabled() const {
    return std::any_of(m_States.begin(), m_States.end(), [](const auto& s) { return s->m_Enabled; });
}

// The order matters. Events fire after Apply, so handlers see this frame's pose, and states are
// halted last, so a clip's final pose and its end events still happen. Returns whether an
// advancing, non-ambient state changed its clip time.
bool AnimationPlayer::Step(float dt, bool holdAmbient) {
    const bool moved = Advance(dt, holdAmbient);
    Apply();
    FireEvents();
    Finish();
    return moved;
}

bool AnimationPlayer::Advance(float dt, bool holdAmbient) {
    bool moved = false;
    for (const auto& p : m_States) {
        AnimationState& s = *p;
        // Last frame's results are cleared for disabled states too, otherwise a stopped state
        // could still be applied or fire its old window.
        s.m_ApplyThisFrame = false;
        s.m_HasWindow = false;
        s.m_Finished = false;
        s.m_CycleEnded = false;
        if (!s.m_Enabled) continue;

        const float length = s.length();
        const WrapMode mode = Effective(s.m_WrapMode);
        bool inclusive = s.m_EventFresh;
        float from;
        float to;
        if (s.m_Advancing) {
            from = s.m_Time;
            const bool ambient = s.m_Clip && s.m_Clip->ambient();
            // A held ambient clip moves by zero. It still gets a window and a sample, so its pose
            // continues to be written and a fresh start can fire an event at the current time.
            to = from + (holdAmbient && ambient ? 0.0f : dt) * s.m_Speed;
            // Once stops exactly on its boundary: with length 1, moving from 0.9 by 0.3 gives 1.0
            // and not 1.2. At negative speed the boundary is 0. Other modes let the state time run
            // on and leave the folding to WrapTime.
            if (mode == WrapMode::Once) {
                if (s.m_Speed >= 0.0f && to >= length) {
                    to = length;
                    s.m_Finished = true;
                } else if (s.m_Speed < 0.0f && to <= 0.0f) {
                    to = 0.0f;
                    s.m_Finished = true;
                }
            }
            s.m_CycleEnded = ReachesEnd(mode, from, to, length);
            // A clamped clip past its end keeps its pose: only a new pose is a change.
            moved = moved || (!ambient && WrapTime(mode, from, length) != WrapTime(mode, to, length));
            s.m_Time = to;
            s.m_EventTime = to;
        } else {
            // Driven from outside: the window runs from where the events were last fired up to.
            to = s.m_Time;
            // After a fresh start there is no earlier position to continue from, so the window is
            // the current time alone, with its start included.
            from = inclusive ? to : s.m_EventTime;
            if (to < from) {
                if (mode == WrapMode::Loop && length > 0.0f) {
                    // A loop whose time went back is taken to have passed its end. With length 1,
                    // going from 0.9 to 0.1 moves the window's end to 1.1, so events on both sides
                    // of the seam fire.
                    to += length * std::ceil((from - to) / length);
                } else if (mode != WrapMode::PingPong) {
                    // For a clip that does not repeat, a step back is a jump: the events in
                    // between are skipped and only those exactly at the new time fire. PingPong
                    // keeps its backward window.
                    from = to;
                    inclusive = true;
                }
            }
            // Stores the real time, not the `to` shifted for a loop, so the next frame compares
            // like with like.
            s.m_EventTime = s.m_Time;
        }
        s.m_EventFresh = false;
        s.m_WindowFrom = from;
        s.m_WindowTo = to;
        s.m_WindowInclusive = inclusive;
        s.m_HasWindow = true;
        s.m_SampleTime = WrapTime(mode, s.m_Time, length);
        s.m_ApplyThisFrame = true;
        // Remembered so that Finish can tell whether a handler restarted or stopped the state
        // after this point.
        s.m_FinishSerial = s.m_Serial;
    }
    return moved;
}

// Readies the states for Apply at their current times, without moving the clocks or opening event
// windows.
void AnimationPlayer::PrepareSample() {
    for (const auto& p : m_States) {
        AnimationState& s = *p;
        s.m_ApplyThisFrame = s.m_Enabled;
        if (s.m_Enabled) s.m_SampleTime = WrapTime(Effective(s.m_WrapMode), s.m_Time, s.length());
    }
}

void AnimationPlayer::FireEvents() {
    const uint32_t version = m_Version;
    SceneObject& object = m_Owner.sceneObject();
    for (std::size_t i = 0; i < m_States.size(); ++i) {
        AnimationState& s = *m_States[i];
        if (!s.m_HasWindow) continue;
        // Cleared before any handler runs, so the same window cannot be delivered a second time.
        s.m_HasWindow = false;
        if (!s.m_Clip || s.m_Clip->events().empty()) continue;
        // Held here: a handler may remove the state, and with it the last other owner of the clip.
        const AnimationClipRef clip = s.m_Clip;
        const uint32_t serial = s.m_Serial;
        bool statesChanged = false;
        ForEachCrossedEvent(*clip, Effective(s.m_WrapMode), s.m_WindowFrom, s.m_WindowTo, s.m_WindowInclusive,
                            [&](const AnimationEvent& e) {
                                if (!AnimationEvents::Dispatch(object, e))
                                    clip->WarnNoReceiver(e, object.name());
                                // This test must come first: once the set of states has changed,
                                // `s` may refer to a destroyed state, and reading its serial would
                                // be invalid.
                                if (m_Version != version) {
                                    statesChanged = true;
                                    return false;
                                }
                                // A handler that restarted or stopped this state, or turned the
                                // player off, ends this state's events for the frame.
                                return s.m_Serial == serial && m_Owner.isActiveAndEnabled();
                            });
        // The list may have been reshaped under the loop, so the remaining states fire nothing
        // this frame. Advance clears their windows on the next one.
        if (statesChanged) return;
    }
}

void AnimationPlayer::Finish() {
    for (const auto& p : m_States) {
        AnimationState& s = *p;
        // The serial differs when an event handler restarted the state at its end, and that new
        // run must not be halted.
        if (s.m_Finished && s.m_Serial == s.m_FinishSerial) s.Halt();
        s.m_Finished = false;
    }
}

// Slot indices held by the states are valid until the next call, so slots and indices are rebuilt
// together. Clearing the slots also drops their remembered base values; the next write starts from
// what the target holds then.
void AnimationPlayer::BindAll() {
    m_Slots.clear();
    SceneObject& root = m_Owner.sceneObject();
    for (const auto& p : m_States) {
        AnimationState& s = *p;
        s.m_TrackSlots.clear();
        if (s.m_Clip) {
            for (const AnimationTrack& track : s.m_Clip->tracks())
                s.m_TrackSlots.push_back(SlotFor(root, track));
        }
        s.m_Bound = true;
    }
    m_NeedsRebind = false;
}

// Returns -1 when the target or its component is missing, and Accumulate skips that track. Tracks
// on the same object and property share a slot, even from different states or for different
// channels, which is what lets their values blend.
int AnimationPlayer::SlotFor(SceneObject& root, const AnimationTrack& track) {
    SceneObject* target = track.path.empty() ? &root : root.FindChild(track.path);
    if (!target) return -1;
    Component* component = nullptr;
    if (NeedsComponent(track.property)) {
        component = FindComponent(*target, track.property);
        if (!component) return -1;
    }
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        const Slot& slot = m_Slots[i];
        if (slot.property == track.property && slot.object.get() == target &&
            slot.materialProperty == track.materialProperty)
            return static_cast<int>(i);
    }
    Slot slot;
    slot.object = Ref<SceneObject>(target);
    slot.component = Ref<Component>(component);
    slot.property = track.property;
    slot.materialProperty = track.materialProperty;
    // The width covers the whole property, not just this track's channels: a "localPosition.y"
    // track still gets a slot three channels wide.
    slot.width = AnimationClip::ChannelCount(track.property);
    m_Slots.push_back(std::move(slot));
    return static_cast<int>(m_Slots.size()) - 1;
}

void AnimationPlayer::Apply() {
    // Must run before sampling, since the states' slot indices may be stale or missing.
    if (m_NeedsRebind) BindAll();
    for (Slot& slot : m_Slots) {
        // Only the sums of this frame are reset. The last written value, its base and its mask
        // carry over for Write.
        slot.touched = false;
        slot.blendMask = 0;
        slot.additiveMask = 0;
        slot.sum = Vec4(0.0f);
        slot.weight = Vec4(0.0f);
        slot.additive = Vec4(0.0f);
    }
    bool any = false;
    for (const auto& p : m_States) {
        if (!p->m_ApplyThisFrame || !p->m_Bound) continue;
        Accumulate(*p);
        any = true;
    }
    if (!any) return;
    for (Slot& slot : m_Slots)
        if (slot.touched && !Write(slot)) m_NeedsRebind = true;  // a target is gone
}

// Adds one state's weighted samples to the slots without touching the targets, so the order of the
// states does not decide which one wins.
void AnimationPlayer::Accumulate(AnimationState& state) {
    const float w = state.m_Weight;
    if (w <= 0.0f || !state.m_Clip) return;
    const std::vector<AnimationTrack>& tracks = state.m_Clip->tracks();
    const bool additive = state.m_BlendMode == AnimationBlendMode::Additive;
    const float t = state.m_SampleTime;
    for (std::size_t i = 0; i < tracks.size() && i < state.m_TrackSlots.size(); ++i) {
        const int index = state.m_TrackSlots[i];
        if (index < 0) continue;
        const AnimationTrack& track = tracks[i];
        Slot& slot = m_Slots[static_cast<std::size_t>(index)];
        const Vec4 v = track.Sample(t);
        // An on/off flag has no meaningful offset, so it joins the weighted blend even in an
        // additive state.
        const bool add = additive && track.property != AnimationProperty::Active;
        const Vec4 first = track.keys.front().value;
        for (int j = 0; j < track.channelCount; ++j) {
            // Samples count from the track's first channel. For "localPosition.y", v[0] goes to
            // channel 1 and sets mask bit 2.
            const int c = track.firstChannel + j;
            const auto bit = static_cast<uint8_t>(1u << c);
            if (add) {
                // An additive track contributes its distance from its first key. If it starts at 2
                // and now samples 4, a weight of 0.5 adds 1.
                slot.additive[c] += w * (v[j] - first[j]);
                slot.additiveMask |= bit;
            } else {
                slot.sum[c] += w * v[j];
                slot.weight[c] += w;
                slot.blendMask |= bit;
            }
        }
        slot.touched = true;
    }
}

// Combines the slot's sums into one value and stores it. Returns false when the object or the
// needed component is gone, which makes Apply request a rebind.
bool AnimationPlayer::Write(Slot& slot) {
    SceneObject* object = slot.object.get();
    if (!object) return false;
    Component* component = nullptr;
    if (NeedsComponent(slot.property)) {
        component = slot.component.get();
        if (!component) return false;
    }
    const auto animated = static_cast<uint8_t>(slot.blendMask | slot.additiveMask);
    // The current value is needed unless every channel is set outright by full-weight blending.
    bool needCurrent = false;
    for (int c = 0; c < slot.width; ++c) {
        const auto bit = static_cast<uint8_t>(1u << c);
        // A track on one channel also needs the read, because Set writes the whole property and
        // the other channels must keep their present values.
        if (!(slot.blendMask & bit) || slot.weight[c] < 1.0f || (slot.additiveMask & bit)) needCurrent = true;
    }
    const Vec4 current = needCurrent ? Read(slot, *object, component) : Vec4(0.0f);
    Vec4 value = current;
    for (int c = 0; c < slot.width; ++c) {
        const auto bit = static_cast<uint8_t>(1u << c);
        if (!(animated & bit)) continue;
        // Partial weights and additive states build on the value the target had before the
        // animation wrote it, not on their own result of the last frame.
        float base = current[c];
        // If the target still holds exactly what was last written, the older base is used. With
        // base 2 and an offset of 1, the first frame writes 3 and the next writes 3 again instead
        // of 4. If something else changed the value, the new one becomes the base.
        if ((slot.lastMask & bit) && current[c] == slot.lastWritten[c]) base = slot.lastBase[c];
        float v = base;
        if (slot.blendMask & bit) {
            const float total = slot.weight[c];
            // Weights adding up to 1 or more are averaged: values 2 and 4 at weight 1 each give 3.
            // Below that, the base fills the rest: base 10 and value 2 at weight 0.25 give 7.5 +
            // 0.5 = 8.
            v = total >= 1.0f ? slot.sum[c] / total : base * (1.0f - total) + slot.sum[c];
        }
        if (slot.additiveMask & bit) v += slot.additive[c];
        value[c] = v;
        slot.lastBase[c] = base;
    }
    Set(slot, *object, component, value);
    // Without a read, the stored bases are placeholders of zero. An empty mask keeps the next
    // frame from building on them.
    slot.lastMask = needCurrent ? animated : 0;
    return true;
}

Vec4 AnimationPlayer::Read(Slot& slot, SceneObject& object, Component* component) const {
    switch (slot.property) {
        case AnimationProperty::LocalPosition:
            return Vec4(object.localPosition(), 0.0f);
        case AnimationProperty::LocalRotation:
            // Different Euler angles can describe one rotation, so 370 degrees could come back as
            // 10. While the rotation is still the one Set stored, the angles written are returned,
            // which keeps the comparison with lastWritten in Write valid.
            if (slot.hasRotation && object.localRotation() == slot.lastRotation)
                return Vec4(slot.lastEuler, 0.0f);
            return Vec4(object.localEulerAngles(), 0.0f);
        case AnimationProperty::LocalScale:
            return Vec4(object.localScale(), 0.0f);
        case AnimationProperty::Active:
            return Vec4(object.activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        case AnimationProperty::AnchoredPosition:
            return Vec4(static_cast<RectTransform*>(component)->anchoredPosition(), 0.0f, 0.0f);
        case AnimationProperty::SizeDelta:
            return Vec4(static_cast<RectTransform*>(component)->sizeDelta(), 0.0f, 0.0f);
        case AnimationProperty::ImageColor:
            return static_cast<Image*>(component)->color();
        case AnimationProperty::ImageFillAmount:
            return Vec4(static_cast<Image*>(component)->fillAmount(), 0.0f, 0.0f, 0.0f);
        case AnimationProperty::CanvasGroupAlpha:
            return Vec4(static_cast<CanvasGroup*>(component)->alpha(), 0.0f, 0.0f, 0.0f);
        case AnimationProperty::TextColor:
            return static_cast<Text*>(component)->color();
        case AnimationProperty::MaterialColor:
            return static_cast<MeshRenderer*>(component)->material()->GetColor(slot.materialProperty);
    }
    return Vec4(0.0f);
}

// Stores the value and records in lastWritten what Read should return for it next time. Where the
// target may hold something other than the value passed in, the recorded one is adjusted to match.
void AnimationPlayer::Set(Slot& slot, SceneObject& object, Component* component, const Vec4& valueIn) {
    Vec4 value = valueIn;
    switch (slot.property) {
        case AnimationProperty::LocalPosition:
            object.setLocalPosition(Vec3(value));
            break;
        case AnimationProperty::LocalRotation:
            object.setLocalRotation(math::Euler(Vec3(value)));
            slot.hasRotation = true;
            slot.lastEuler = Vec3(value);
            // Read back from the object, so that the later equality test compares against what it
            // really stores.
            slot.lastRotation = object.localRotation();
            break;
        case AnimationProperty::LocalScale:
            object.setLocalScale(Vec3(value));
            break;
        case AnimationProperty::Active: {
            // A blended flag can be fractional: 0.4 switches the object off and 0.5 switches it
            // on. The value recorded is the resulting 0 or 1, as Read reports it.
            const bool active = value.x >= 0.5f;
            object.SetActive(active);
            value.x = active ? 1.0f : 0.0f;
            break;
        }
        case AnimationProperty::AnchoredPosition:
            static_cast<RectTransform*>(component)->setAnchoredPosition(Vec2(value));
            break;
        case AnimationProperty::SizeDelta:
            static_cast<RectTransform*>(component)->setSizeDelta(Vec2(value));
            break;
        case AnimationProperty::ImageColor:
            static_cast<Image*>(component)->setColor(value);
            break;
        case AnimationProperty::ImageFillAmount: {
            auto* image = static_cast<Image*>(component);
            image->setFillAmount(value.x);
            // Takes the amount the image reports after the call, in case it differs from the one
            // requested; otherwise Write would mistake the difference for an outside change.
            value.x = image->fillAmount();
            break;
        }
        case AnimationProperty::CanvasGroupAlpha:
            static_cast<CanvasGroup*>(component)->setAlpha(value.x);
            break;
        case AnimationProperty::TextColor:
            static_cast<Text*>(component)->setColor(value);
            break;
        case AnimationProperty::MaterialColor:
            static_cast<MeshRenderer*>(component)->material()->SetColor(slot.materialProperty, value);
            break;
    }
    slot.lastWritten = value;
}

}  // namespace ym
