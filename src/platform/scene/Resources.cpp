/*
 * Looks up templates and animation clips by path, with the static calls going to the current
 * engine's registry. Templates come from memory alone, while a clip not yet known is read from
 * disk and the outcome, found or missing, is kept for later calls.
 */
#include "platform/scene/Resources.h"

#include "platform/Engine.h"
#include "platform/animation/AnimationClip.h"
#include "platform/services/Log.h"

namespace ym {

Resources::Resources(std::filesystem::path root) : m_Root(std::move(root)) {}

void Resources::RegisterPrefab(const std::string& path, PrefabRef prefab) {
    m_Prefabs[path] = std::move(prefab);
}

PrefabRef Resources::LoadPrefab(const std::string& path) const {
    auto it = m_Prefabs.find(path);
    return it == m_Prefabs.end() ? nullptr : it->second;
}

void Resources::RegisterClip(const std::string& path, std::shared_ptr<const AnimationClip> clip) {
    m_Clips[path] = std::move(clip);
    // Keeps a path from being in both clip maps at once.
    m_MissingClips.erase(path);
}

std::shared_ptr<const AnimationClip> Resources::LoadClip(const std::string& path) {
    if (auto it = m_Clips.find(path); it != m_Clips.end()) return it->second;
    if (m_MissingClips.count(path)) return nullptr;
    const std::filesystem::path file = m_Root / (path + ".json");
    std::error_code ec;
    // The error_code overload turns a file system error into a plain miss instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
        m_MissingClips[path] = true;
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const AnimationClip> clip = AnimationClip::LoadFile(file, error);
    if (!clip) {
        Log::Error("animation clip " + file.string() + ": " + error);
        // Marked missing as well, so a file that fails to load is logged once and not read again.
        m_MissingClips[path] = true;
        return nullptr;
    }
    m_Clips[path] = clip;
    return clip;
}

PrefabRef Resources::Prefab(const std::string& path) {
    return Engine::Current().resources().LoadPrefab(path);
}

std::shared_ptr<const AnimationClip> Resources::Clip(const std::string& path) {
    return Engine::Current().resources().LoadClip(path);
}

}  // namespace ym
