#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ym {

// A keyframed clip: length, wrap mode, property tracks and events.
class AnimationClip {
public:
    // Reads a clip file; nullptr with a reason on a bad file.
    static std::shared_ptr<const AnimationClip> LoadFile(const std::filesystem::path& file, std::string& error);

    float length() const { return m_Length; }

private:
    float m_Length = 0.0f;
};

}  // namespace ym
