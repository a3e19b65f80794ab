/*
 * Takes a snapshot of a running yard as one JSON object, for scripts and tests to compare. Build
 * gathers the sections one after another, and ordered_json keeps keys in the order they are first
 * assigned, so moving a block moves its section in the output. The siding list is fetched once,
 * near the start, and the selection, the tutorial and the advice use that same list to turn branch
 * pointers into ids. The helpers in the unnamed namespace spell enum values as text and build the
 * nested railcar and advice parts.
 */
#include "runner/SimReport.h"

#include <cmath>

#include "advice/StuckWatch.h"
#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/Money.h"
#include "elements/Passenger.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "elements/Switch.h"
#include "feedback/Tutorial.h"
#include "game/Game.h"
#include "hud/GiftButton.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "runner/ScreenRect.h"
#include "runner/ScriptTargets.h"
#include "screens/ScreenManager.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

namespace {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when the enum grows. Until a case is added, a new value reads as "?". The three functions
// after this one work the same way.
const char* RailStateName(Rail::State s) {
    switch (s) {
        case Rail::State::DEFAULT:
            return "DEFAULT";
        case Rail::State::EMPTY:
            return "EMPTY";
        case Rail::State::FILLED:
            return "FILLED";
    }
    return "?";
}

const char* RailcarStateName(Railcar::State s) {
    switch (s) {
        case Railcar::State::STOP:
            return "STOP";
        case Railcar::State::MOVE_FASTER:
            return "MOVE_FASTER";
        case Railcar::State::MOVE_LINEAR:
            return "MOVE_LINEAR";
        case Railcar::State::MOVE_SLOWER:
            return "MOVE_SLOWER";
        case Railcar::State::COMPLETED:
            return "COMPLETED";
    }
    return "?";
}

const char* LocomotiveStateName(Locomotive::State s) {
    switch (s) {
        case Locomotive::State::IDLE:
            return "IDLE";
        case Locomotive::State::FORWARD:
            return "FORWARD";
        case Locomotive::State::BACKWARD:
            return "BACKWARD";
    }
    return "?";
}

const char* PassengerStateName(Passenger::State s) {
    switch (s) {
        case Passenger::State::Idle:
            return "Idle";
        case Passenger::State::WaveHand:
            return "WaveHand";
        case Passenger::State::Walk:
            return "Walk";
        case Passenger::State::GiveMoney:
            return "GiveMoney";
        case Passenger::State::Rest:
            return "Rest";
    }
    return "?";
}

std::string Color(ElementColor c) {
    return std::string(ElementColorName(c));
}

// Tenths of a point: enough to compare sizes, and stable from run to run.
double Rounded(float points) {
    // Widening to double before scaling matters for the printed text: 12.34 becomes 123.4, then
    // 123, then 12.3, and the double nearest 12.3 prints short, where a float widened afterwards
    // would print a long tail of digits. Halves round away from zero, so 0.25 gives 0.3.
    return std::round(static_cast<double>(points) * 10.0) / 10.0;
}

// Describes one railcar. The keys "lock", "key", "bomb" and "screen" are left out when there is
// nothing to tell, so a reader has to test for the key and not for null.
nlohmann::ordered_json RailcarJson(const Railcar& railcar) {
    nlohmann::ordered_json j;
    j["color"] = std::string(ElementColorName(railcar.railcarColor()));
    // The color above is written in either case, so the report gives it even for a railcar whose
    // color state is Hidden.
    j["colorState"] = railcar.colorState() == Railcar::ColorState::Shown ? "Shown" : "Hidden";
    j["state"] = RailcarStateName(railcar.state());
    if (const RailcarLock* lock = railcar.railcarLock())
        j["lock"] = std::string(ElementColorName(lock->color()));
    if (const RailcarKey* key = railcar.railcarKey()) j["key"] = std::string(ElementColorName(key->color()));
    if (const RailcarBomb* bomb = railcar.bomb()) j["bomb"] = bomb->turn();
    int aboard = 0;
    // Adds one for each passenger that belongs to this railcar and has reached GiveMoney or a
    // later state. The comparison goes by the declared order of Passenger::State, so reordering
    // the enumerators changes who counts as aboard. The whole passenger list is walked again for
    // each railcar.
    for (const Passenger* p : FindAll<Passenger>())
        aboard += p->railcar() == &railcar && p->state() >= Passenger::State::GiveMoney;
    j["passengers"] = aboard;
    // Where the body shows, so that a run can check what a player would see at this screen size.
    ScreenRect rect;
    // A railcar without a body renderer, or one for which ScreenRect::Of returns false, gets no
    // "screen" key, so rect is read only after it has been filled.
    if (const MeshRenderer* body = railcar.m_MeshRenderer.get();
        body && ScreenRect::Of(body->sceneObject(), rect))
        j["screen"] = {{"x", Rounded(rect.x)},
                       {"y", Rounded(rect.y)},
                       {"width", Rounded(rect.width)},
                       {"height", Rounded(rect.height)}};
    return j;
}

// What the stuck watch says: "noMoves", "deadEnd" or null, and the hint its hand shows, a move
// between two sidings or a button to tap, or null.
void AddAdvice(nlohmann::ordered_json& report, const std::vector<ScriptTargets::Siding>& listed) {
    const StuckWatch* watch = FindFirst<StuckWatch>();
    // A scene without a StuckWatch reports the same null as a watch that finds nothing wrong.
    const StuckWatch::Stuck stuck = watch ? watch->stuck() : StuckWatch::Stuck::None;
    report["stuck"] = stuck == StuckWatch::Stuck::NoMoves   ? nlohmann::ordered_json("noMoves")
                      : stuck == StuckWatch::Stuck::DeadEnd ? nlohmann::ordered_json("deadEnd")
                                                            : nlohmann::ordered_json(nullptr);
    // Without a watch this is a default-constructed hint. Its kind must not be Move, because that
    // case below reads the watch's sidings through the pointer.
    const StuckWatch::Hint hint = watch ? watch->hint() : StuckWatch::Hint{};
    // Starts as null and becomes an object at the first assignment by key, so the None case, which
    // assigns nothing, reports a null hint.
    nlohmann::ordered_json j = nullptr;
    switch (hint.kind) {
        case StuckWatch::Hint::Kind::Move:
            // The move holds indexes into the watch's own m_Sidings, which need not match
            // positions in `listed`. Going through the branch pointer gives the id that scripts
            // use.
            j["from"] = ScriptTargets::IdOf(listed, watch->m_Sidings[hint.move.from].get());
            j["to"] = ScriptTargets::IdOf(listed, watch->m_Sidings[hint.move.to].get());
            break;
        case StuckWatch::Hint::Kind::Undo:
            j["button"] = "undo";
            break;
        case StuckWatch::Hint::Kind::Retry:
            j["button"] = "retry";
            break;
        case StuckWatch::Hint::Kind::None:
            break;
    }
    report["hint"] = j;
}

}  // namespace

// Only the time, scenes, analytics and trace are read through `engine`. The rest comes from
// FindFirst, FindAll and static members, which take no engine.
nlohmann::ordered_json SimReport::Build(Engine& engine) {
    nlohmann::ordered_json report;
    report["frame"] = engine.time().frameCount;
    report["time"] = engine.time().time;

    nlohmann::ordered_json branches = nlohmann::ordered_json::array();
    const std::vector<ScriptTargets::Siding> listed = ScriptTargets::Sidings();
    {
        for (const auto& [id, branch] : listed) {
            // An entry whose branch is gone is left out, so "branches" can be shorter than the
            // siding list. Readers should match sidings by id and not by position.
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
            // Unlike a railcar's optional keys, "locomotive" is present for every siding written,
            // and is null when there is none.
            if (const Locomotive* loco = branch->locomotive())
                b["locomotive"] = LocomotiveStateName(loco->state());
            else
                b["locomotive"] = nullptr;
            branches.push_back(b);
        }
    }
    report["branches"] = branches;

    nlohmann::ordered_json selection = nlohmann::ordered_json::array();
    // Each selected railcar becomes a pair of siding id and index, counted from zero: the third
    // railcar of siding B gives ["B", 2]. The index counts the slots of railcars(), empty ones
    // included.
    for (const Ref<Railcar>& railcar : RailBranch::selectedRailCars()) {
        // A selected railcar that no longer exists or stands on no siding has no position to
        // report, so it is dropped.
        if (!railcar || !railcar->railBranch()) continue;
        const auto& cars = railcar->railBranch()->railcars();
        for (std::size_t i = 0; i < cars.size(); ++i)
            if (cars[i].get() == railcar.get())
                selection.push_back({ScriptTargets::IdOf(listed, railcar->railBranch()), i});
    }
    report["selection"] = selection;
    report["history"] = RailBranch::railCarHistory().size();
    report["lockControl"] = RailBranch::lockControl();

    const Scene& active = engine.scenes().activeScene();
    report["scene"] = active.name();
    // Any state other than Play and Win reads as "Lose", so a new Game::State needs its own branch
    // here. Null means that no Game was found.
    if (const Game* game = FindFirst<Game>())
        report["game"] = game->state == Game::State::Play  ? "Play"
                         : game->state == Game::State::Win ? "Win"
                                                           : "Lose";
    else
        report["game"] = nullptr;
    report["attempt"] = Game::attemptNum();
    const UserData& d = User::data();
    report["profile"] = {{"level", d.level},
                         {"money", d.money},
                         {"gift_progress", d.gift_progress},
                         {"gift_level", d.gift_level},
                         {"undo", d.undo},
                         {"rail", d.rail},
                         {"swap", d.swap},
                         {"unlock", d.unlock}};
    // Repeats four counts of the profile above under a key of their own. A change to the set of
    // boosters has to be made in both places.
    report["boosters"] = {{"undo", d.undo}, {"rail", d.rail}, {"swap", d.swap}, {"unlock", d.unlock}};
    const GiftButton* giftButton = FindFirst<GiftButton>();
    const Image* fill = giftButton ? giftButton->m_GiftImage.get() : nullptr;
    // This is the fill the button's image shows, not the profile's gift_progress. It is null when
    // the button or its image is missing.
    report["gift"] = fill ? nlohmann::ordered_json(fill->fillAmount()) : nlohmann::ordered_json(nullptr);
    report["screens"] = ScreenManager::OpenScreenNames();

    nlohmann::ordered_json passengers = nlohmann::ordered_json::array();
    // Lists each passenger found, aboard or not, whereas "passengers" inside a railcar is a count.
    for (const Passenger* p : FindAll<Passenger>())
        passengers.push_back({{"color", Color(p->color())}, {"state", PassengerStateName(p->state())}});
    report["passengers"] = passengers;
    nlohmann::ordered_json barriers = nlohmann::ordered_json::array();
    for (const Barrier* b : FindAll<Barrier>())
        barriers.push_back(
            {{"color", Color(b->color())}, {"state", b->state() == Barrier::State::Open ? "Open" : "Close"}});
    report["barriers"] = barriers;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const ButtonBarrier* b : FindAll<ButtonBarrier>())
        buttons.push_back({{"color", Color(b->color())},
                           {"state", b->state() == ButtonBarrier::State::PRESSED ? "PRESSED" : "DEFAULT"}});
    report["buttons"] = buttons;
    nlohmann::ordered_json switches = nlohmann::ordered_json::array();
    // A switch without a barrier still gets an entry, with an empty text as its barrier and not
    // null.
    for (const Switch* sw : FindAll<Switch>())
        switches.push_back({{"barrier", sw->barrier() ? Color(sw->barrier()->color()) : std::string()},
                            {"state", sw->state() == Switch::State::ON ? "ON" : "OFF"}});
    report["switches"] = switches;
    nlohmann::ordered_json bombs = nlohmann::ordered_json::array();
    for (const RailcarBomb* b : FindAll<RailcarBomb>())
        bombs.push_back({{"turns", b->turn()}, {"burning", b->burning()}});
    report["bombs"] = bombs;
    int coins = 0;
    // Counts only the Money objects in flight at this moment; the player's balance is in the
    // profile section.
    for (const Money* m : FindAll<Money>()) coins += m->state() == Money::State::Flying;
    report["coins"] = coins;

    nlohmann::ordered_json tutorial;
    if (const Tutorial* t = FindFirst<Tutorial>()) {
        tutorial["step"] = t->currentBranch();
        tutorial["state"] = t->state() == Tutorial::State::From ? "From" : "To";
        // The branch can be missing while the tutorial runs, in which case "branch" is null and
        // the step and state are still reported.
        const RailBranch* must = t->GetMustTapBranch();
        tutorial["branch"] = must ? nlohmann::ordered_json(ScriptTargets::IdOf(listed, must))
                                  : nlohmann::ordered_json(nullptr);
    } else {
        tutorial = nullptr;
    }
    report["tutorial"] = tutorial;
    AddAdvice(report, listed);

    nlohmann::ordered_json analytics = nlohmann::ordered_json::array();
    // Only a recording sink keeps its events for reading. With any other sink the array stays
    // empty, which looks the same as a recorder that has received nothing.
    if (const auto* sink = dynamic_cast<const RecordingAnalyticsSink*>(&engine.analytics())) {
        for (const AnalyticsEvent& e : sink->events()) {
            nlohmann::ordered_json j;
            j["event"] = e.name;
            // The fields sit beside the name and are not nested, so "event" is not free for use as
            // a field key.
            for (const auto& [key, value] : e.fields) {
                // A value that is not text must be an int64_t, since std::get throws for anything
                // else. A further alternative in the field's variant needs a branch here.
                if (const auto* text = std::get_if<std::string>(&value))
                    j[key] = *text;
                else
                    j[key] = std::get<int64_t>(value);
            }
            analytics.push_back(j);
        }
    }
    report["analytics"] = analytics;

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const TraceLog::Event& e : engine.trace().events()) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        j["type"] = e.type;
        j["object"] = e.object;
        // Events without a detail omit the key, which keeps a long trace shorter.
        if (!e.detail.empty()) j["detail"] = e.detail;
        events.push_back(j);
    }
    report["events"] = events;
    return report;
}

}  // namespace ym
