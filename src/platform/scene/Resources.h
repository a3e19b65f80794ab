#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Prefab.h"

namespace ym {

class AnimationClip;

// The resource registry: templates and animation clips by path ("Prefabs/Shield",
// "Animations/ScaleShow"). Templates are registered in code; clips are registered in code or read
// on first use from `<root>/<path>.json`. A missing path gives nullptr and the caller decides.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_Root; }
    void setRoot(std::filesystem::path root) { m_Root = std::move(root); }

    void RegisterPrefab(const std::string& path, PrefabRef prefab);
    PrefabRef LoadPrefab(const std::string& path) const;

    void RegisterClip(const std::string& path, std::shared_ptr<const AnimationClip> clip);
    // A registered clip, or the clip file at the path (read once and kept), or nullptr.
    std::shared_ptr<const AnimationClip> LoadClip(const std::string& path);

    // Static access through the current engine, for game code.
    static PrefabRef Prefab(const std::string& path);
    static std::shared_ptr<const AnimationClip> Clip(const std::string& path);

private:
    std::filesystem::path m_Root;
    std::map<std::string, PrefabRef> m_Prefabs;
    std::map<std::string, std::shared_ptr<const AnimationClip>> m_Clips;
    std::map<std::string, bool> m_MissingClips;  // paths already looked for on disk and not found
};

}  // namespace ym
