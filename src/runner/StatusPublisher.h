#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ym {

// Tells an outside observer (the browser page, and the page's tests) what the game shows: the
// scene, the profile's level, the level's state ("play", "win", "lose"), whether the yard stands
// still (as a script's waitIdle has it) and where each siding shows on the screen, as fractions of
// the screen from its top left, so that a player's taps can be aimed at them. A compact JSON object,
// published whenever any of it changes and only then, so that an ordinary frame allocates nothing. It lives
// for the whole run.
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

    void Read(Status& status) const;
    static std::string ToJson(const Status& status);

    Status m_Shown;
    Status m_Read;
    bool m_Published = false;
};

}  // namespace ym
