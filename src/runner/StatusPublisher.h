#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"

namespace ym {

class BoxCollider;
class Camera;
class Engine;
class Game;

// Tells an outside observer (the browser page, and the page's tests) what the game shows: the
// scene, the profile's level, the level's state ("play", "win", "lose"), whether the yard stands
// still (as a script's waitIdle has it) and where each siding shows on the screen, as fractions of
// the screen from its top left, so that a player's taps can be aimed at them. A compact JSON object,
// published whenever any of it changes and only then, so that an ordinary frame allocates nothing. It lives
// for the whole run, and finds the game, the sidings and the camera as each scene comes.
class StatusPublisher : public Component {
public:
    std::function<void(const std::string& json)> m_Publish;

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    struct Siding {
        std::string id;
        // Thousandths of the screen: fine enough to aim at, coarse enough to stay put.
        int x = 0;
        int y = 0;
        bool operator==(const Siding&) const = default;
    };
    struct Status {
        std::string scene;
        int level = 0;
        int game = -1;  // Game::State, -1 without a level
        bool idle = false;
        std::vector<Siding> sidings;
        bool operator==(const Status&) const = default;
    };

    struct Target {
        std::string id;
        Ref<BoxCollider> box;
    };

    // Finds what the frames read in the active scene.
    void Look(Engine& engine);
    // Brings what changes from frame to frame up to date.
    void Read(Engine& engine, Status& status) const;
    static std::string ToJson(const Status& status);

    SceneHandle m_Scene;  // the active scene the lookups were made in
    Ref<Game> m_Game;
    Ref<Camera> m_Camera;
    std::vector<Target> m_Targets;  // the level's sidings, in level order
    Status m_Shown;
    Status m_Read;
    bool m_Published = false;
};

}  // namespace ym
