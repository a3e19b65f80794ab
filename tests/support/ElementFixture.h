#pragma once

#include <string>
#include <vector>

#include "profile/UserData.h"
#include "support/RunnerFixture.h"

namespace ym {

class Locomotive;
class Rail;
class RailBranch;
class Railcar;

namespace test {

// A whole game set up as it runs (GameSetup::Install), with a small yard built from inline level JSON
// and played through the runner's real taps: the screen point where a siding, a locomotive or a HUD
// button shows goes through the engine's input as a press would.
class ElementTest : public RunnerTest {
protected:
    // The inline level is registered under this scene name, so that a retry reloads the same yard.
    static constexpr const char* kScene = "Level_1";

    // Builds the yard and steps until its branches have assembled and nothing moves.
    void LoadYard(const std::string& json);

    // One real tap on a siding, on its locomotive, or on a booster button ("undo", "rail", "swap",
    // "unlock"); each runs one frame.
    void Tap(const std::string& siding);
    void TapLocomotive(const std::string& siding);
    void Booster(const std::string& name);
    // A real tap on any branch (a booster piece's siding has no id in the level).
    void TapBranch(const RailBranch* branch);
    // Steps until the yard is still; false when it did not settle within a minute of game time.
    bool WaitIdle();
    // Steps `seconds` of game time.
    void Wait(double seconds);
    // Steps until `done` holds (checked before each frame); false after `limit` seconds.
    template <class F>
    bool StepUntil(F done, double limit = 10.0) {
        const double end = engine->time().unscaledTime + limit;
        while (!done()) {
            if (engine->time().unscaledTime >= end) return false;
            Step();
        }
        return true;
    }

    RailBranch* Siding(const std::string& id) const;
    // The branch's railcars in branch order (head first).
    std::vector<Railcar*> Cars(const std::string& id) const;
    // A railcar by its object name as the builder gives it: "Railcar A0" is siding A's railcar 0
    // from the head at level start.
    Railcar* Car(const std::string& name) const;
    Rail* RailOf(const std::string& id, int index) const;
    Locomotive* LocomotiveOf(const std::string& id) const;
    // The rail a railcar stands on now (the nearest rail).
    Rail* StandsOn(const Railcar* railcar) const;

    // The profile as the last save made it durable.
    UserData Stored() const;
    // Copies of the confetti effect made so far.
    int ConfettiCount() const;

    // How often the trace saw `type` ("clip", "trigger", "sound") with this detail on an object of
    // this name.
    int Played(const std::string& object, const std::string& detail, const std::string& type = "clip") const;

    // What the recording backends saw.
    std::size_t Pulses() const;
    std::vector<std::string> AnalyticsEvents() const;
    int Count(const std::string& event) const;
};

}  // namespace test
}  // namespace ym
