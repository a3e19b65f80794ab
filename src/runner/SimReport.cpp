#include "runner/SimReport.h"

#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "level/LevelInfo.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

namespace {

const char* RailStateName(Rail::State s) {
    switch (s) {
        case Rail::State::DEFAULT: return "DEFAULT";
        case Rail::State::EMPTY: return "EMPTY";
        case Rail::State::FILLED: return "FILLED";
    }
    return "?";
}

const char* RailcarStateName(Railcar::State s) {
    switch (s) {
        case Railcar::State::STOP: return "STOP";
        case Railcar::State::MOVE_FASTER: return "MOVE_FASTER";
        case Railcar::State::MOVE_LINEAR: return "MOVE_LINEAR";
        case Railcar::State::MOVE_SLOWER: return "MOVE_SLOWER";
        case Railcar::State::COMPLETED: return "COMPLETED";
    }
    return "?";
}

nlohmann::ordered_json RailcarJson(const Railcar& railcar) {
    nlohmann::ordered_json j;
    j["color"] = std::string(ElementColorName(railcar.railcarColor()));
    j["colorState"] = railcar.colorState() == Railcar::ColorState::Shown ? "Shown" : "Hidden";
    j["state"] = RailcarStateName(railcar.state());
    if (const RailcarLock* lock = railcar.railcarLock()) j["lock"] = std::string(ElementColorName(lock->color()));
    if (const RailcarKey* key = railcar.railcarKey()) j["key"] = std::string(ElementColorName(key->color()));
    if (const RailcarBomb* bomb = railcar.bomb()) j["bomb"] = bomb->turn();
    return j;
}

}  // namespace

nlohmann::ordered_json SimReport::Build(Engine& engine) {
    nlohmann::ordered_json report;
    report["frame"] = engine.time().frameCount;
    report["time"] = engine.time().time;

    const LevelInfo* info = FindFirst<LevelInfo>();
    nlohmann::ordered_json branches = nlohmann::ordered_json::array();
    if (info) {
        for (const auto& [id, ref] : info->sidings) {
            const RailBranch* branch = ref.get();
            if (!branch) continue;
            nlohmann::ordered_json b;
            b["id"] = id;
            nlohmann::ordered_json rails = nlohmann::ordered_json::array();
            for (const Ref<Rail>& rail : branch->rails())
                if (rail) rails.push_back(RailStateName(rail->state()));
            b["rails"] = rails;
            nlohmann::ordered_json cars = nlohmann::ordered_json::array();
            for (const Ref<Railcar>& railcar : branch->railcars())
                if (railcar) cars.push_back(RailcarJson(*railcar));
            b["railcars"] = cars;
            branches.push_back(b);
        }
    }
    report["branches"] = branches;

    nlohmann::ordered_json selection = nlohmann::ordered_json::array();
    for (const Ref<Railcar>& railcar : RailBranch::selectedRailCars) {
        if (!railcar || !railcar->railBranch()) continue;
        const auto& cars = railcar->railBranch()->railcars();
        for (std::size_t i = 0; i < cars.size(); ++i)
            if (cars[i].get() == railcar.get())
                selection.push_back({info ? info->IdOf(railcar->railBranch()) : std::string(), i});
    }
    report["selection"] = selection;
    report["history"] = RailBranch::railCarHistory.size();

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const TraceLog::Event& e : engine.trace().events()) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        j["type"] = e.type;
        j["object"] = e.object;
        if (!e.detail.empty()) j["detail"] = e.detail;
        events.push_back(j);
    }
    report["events"] = events;
    return report;
}

}  // namespace ym
