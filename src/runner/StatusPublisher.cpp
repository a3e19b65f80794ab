/*
 * Publishes the game's visible state as JSON when it differs from what was last sent. Each late
 * update fills m_Read, compares it with m_Shown, and serializes only on a difference. Look redoes
 * the lookups when the active scene's handle changes, and Read then uses the references it left,
 * so Look has to come first.
 */
#include "runner/StatusPublisher.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "advice/YardIdle.h"
#include "game/Game.h"
#include "hud/ScreenPoint.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "profile/User.h"
#include "track/RailBranch.h"
#include "yard/LevelInfo.h"

namespace ym {

namespace {

// Turns pixels into whole thousandths of the screen: 480 of 1920 gives 250. A size of zero gives 0
// and avoids the division. Points off the screen are not clamped and fall outside 0 to 1000.
int Thousandths(float value, int size) {
    return size > 0 ? static_cast<int>(std::lround(value / static_cast<float>(size) * 1000.0f)) : 0;
}

// Takes an int because -1, which is no Game::State, stands for the absence of a game and falls
// through to "none".
const char* GameStateName(int state) {
    switch (state) {
        case static_cast<int>(Game::State::Play):
            return "play";
        case static_cast<int>(Game::State::Win):
            return "win";
        case static_cast<int>(Game::State::Lose):
            return "lose";
        default:
            return "none";
    }
}

}  // namespace

void StatusPublisher::OnCreate() {
    sceneObject().SetKeepAlive();
}

void StatusPublisher::OnLateUpdate() {
    Engine& engine = Engine::Current();
    if (engine.scenes().activeScene().handle() != m_Scene) Look(engine);
    Read(engine, m_Read);
    // m_Published lets the first status go out even if it happens to equal the default m_Shown.
    if (m_Published && m_Read == m_Shown) return;
    // Copied into the room the last one had.
    m_Shown = m_Read;
    m_Published = true;
    if (m_Publish) m_Publish(ToJson(m_Shown));
}

void StatusPublisher::Look(Engine& engine) {
    const Scene& scene = engine.scenes().activeScene();
    m_Scene = scene.handle();
    m_Read.scene = scene.name();
    m_Game = FindFirst<Game>();
    m_Camera = Camera::main();
    // Cleared before the search, so a scene without a LevelInfo keeps no sidings from the last
    // one. A siding without a branch or a box collider is not listed.
    m_Targets.clear();
    if (const LevelInfo* info = FindFirst<LevelInfo>())
        for (const auto& [id, branch] : info->sidings)
            if (BoxCollider* box = branch ? branch->GetComponent<BoxCollider>() : nullptr)
                m_Targets.push_back({id, box});
}

void StatusPublisher::Read(Engine& engine, Status& status) const {
    status.level = User::data().level;
    const Game* game = m_Game.get();
    status.game = game ? static_cast<int>(game->state) : -1;
    status.idle = YardIdle::IsIdle(engine);
    const Camera* camera = m_Camera.get();
    std::size_t count = 0;
    if (camera) {
        for (const Target& target : m_Targets) {
            const BoxCollider* box = target.box.get();
            // A collider that has gone is passed over without using up a slot, so the filled
            // entries stay contiguous.
            if (!box) continue;
            if (status.sidings.size() <= count) status.sidings.emplace_back();
            Siding& siding = status.sidings[count++];
            // Kept from frame to frame: the ids change only with the level.
            if (siding.id != target.id) siding.id = target.id;
            Vec2 screen;
            ScreenPoint::OfCollider(*box, camera, screen);
            siding.x = Thousandths(screen.x, engine.screen().width);
            // The screen's origin is at its bottom left; a page's is at its top left.
            siding.y = 1000 - Thousandths(screen.y, engine.screen().height);
        }
    }
    // Drops entries left from an earlier frame: after six sidings, a frame that fills four keeps
    // four. Without a camera it empties the list.
    status.sidings.resize(count);
}

std::string StatusPublisher::ToJson(const Status& status) {
    nlohmann::ordered_json sidings = nlohmann::ordered_json::object();
    // The conversion to fractions waits until here, so that the comparison works on integers: 250
    // goes out as 0.25.
    for (const Siding& siding : status.sidings) sidings[siding.id] = {siding.x / 1000.0, siding.y / 1000.0};
    const nlohmann::ordered_json json = {{"scene", status.scene},
                                         {"level", status.level},
                                         {"game", GameStateName(status.game)},
                                         {"idle", status.idle},
                                         {"sidings", std::move(sidings)}};
    return json.dump();
}

}  // namespace ym
