#pragma once

// Clip files: resources/<path>.json, e.g. resources/Animations/ScaleShow.json.
//
// {
//   "name": "ScaleShow",          optional; a file's name defaults to its stem
//   "length": 0.25,               optional, seconds; defaults to the last key or event time and may
//                                 not be shorter than it
//   "wrapMode": "Once",           optional: "Default" (as Once), "Once", "Loop", "PingPong", "ClampForever"
//   "tracks": [                   optional
//     {
//       "path": "Panel/Icon",     optional: the target relative to the animated object, by child names
//                                 separated by '/'; "" (the default) is the object itself
//       "property": "localScale", see below
//       "materialProperty": "_BaseColor",   only with "material.color"; this is the default
//       "interpolation": "linear",          optional default for the keys: "linear", "constant", "smooth"
//       "keys": [                 at least one, in non-decreasing time order
//         { "time": 0, "value": [0, 0, 1] },
//         { "time": 0.25, "value": [1, 1, 1], "interpolation": "smooth" }
//       ]
//     }
//   ],
//   "events": [                   optional
//     { "time": 0.25, "function": "OnUnlockEvent" },
//     { "time": 0.5, "function": "Say", "string": "hello" }     at most one of "string", "int", "float"
//   ]
// }
//
// A key's interpolation shapes the way from that key to the next one: "linear", "constant" (holds the
// value until the next key) or "smooth" (ease-in-out). Properties and their values:
//   "localPosition", "localRotation" (Euler angles in degrees, interpolated per component), "localScale":
//       [x, y, z]; one component with ".x", ".y" or ".z" ("localPosition.x"): a number
//   "active": true/false (or 0/1); always steps
//   "anchoredPosition", "sizeDelta" (RectTransform): [x, y]; ".x" or ".y": a number
//   "image.color", "text.color", "material.color": [r, g, b, a]; ".r", ".g", ".b" or ".a": a number
//   "image.fillAmount", "canvasGroup.alpha": a number
// "material.color" sets the colour on the target's MeshRenderer's own material instance. Unknown
// fields, wrong types and out-of-order keys are errors that name the field and the reason.

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace ym {

// What a clip does at its end. Default behaves as Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// The property a track drives.
enum class AnimationProperty {
    LocalPosition,
    LocalRotation,  // Euler angles in degrees
    LocalScale,
    Active,
    AnchoredPosition,
    SizeDelta,
    ImageColor,
    ImageFillAmount,
    CanvasGroupAlpha,
    TextColor,
    MaterialColor,
};

// One timed value of a track: a number (ints and bools for "active" too) or a vector. The
// interpolation shapes the way to the next key.
struct Keyframe {
    enum class Interpolation { Linear, Constant, Smooth };

    Keyframe(float t, float v, Interpolation i = Interpolation::Linear)
        : time(t), value(v, 0, 0, 0), width(1), interpolation(i) {}
    Keyframe(float t, int v, Interpolation i = Interpolation::Linear)
        : Keyframe(t, static_cast<float>(v), i) {}
    Keyframe(float t, double v, Interpolation i = Interpolation::Linear)
        : Keyframe(t, static_cast<float>(v), i) {}
    Keyframe(float t, const Vec2& v, Interpolation i = Interpolation::Linear)
        : time(t), value(v, 0, 0), width(2), interpolation(i) {}
    Keyframe(float t, const Vec3& v, Interpolation i = Interpolation::Linear)
        : time(t), value(v, 0), width(3), interpolation(i) {}
    Keyframe(float t, const Vec4& v, Interpolation i = Interpolation::Linear)
        : time(t), value(v), width(4), interpolation(i) {}

    float time;
    Vec4 value;  // the first `width` components are used
    int width;
    Interpolation interpolation;
};

// A keyframed property of one target.
struct AnimationTrack {
    std::string path;  // relative to the animated object; "" is the object itself
    AnimationProperty property = AnimationProperty::LocalPosition;
    int firstChannel = 0;  // the track drives channels [firstChannel, firstChannel + channelCount)
    int channelCount = 3;
    std::string materialProperty;  // MaterialColor only
    std::vector<Keyframe> keys;

    // The value at clip time t, in the track's own channels (component 0 is firstChannel).
    Vec4 Sample(float t) const;
};

// A call made at a clip time on the components of the animated object.
struct AnimationEvent {
    enum class ParameterType { None, String, Int, Float };

    float time = 0.0f;
    std::string function;
    int functionId = -1;  // the name's id in AnimationEvents
    ParameterType parameterType = ParameterType::None;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

// A keyframed clip: name, length, wrap mode, property tracks and events. Built in code or read from
// JSON; shared (as const) by every Animation and Animator that plays it.
//
//   auto clip = std::make_shared<AnimationClip>("Rail Spawn");
//   clip->AddTrack("Model", "localScale", {{0.0f, Vec3(0), Keyframe::Interpolation::Smooth},
//                                          {0.3f, Vec3(1)}});
//   clip->AddEvent(0.3f, "OnUnlockEvent");
class AnimationClip {
public:
    explicit AnimationClip(std::string name = "");

    // Reads a clip file; nullptr and the reason (naming the field) on a bad file.
    static std::shared_ptr<const AnimationClip> LoadFile(const std::filesystem::path& file,
                                                         std::string& error);
    static std::shared_ptr<const AnimationClip> LoadJson(const nlohmann::json& json, std::string& error);

    // A property name as in clip files ("localPosition.x", "image.color") into its property and channels.
    static bool ParseProperty(std::string_view name, AnimationProperty& property, int& firstChannel,
                              int& channelCount);
    static int ChannelCount(AnimationProperty property);

    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    // Never shorter than the last key or event.
    float length() const { return m_Length > m_ContentEnd ? m_Length : m_ContentEnd; }
    void setLength(float length) { m_Length = length; }
    WrapMode wrapMode() const { return m_WrapMode; }
    void setWrapMode(WrapMode mode) { m_WrapMode = mode; }
    // A clip that only livens the scene (a bob, breathing, a wave now and then): it holds where it
    // is while the scene rests (AmbientRest), so that a still scene needs no new frames.
    bool ambient() const { return m_Ambient; }
    void setAmbient(bool ambient) { m_Ambient = ambient; }

    // Adds a track on the named property (see the file format above). Keys are sorted by time; their
    // width must match the property's. False (and a logged error) for an unknown property or bad keys.
    bool AddTrack(std::string path, std::string_view property, std::vector<Keyframe> keys,
                  std::string materialProperty = "_BaseColor");
    // The same with the property given directly; channel -1 drives every channel, otherwise just that one.
    bool AddTrack(std::string path, AnimationProperty property, int channel, std::vector<Keyframe> keys,
                  std::string materialProperty = "_BaseColor");

    void AddEvent(float time, std::string function);
    void AddEvent(float time, std::string function, std::string parameter);
    void AddEvent(float time, std::string function, int parameter);
    void AddEvent(float time, std::string function, float parameter);
    void AddEvent(float time, std::string function, double parameter) {
        AddEvent(time, std::move(function), static_cast<float>(parameter));
    }
    void AddEvent(AnimationEvent event);

    const std::vector<AnimationTrack>& tracks() const { return m_Tracks; }
    // Sorted by time (stable for equal times).
    const std::vector<AnimationEvent>& events() const { return m_Events; }

    // Logs, once per clip and function name, that an event found no receiver on `objectName`.
    void WarnNoReceiver(const AnimationEvent& event, const std::string& objectName) const;

private:
    bool AddTrackChecked(AnimationTrack track, std::string& error);

    std::string m_Name;
    float m_Length = 0.0f;
    float m_ContentEnd = 0.0f;
    WrapMode m_WrapMode = WrapMode::Default;
    bool m_Ambient = false;
    std::vector<AnimationTrack> m_Tracks;
    std::vector<AnimationEvent> m_Events;
    mutable std::vector<int> m_WarnedFunctions;  // function ids already warned about
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace ym
