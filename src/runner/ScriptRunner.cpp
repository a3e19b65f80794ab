#include "runner/ScriptRunner.h"

#include <fstream>

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarKey.h"
#include "game/GameSetup.h"
#include "hud/Gift.h"
#include "hud/GiftButton.h"
#include "hud/GiftItem.h"
#include "hud/RetryButton.h"
#include "level/LevelCatalog.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "screens/UnscaledAnimation.h"
#include "platform/animation/AnimationState.h"
#include "level/LevelInfo.h"
#include "level/LevelParser.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/AsyncOperation.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "runner/SimReport.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"

namespace ym {

ScriptRunner::ScriptRunner(Engine& engine, Options options) : m_Engine(engine), m_Options(options) {
    m_Engine.trace().setEnabled(true);
}

void ScriptRunner::Step() { m_Engine.Step(m_Options.dt); }

LevelInfo* ScriptRunner::level() const { return FindFirst<LevelInfo>(); }

bool ScriptRunner::LoadLevel(const std::string& fileOrName, std::string& error) {
    std::filesystem::path file = fileOrName;
    std::string scene;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        scene = "Sim_" + file.stem().string();
    } else {
        std::string name = fileOrName;
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))) name = "Level_" + name;
        file = LevelCatalog::DefaultFolder() / (name + ".json");
        scene = name;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = fileOrName + ": no such level file or level name";
            return false;
        }
    }
    // Check the file first, so that a bad level gives its own error rather than a failed load.
    if (!LevelParser::ParseFile(file, error)) return false;
    LevelCatalog::RegisterFile(m_Engine.scenes(), scene, file);
    auto operation = m_Engine.scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
    for (int i = 0; i < 10 && !operation->isDone(); ++i) Step();
    if (operation->failed()) {
        error = operation->error();
        return false;
    }
    if (!StepUntilLevelReady(5.0)) {
        error = scene + ": the level did not assemble";
        return false;
    }
    return true;
}

bool ScriptRunner::StepUntilLevelReady(double limitSeconds) {
    const double end = m_Engine.time().unscaledTime + limitSeconds;
    // Ready once a level has been built, its branches have assembled (one physics step later) and
    // the view has been uncovered.
    while (m_Engine.time().unscaledTime < end) {
        if (LevelInfo* info = level()) {
            bool assembled = true;
            for (const auto& [id, branch] : info->sidings) assembled = assembled && branch && !branch->rails().empty();
            if (assembled && IsIdle()) return true;
        }
        Step();
    }
    return false;
}

bool ScriptRunner::Start(std::string& error) {
    auto operation = m_Engine.scenes().LoadSceneAsync(GameSetup::kStartupScene, LoadSceneMode::Single);
    Step();
    if (operation->failed()) {
        error = operation->error();
        return false;
    }
    if (!StepUntilLevelReady(10.0)) {
        // The log is not shown by headless runs: the load's own reason goes into the error.
        const auto& load = ScreenManager::asyncOperation();
        error = "the saved level did not load";
        if (load && load->failed()) error += ": " + load->error();
        return false;
    }
    return true;
}

bool ScriptRunner::TapWidget(Component* widget, const std::string& what, std::string& error) {
    if (!widget || !widget->sceneObject().activeInHierarchy()) {
        error = "no " + what + " to tap";
        return false;
    }
    const Canvas* canvas = widget->sceneObject().GetComponentInParent<Canvas>();
    const RectTransform* rect = widget->GetComponent<RectTransform>();
    if (!canvas || !rect) {
        error = what + " is not on a canvas";
        return false;
    }
    Vec3 centre(0.0f);
    for (const Vec3& corner : rect->worldCorners()) centre += corner * 0.25f;
    const Vec3 screen = canvas->WorldToScreenPoint(centre);
    m_Engine.input().QueueTap(Vec2(screen.x, screen.y));
    Step();
    return true;
}

bool ScriptRunner::Run(const Script& script, std::string& error) {
    for (const ScriptAction& action : script)
        if (!RunAction(action, error)) return false;
    return true;
}

bool ScriptRunner::RunAction(const ScriptAction& action, std::string& error) {
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            return TapAt(action.target, false, error);
        case ScriptAction::Kind::TapLocomotive:
            return TapAt(action.target, true, error);
        case ScriptAction::Kind::Wait:
            Wait(action.seconds);
            return true;
        case ScriptAction::Kind::WaitIdle:
            WaitIdle();
            return true;
        case ScriptAction::Kind::Back:
            m_Engine.input().QueueBackKey();
            Step();
            return true;
        case ScriptAction::Kind::Retry:
            return TapWidget(FindFirst<RetryButton>(), "retry button", error);
        case ScriptAction::Kind::TapGift:
            return TapWidget(FindFirst<GiftButton>(), "gift button", error);
        case ScriptAction::Kind::ClaimGift: {
            Gift* gift = FindFirst<Gift>();
            SceneObject* claim = gift ? gift->sceneObject().FindChild("Card/Claim") : nullptr;
            return TapWidget(claim ? claim->GetComponent<Button>() : nullptr, "gift screen", error);
        }
        case ScriptAction::Kind::Booster: {
            Component* button = nullptr;
            if (action.target == "undo") button = FindFirst<SupportUndoButton>();
            if (action.target == "rail") button = FindFirst<SupportRailButton>();
            if (action.target == "swap") button = FindFirst<SupportSwapButton>();
            if (action.target == "unlock") button = FindFirst<SupportUnlockButton>();
            return TapWidget(button, action.target + " booster", error);
        }
    }
    return true;
}

RailBranch* ScriptRunner::FindBranch(const std::string& id) const {
    // The extra-rail booster's pieces are "piece1", "piece2" ... in the order they were placed.
    if (id.rfind("piece", 0) == 0) {
        const std::vector<SupportRails*> pieces = FindAll<SupportRails>();
        const int n = std::atoi(id.c_str() + 5);
        return n >= 1 && n <= static_cast<int>(pieces.size()) ? pieces[static_cast<std::size_t>(n - 1)]->railBranch()
                                                               : nullptr;
    }
    LevelInfo* info = level();
    return info ? info->FindSiding(id) : nullptr;
}

bool ScriptRunner::TapAt(const std::string& siding, bool locomotive, std::string& error) {
    RailBranch* branch = FindBranch(siding);
    if (!branch) {
        error = "no siding \"" + siding + "\" in the level";
        return false;
    }
    const BoxCollider* box = nullptr;
    if (locomotive) {
        Locomotive* loco = branch->locomotive();
        if (!loco) {
            error = "siding \"" + siding + "\" has no locomotive";
            return false;
        }
        box = loco->GetComponent<BoxCollider>();
    } else {
        box = branch->GetComponent<BoxCollider>();
    }
    Camera* camera = Camera::main();
    if (!box || !camera) {
        error = "nothing to tap on for \"" + siding + "\"";
        return false;
    }
    // A real tap: at the point of the screen where the target shows, through the engine's input.
    const Vec3 screen = camera->WorldToScreenPoint(box->bounds().center());
    m_Engine.input().QueueTap(Vec2(screen.x, screen.y));
    Step();
    return true;
}

void ScriptRunner::Wait(double seconds) {
    const double end = m_Engine.time().time + seconds - 1e-9;
    // Time scale 0 would never get there: real time bounds the wait as well.
    const double realEnd = m_Engine.time().unscaledTime + seconds + kIdleLimit;
    while (m_Engine.time().time < end && m_Engine.time().unscaledTime < realEnd) Step();
}

bool ScriptRunner::IsIdle() const {
    for (Railcar* railcar : FindAll<Railcar>())
        if (railcar->state() != Railcar::State::STOP) return false;
    for (Locomotive* locomotive : FindAll<Locomotive>())
        if (locomotive->state() != Locomotive::State::IDLE) return false;
    for (Passenger* passenger : FindAll<Passenger>())
        if (passenger->state() == Passenger::State::Walk || passenger->state() == Passenger::State::GiveMoney) return false;
    for (Money* coin : FindAll<Money>())
        if (coin->state() == Money::State::Flying) return false;
    for (RailcarKey* key : FindAll<RailcarKey>())
        if (key->state() == RailcarKey::State::Fly && key->railcarLock()) return false;
    for (GiftItem* item : FindAll<GiftItem>())
        if (item->state() == GiftItem::State::Flying) return false;
    // Screen transitions on real time (the scene shield uncovering the view, a screen's show clip).
    for (UnscaledAnimation* player : FindAll<UnscaledAnimation>()) {
        const AnimationState* state = player->currentState();
        if (player->isPlaying() && (!state || state->wrapMode() != WrapMode::Loop)) return false;
    }
    return m_Engine.routines().runningCount() == 0;
}

bool ScriptRunner::WaitIdle(double limitSeconds) {
    const double end = m_Engine.time().unscaledTime + limitSeconds;
    // At least one frame, so that what the last action started has begun.
    Step();
    while (!IsIdle()) {
        if (m_Engine.time().unscaledTime >= end) return false;
        Step();
    }
    return true;
}

nlohmann::ordered_json ScriptRunner::Report() const { return SimReport::Build(m_Engine); }

}  // namespace ym
