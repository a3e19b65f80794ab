/*
 * Turns clip descriptions, from JSON or from code, into sorted tracks and events, and samples the
 * tracks at a given time. The JSON readers work from the clip down to single values, passing along
 * a field path such as tracks[0].keys[2].value[1]; the first error ends the load with that path in
 * the message and no clip. Both sources end in the same AddTrackChecked and AddEvent, which keep
 * keys and events in time order and record the latest time among them. Property names are resolved
 * through one table, which also gives the number of channels and their order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/animation/AnimationEvents.h"
#include "platform/services/Log.h"
#include "platform/text/Escaped.h"
#include "platform/text/TextFile.h"

namespace ym {

namespace {

// The length of `channels` is the property's width, and a letter's position in it is the channel
// index: "a" in "rgba" is channel 3.
struct PropertyName {
    const char* name;
    AnimationProperty property;
    const char* channels;  // the letters of its components; "" for a single value
};

// Parsing, channel counts and error texts rely on this table, so a new property needs a row here.
// Some names contain a dot themselves, which ParseProperty has to allow for.
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimationProperty::LocalPosition, "xyz"},
    {"localRotation", AnimationProperty::LocalRotation, "xyz"},
    {"localScale", AnimationProperty::LocalScale, "xyz"},
    {"active", AnimationProperty::Active, ""},
    {"anchoredPosition", AnimationProperty::AnchoredPosition, "xy"},
    {"sizeDelta", AnimationProperty::SizeDelta, "xy"},
    {"image.color", AnimationProperty::ImageColor, "rgba"},
    {"image.fillAmount", AnimationProperty::ImageFillAmount, ""},
    {"canvasGroup.alpha", AnimationProperty::CanvasGroupAlpha, ""},
    {"text.color", AnimationProperty::TextColor, "rgba"},
    {"material.color", AnimationProperty::MaterialColor, "rgba"},
};

// A property without a row falls back to the first one, so the returned reference is valid in any
// case.
const PropertyName& NameOf(AnimationProperty property) {
    for (const PropertyName& p : kProperties)
        if (p.property == property) return p;
    return kProperties[0];
}

// %g keeps six significant digits and drops trailing zeros, so 0.50 appears in a message as 0.5.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Returns false so that a reader can report and leave in one statement. An empty field means the
// error concerns the document as a whole, and the prefix is dropped.
bool Fail(std::string& error, const std::string& field, const std::string& reason) {
    error = field.empty() ? reason : field + ": " + reason;
    return false;
}

// Integers count as numbers, so 1 and 1.0 both pass. `out` keeps its old value when the type or
// finiteness test fails.
bool ReadNumber(const nlohmann::json& j, const std::string& field, float& out, std::string& error) {
    if (!j.is_number()) return Fail(error, field, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) return Fail(error, field, "expected a finite number");
    out = static_cast<float>(v);
    return true;
}

// Here `out` has already been written when a negative time is refused, so callers must not use it
// after a failure.
bool ReadTime(const nlohmann::json& j, const std::string& field, float& out, std::string& error) {
    if (!ReadNumber(j, field, out, error)) return false;
    if (out < 0.0f) return Fail(error, field, "must not be negative (got " + Number(out) + ")");
    return true;
}

bool ReadString(const nlohmann::json& j, const std::string& field, std::string& out, std::string& error) {
    if (!j.is_string()) return Fail(error, field, "expected a string");
    out = j.get<std::string>();
    return true;
}

// The match is exact and in lower case; "Linear" is an error, not a synonym.
bool ReadInterpolation(const nlohmann::json& j, const std::string& field, Keyframe::Interpolation& out,
                       std::string& error) {
    std::string s;
    if (!ReadString(j, field, s, error)) return false;
    if (s == "linear") {
        out = Keyframe::Interpolation::Linear;
    } else if (s == "constant") {
        out = Keyframe::Interpolation::Constant;
    } else if (s == "smooth") {
        out = Keyframe::Interpolation::Smooth;
    } else {
        return Fail(error, field,
                    "unknown interpolation \"" + Escaped(s) + "\" (expected linear, constant or smooth)");
    }
    return true;
}

// Also matched exactly, but with capitals as listed in the table. `out` is set on a match and
// otherwise left alone.
bool ReadWrapMode(const nlohmann::json& j, WrapMode& out, std::string& error) {
    std::string s;
    if (!ReadString(j, "wrapMode", s, error)) return false;
    static constexpr std::pair<const char*, WrapMode> kModes[] = {{"Default", WrapMode::Default},
                                                                  {"Once", WrapMode::Once},
                                                                  {"Loop", WrapMode::Loop},
                                                                  {"PingPong", WrapMode::PingPong},
                                                                  {"ClampForever", WrapMode::ClampForever}};
    for (const auto& [name, mode] : kModes) {
        if (s == name) {
            out = mode;
            return true;
        }
    }
    return Fail(
        error, "wrapMode",
        "unknown wrap mode \"" + Escaped(s) + "\" (expected Default, Once, Loop, PingPong or ClampForever)");
}

// Makes a misspelt optional field an error: "wrapmode" would otherwise be ignored and the clip
// would quietly use its default. The caller must have checked that the value is an object, as the
// loop asks for keys.
bool CheckFields(const nlohmann::json& object, const std::string& prefix,
                 std::initializer_list<const char*> allowed, std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!known) return Fail(error, prefix + Escaped(it.key()), "unknown field");
    }
    return true;
}

// The track's width decides the shape expected: "localPosition" takes an array of three numbers,
// "localPosition.y" a bare number. A single number lands in x whatever channel it drives; the
// track's firstChannel says where it belongs. Unused components stay 0.
bool ReadValue(const nlohmann::json& j, const std::string& field, AnimationProperty property, int width,
               Vec4& out, std::string& error) {
    out = Vec4(0.0f);
    if (property == AnimationProperty::Active) {
        if (j.is_boolean()) {
            out.x = j.get<bool>() ? 1.0f : 0.0f;
            return true;
        }
        // 0 and 1 are accepted in place of false and true, but 0.5 is refused because the property
        // has no state in between.
        if (j.is_number() && (j.get<double>() == 0.0 || j.get<double>() == 1.0)) {
            out.x = static_cast<float>(j.get<double>());
            return true;
        }
        return Fail(error, field, "expected true or false");
    }
    if (width == 1) return ReadNumber(j, field, out.x, error);
    // The length must match exactly: a colour with three numbers is an error and gets no assumed
    // alpha.
    if (!j.is_array() || static_cast<int>(j.size()) != width)
        return Fail(error, field, "expected an array of " + std::to_string(width) + " numbers");
    for (int i = 0; i < width; ++i)
        if (!ReadNumber(j[static_cast<std::size_t>(i)], field + "[" + std::to_string(i) + "]", out[i], error))
            return false;
    return true;
}

// The order of reading matters. The property comes before the keys because its width shapes their
// values, and the track's interpolation comes before them because it is their default.
bool ReadTrack(const nlohmann::json& j, const std::string& prefix, AnimationTrack& track,
               std::string& error) {
    if (!j.is_object()) return Fail(error, prefix, "expected an object");
    if (!CheckFields(j, prefix + ".", {"path", "property", "materialProperty", "interpolation", "keys"},
                     error))
        return false;
    if (j.contains("path") && !ReadString(j["path"], prefix + ".path", track.path, error)) return false;

    if (!j.contains("property")) return Fail(error, prefix + ".property", "missing");
    std::string property;
    if (!ReadString(j["property"], prefix + ".property", property, error)) return false;
    if (!AnimationClip::ParseProperty(property, track.property, track.firstChannel, track.channelCount))
        return Fail(error, prefix + ".property", "unknown property \"" + Escaped(property) + "\"");

    // A material colour track needs a shader property to write to, so it starts from a default
    // name that the file may replace. Other tracks keep this empty.
    track.materialProperty = track.property == AnimationProperty::MaterialColor ? "_BaseColor" : "";
    if (j.contains("materialProperty")) {
        // An error rather than a field ignored, since it shows that the author of the clip
        // expected another kind of track.
        if (track.property != AnimationProperty::MaterialColor)
            return Fail(error, prefix + ".materialProperty",
                        "only material.color tracks have a material property");
        if (!ReadString(j["materialProperty"], prefix + ".materialProperty", track.materialProperty, error))
            return false;
        if (track.materialProperty.empty())
            return Fail(error, prefix + ".materialProperty", "must not be empty");
    }

    Keyframe::Interpolation interpolation = Keyframe::Interpolation::Linear;
    if (j.contains("interpolation") &&
        !ReadInterpolation(j["interpolation"], prefix + ".interpolation", interpolation, error))
        return false;

    if (!j.contains("keys")) return Fail(error, prefix + ".keys", "missing");
    const nlohmann::json& keys = j["keys"];
    if (!keys.is_array()) return Fail(error, prefix + ".keys", "expected an array");
    if (keys.empty()) return Fail(error, prefix + ".keys", "a track needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = prefix + ".keys[" + std::to_string(i) + "]";
        const nlohmann::json& k = keys[i];
        if (!k.is_object()) return Fail(error, kp, "expected an object");
        if (!CheckFields(k, kp + ".", {"time", "value", "interpolation"}, error)) return false;
        if (!k.contains("time")) return Fail(error, kp + ".time", "missing");
        if (!k.contains("value")) return Fail(error, kp + ".value", "missing");
        float time = 0.0f;
        if (!ReadTime(k["time"], kp + ".time", time, error)) return false;
        // Equal times are allowed, as two keys at one time make a jump. With values 0 at time 0, 5
        // and then 9 at time 1, and 9 at time 2, a linear track gives 2.5 at 0.5 and 9 at exactly
        // 1.
        if (!track.keys.empty() && time < track.keys.back().time)
            return Fail(error, kp + ".time",
                        Number(time) + " comes before the previous key's " + Number(track.keys.back().time) +
                            " (keys must be in time order)");
        Vec4 value;
        if (!ReadValue(k["value"], kp + ".value", track.property, track.channelCount, value, error))
            return false;
        // A key's own setting overrides the track's. It governs the stretch from this key to the
        // next, not the one leading up to it.
        Keyframe::Interpolation ki = interpolation;
        if (k.contains("interpolation") &&
            !ReadInterpolation(k["interpolation"], kp + ".interpolation", ki, error))
            return false;
        Keyframe key(time, value, ki);
        // AddTrackChecked compares this with the track's channel count and refuses the track when
        // they differ.
        key.width = track.channelCount;
        track.keys.push_back(key);
    }
    return true;
}

// Reads one event. The name of the parameter field doubles as its type, so at most one of the
// three may be present; with none, the event keeps its default parameter type.
bool ReadEvent(const nlohmann::json& j, const std::string& prefix, AnimationEvent& event,
               std::string& error) {
    if (!j.is_object()) return Fail(error, prefix, "expected an object");
    if (!CheckFields(j, prefix + ".", {"time", "function", "string", "int", "float"}, error)) return false;
    if (!j.contains("time")) return Fail(error, prefix + ".time", "missing");
    if (!ReadTime(j["time"], prefix + ".time", event.time, error)) return false;
    if (!j.contains("function")) return Fail(error, prefix + ".function", "missing");
    if (!ReadString(j["function"], prefix + ".function", event.function, error)) return false;
    if (event.function.empty()) return Fail(error, prefix + ".function", "must not be empty");
    // Each contains() counts as 0 or 1, so "int" together with "float" gives 2 and is refused.
    const int parameters = static_cast<int>(j.contains("string")) + static_cast<int>(j.contains("int")) +
                           static_cast<int>(j.contains("float"));
    if (parameters > 1) return Fail(error, prefix, "an event has at most one of string, int and float");
    if (j.contains("string")) {
        event.parameterType = AnimationEvent::ParameterType::String;
        if (!ReadString(j["string"], prefix + ".string", event.stringParameter, error)) return false;
    } else if (j.contains("int")) {
        event.parameterType = AnimationEvent::ParameterType::Int;
        // A number written with a fraction, even 3.0, is stored as floating point and fails here.
        if (!j["int"].is_number_integer()) return Fail(error, prefix + ".int", "expected a whole number");
        // Read in 64 bits so that the range can be tested before narrowing: 3000000000 is caught
        // here instead of turning into some other int.
        const auto v = j["int"].get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return Fail(error, prefix + ".int", "out of range");
        event.intParameter = static_cast<int>(v);
    } else if (j.contains("float")) {
        event.parameterType = AnimationEvent::ParameterType::Float;
        if (!ReadNumber(j["float"], prefix + ".float", event.floatParameter, error)) return false;
    }
    return true;
}

// Builds the clip piece by piece and hands it out only once everything has been read, so a caller
// gets a complete clip or null. The length is parsed early but applied last, since it has to be
// compared with the content.
std::shared_ptr<const AnimationClip> ReadClip(const nlohmann::json& j, const std::string& defaultName,
                                              std::string& error) {
    if (!j.is_object()) {
        Fail(error, "", "expected a JSON object at the top level");
        return nullptr;
    }
    if (!CheckFields(j, "", {"name", "length", "wrapMode", "tracks", "events"}, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>(defaultName);
    if (j.contains("name")) {
        std::string name;
        if (!ReadString(j["name"], "name", name, error)) return nullptr;
        clip->setName(std::move(name));
    }
    // -1 stands for "no length given"; it cannot clash with a value from the file because ReadTime
    // refuses negative numbers.
    float length = -1.0f;
    if (j.contains("length") && !ReadTime(j["length"], "length", length, error)) return nullptr;
    if (j.contains("wrapMode")) {
        WrapMode mode = WrapMode::Default;
        if (!ReadWrapMode(j["wrapMode"], mode, error)) return nullptr;
        clip->setWrapMode(mode);
    }
    if (j.contains("tracks")) {
        const nlohmann::json& tracks = j["tracks"];
        if (!tracks.is_array()) {
            Fail(error, "tracks", "expected an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            AnimationTrack track;
            if (!ReadTrack(tracks[i], "tracks[" + std::to_string(i) + "]", track, error)) return nullptr;
            // The keys are taken out first because AddTrack wants them as a separate argument.
            std::vector<Keyframe> keys = std::move(track.keys);
            const int channel =
                track.channelCount == AnimationClip::ChannelCount(track.property) ? -1 : track.firstChannel;
            // -1 asks for the whole property. "localPosition" has 3 of 3 channels and passes -1,
            // while "localPosition.y" has 1 of 3 and passes its index 1. A property with a single
            // value passes -1 as well, which comes to the same as channel 0.
            clip->AddTrack(std::move(track.path), track.property, channel, std::move(keys),
                           std::move(track.materialProperty));
        }
    }
    if (j.contains("events")) {
        const nlohmann::json& events = j["events"];
        if (!events.is_array()) {
            Fail(error, "events", "expected an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < events.size(); ++i) {
            AnimationEvent event;
            if (!ReadEvent(events[i], "events[" + std::to_string(i) + "]", event, error)) return nullptr;
            // Events, unlike keys, may stand in the file in any order: AddEvent puts each in its
            // place.
            clip->AddEvent(std::move(event));
        }
    }
    // A given length may extend the clip but not cut it. With the last key at 1.5, a length of 1
    // is an error, and a length of 2 leaves half a second in which the tracks hold their last
    // values.
    if (length >= 0.0f) {
        const float contentEnd = clip->length();
        if (length < contentEnd) {
            Fail(error, "length",
                 Number(length) + " is shorter than the last key or event at " + Number(contentEnd));
            return nullptr;
        }
        clip->setLength(length);
    }
    return clip;
}

}  // namespace

// Returns the value at `t`, held at the first and last key outside their range. With keys 0 at
// time 1 and 10 at time 3, t = 1.5 gives u = 0.25: linear returns 2.5, while smooth first bends u
// to 0.15625 and returns 1.5625.
Vec4 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vec4(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The last key at or before t, and the one after it.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // Both neighbours exist: the two tests above have left `t` strictly between the first and the
    // last key time.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Active holds its value whatever the interpolation says, so it switches at a key and is not
    // blended into a fraction.
    if (a.interpolation == Keyframe::Interpolation::Constant || property == AnimationProperty::Active)
        return a.value;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float u = (t - a.time) / span;
    // This curve has zero slope at 0 and 1, so the value eases out of one key and into the next.
    if (a.interpolation == Keyframe::Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

AnimationClip::AnimationClip(std::string name) : m_Name(std::move(name)) {}

// Tries the full names first and treats the text after the last dot as a channel afterwards. That
// order is needed because "image.color" contains a dot but is a whole property. The outputs are
// written only when the name is accepted.
bool AnimationClip::ParseProperty(std::string_view name, AnimationProperty& property, int& firstChannel,
                                  int& channelCount) {
    for (const PropertyName& p : kProperties) {
        if (name == p.name) {
            property = p.property;
            firstChannel = 0;
            // A single-value property has an empty channel string but still occupies one channel.
            channelCount = std::max<int>(1, static_cast<int>(std::strlen(p.channels)));
            return true;
        }
    }
    // One component: "<property>.<letter>".
    const auto dot = name.rfind('.');
    // Exactly one character must follow the last dot. In "image.color.r" the dot is at 11 and the
    // size is 13, so the base is "image.color" and the letter "r".
    if (dot == std::string_view::npos || dot + 2 != name.size()) return false;
    const std::string_view base = name.substr(0, dot);
    const char letter = name[dot + 1];
    for (const PropertyName& p : kProperties) {
        if (base != p.name) continue;
        const char* at = std::strchr(p.channels, letter);
        // strchr also matches the terminating zero, so a zero letter would count as found without
        // the second test. For "active.x" the channel string is empty and the search returns null.
        if (!at || letter == '\0') return false;
        property = p.property;
        firstChannel = static_cast<int>(at - p.channels);
        channelCount = 1;
        return true;
    }
    return false;
}

int AnimationClip::ChannelCount(AnimationProperty property) {
    return std::max<int>(1, static_cast<int>(std::strlen(NameOf(property).channels)));
}

// Takes the channel from the name, so "localScale.x" adds a one-channel track whose keys must have
// width 1. A failure is logged and leaves the clip without the track. A material property passed
// for another kind of property is dropped.
bool AnimationClip::AddTrack(std::string path, std::string_view property, std::vector<Keyframe> keys,
                             std::string materialProperty) {
    AnimationTrack track;
    if (!ParseProperty(property, track.property, track.firstChannel, track.channelCount)) {
        Log::Error("animation clip \"" + m_Name + "\": unknown property \"" + std::string(property) + "\"");
        return false;
    }
    track.path = std::move(path);
    track.keys = std::move(keys);
    if (track.property == AnimationProperty::MaterialColor)
        track.materialProperty = std::move(materialProperty);
    std::string error;
    if (!AddTrackChecked(std::move(track), error)) {
        Log::Error("animation clip \"" + m_Name + "\", track " + std::string(property) + ": " + error);
        return false;
    }
    return true;
}

bool AnimationClip::AddTrack(std::string path, AnimationProperty property, int channel,
                             std::vector<Keyframe> keys, std::string materialProperty) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    const int width = ChannelCount(property);
    // Any negative channel means the whole property. For sizeDelta, with two channels, 0 and 1 are
    // valid and 2 is refused.
    if (channel >= width) {
        Log::Error("animation clip \"" + m_Name + "\": " + NameOf(property).name + " has no channel " +
                   std::to_string(channel));
        return false;
    }
    track.firstChannel = channel < 0 ? 0 : channel;
    track.channelCount = channel < 0 ? width : 1;
    track.keys = std::move(keys);
    if (property == AnimationProperty::MaterialColor) track.materialProperty = std::move(materialProperty);
    std::string error;
    if (!AddTrackChecked(std::move(track), error)) {
        Log::Error("animation clip \"" + m_Name + "\", track " + NameOf(property).name + ": " + error);
        return false;
    }
    return true;
}

// The common gate for both AddTrack overloads. The tests come before any change to the clip, so a
// refused track leaves it untouched. Code may supply keys in any order, as they are sorted here.
bool AnimationClip::AddTrackChecked(AnimationTrack track, std::string& error) {
    if (track.keys.empty()) return Fail(error, "keys", "a track needs at least one key");
    for (const Keyframe& k : track.keys) {
        if (k.width != track.channelCount)
            return Fail(error, "keys",
                        "a key has " + std::to_string(k.width) + " components where the property has " +
                            std::to_string(track.channelCount));
        // Written as a negated comparison so that NaN fails too; infinity needs the second test.
        if (!(k.time >= 0.0f) || !std::isfinite(k.time))
            return Fail(error, "keys", "key times must be 0 or more");
    }
    if (track.property == AnimationProperty::MaterialColor && track.materialProperty.empty())
        return Fail(error, "materialProperty", "must not be empty");
    // Stable, because keys with equal times form a jump whose direction depends on the order in
    // which they were given.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // After the sort the last key is the latest. The content end only grows, so it covers tracks
    // and events added in any order.
    m_ContentEnd = std::max(m_ContentEnd, track.keys.back().time);
    m_Tracks.push_back(std::move(track));
    return true;
}

// This overload and the three below fill in an event and pass it to AddEvent(AnimationEvent), so
// ids and ordering are handled in one place. The type of the argument selects the parameter type.
void AnimationClip::AddEvent(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    AddEvent(std::move(e));
}

void AnimationClip::AddEvent(float time, std::string function, std::string parameter) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.parameterType = AnimationEvent::ParameterType::String;
    e.stringParameter = std::move(parameter);
    AddEvent(std::move(e));
}

// A literal 2 selects this overload and marks the parameter as Int; 2.0f selects the one below.
void AnimationClip::AddEvent(float time, std::string function, int parameter) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.parameterType = AnimationEvent::ParameterType::Int;
    e.intParameter = parameter;
    AddEvent(std::move(e));
}

void AnimationClip::AddEvent(float time, std::string function, float parameter) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.parameterType = AnimationEvent::ParameterType::Float;
    e.floatParameter = parameter;
    AddEvent(std::move(e));
}

// Events are kept in time order. upper_bound inserts after events of equal time, so with events at
// 0.2 and 0.5 a new one at 0.5 goes third, and ties keep the order in which they were added.
void AnimationClip::AddEvent(AnimationEvent event) {
    // An invalid time, negative, NaN or infinite, moves the event to the start instead of losing
    // it.
    if (!(event.time >= 0.0f) || !std::isfinite(event.time)) event.time = 0.0f;
    // The id is derived from the name here and replaces whatever id the caller set, so the two
    // cannot disagree.
    event.functionId = AnimationEvents::Intern(event.function);
    m_ContentEnd = std::max(m_ContentEnd, event.time);
    auto at = std::upper_bound(m_Events.begin(), m_Events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_Events.insert(at, std::move(event));
}

// Warns once per function for this clip. The list belongs to the clip and not to an object, so a
// second object without a receiver for the same function adds no further warning.
void AnimationClip::WarnNoReceiver(const AnimationEvent& event, const std::string& objectName) const {
    if (std::find(m_WarnedFunctions.begin(), m_WarnedFunctions.end(), event.functionId) !=
        m_WarnedFunctions.end())
        return;
    m_WarnedFunctions.push_back(event.functionId);
    // The names come from clip files: escaped, so that the warning stays one line.
    Log::Warning("animation event \"" + Escaped(event.function) + "\" of clip \"" + Escaped(m_Name) +
                 "\" found no receiver on \"" + Escaped(objectName) + "\"");
}

// There is no file to take a name from, so a clip without a "name" field gets an empty one.
std::shared_ptr<const AnimationClip> AnimationClip::LoadJson(const nlohmann::json& json, std::string& error) {
    return ReadClip(json, "", error);
}

// Reports a file that cannot be read, text that is not JSON and a bad field in the same way: a
// null clip with the reason in `error`.
std::shared_ptr<const AnimationClip> AnimationClip::LoadFile(const std::filesystem::path& file,
                                                             std::string& error) {
    const TextFile read = TextFile::Read(file);
    if (!read.ok()) {
        error = read.Reason();
        return nullptr;
    }
    nlohmann::json json;
    try {
        // parse throws on malformed text; the exception is turned into the error string here so
        // that callers have a single way to handle failure.
        json = nlohmann::json::parse(read.text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for a double
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    }
    // The file name without its extension is the fallback name: "Door.json" gives "Door" unless
    // the JSON names the clip itself.
    return ReadClip(json, file.stem().string(), error);
}

}  // namespace ym
