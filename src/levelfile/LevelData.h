#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ElementColor.h"

namespace ym {

// One railcar of a siding, as the level file gives it, with what it carries.
struct RailcarData {
    ElementColor color = ElementColor::Blue;
    bool hidden = false;
    std::optional<ElementColor> lock;
    std::optional<ElementColor> key;
    std::optional<int> bomb;  // turns left
};

// A place on the track where two rail ends meet: the open end of a siding ("A"), or the meeting of
// two neighbouring pieces of the lead ("A/B", "A/centre", "centre/B").
struct TrackSpot {
    std::string text;
};

// Passengers waiting beside one rail of a siding (rail index from the head).
struct PassengerData {
    ElementColor color = ElementColor::Blue;
    std::string siding;
    int rail = 0;
    int count = 1;
};

struct BarrierData {
    ElementColor color = ElementColor::Blue;
    TrackSpot at;
};

// A floor button opens the barrier of its colour; a switch toggles it.
struct ButtonData {
    ElementColor color = ElementColor::Blue;
    TrackSpot at;
};

struct SwitchData {
    ElementColor barrier = ElementColor::Blue;
    TrackSpot at;
    bool on = false;
};

// One siding: its id ("A"), its rail count, whether it has a locomotive, and its railcars from the
// head outwards.
struct SidingData {
    std::string id;
    int rails = 0;
    bool locomotive = true;
    std::vector<RailcarData> railcars;
};

// One scripted tutorial move, by siding ids.
struct TutorialStepData {
    std::string from;
    std::string to;
};

// A level as its file describes it: compact and hand-editable. The level builder turns it into
// the scene (track, branches, railcars, locomotives and the rest).
struct LevelData {
    std::string name;
    std::vector<SidingData> sidings;
    std::vector<TutorialStepData> tutorial;
    std::vector<PassengerData> passengers;
    std::vector<BarrierData> barriers;
    std::vector<ButtonData> buttons;
    std::vector<SwitchData> switches;
    bool firework = true;
    bool gift = true;      // the HUD's gift button
    bool boosters = true;  // the HUD's four booster buttons

    // Index of the siding with this id, or -1.
    int FindSiding(const std::string& id) const;
};

}  // namespace ym
