/*
 * Checks the profile's ranges and the marks on each siding's rails. Both checks stop at the first
 * breach, describe it in `broken` and return false; when all holds they leave `broken` untouched.
 */
#include "runner/YardInvariants.h"

#include <utility>

#include "platform/core/Find.h"
#include "profile/User.h"
#include "runner/ScriptTargets.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

namespace {

// The id a script taps the branch by.
std::string BranchName(const RailBranch* branch) {
    // Lists the sidings afresh on each call, which is affordable because it runs only to word a
    // failure.
    const std::string id = ScriptTargets::IdOf(ScriptTargets::Sidings(), branch);
    return id.empty() ? "an unnamed siding" : id;
}

}  // namespace

bool YardInvariants::CheckProfile(std::string& broken) {
    const UserData& d = User::data();
    const std::pair<const char*, int32_t> counts[] = {
        {"money", d.money}, {"undo", d.undo}, {"rail", d.rail}, {"swap", d.swap}, {"unlock", d.unlock}};
    for (const auto& [name, value] : counts) {
        if (value < 0) {
            broken = std::string("profile: ") + name + " is " + std::to_string(value);
            return false;
        }
    }
    // Both ends are allowed: 0 and 10 pass, -1 and 11 do not.
    if (d.gift_progress < 0 || d.gift_progress > 10) {
        broken = "profile: gift_progress is " + std::to_string(d.gift_progress);
        return false;
    }
    return true;
}

bool YardInvariants::CheckAtRest(std::string& broken) {
    for (const RailBranch* branch : FindAll<RailBranch>()) {
        const std::size_t held = branch->railcars().size();
        const auto& rails = branch->rails();
        // Comes before the marks, because with more railcars than rails the loop below would have
        // no rail to compare for the surplus.
        if (held > rails.size()) {
            broken = "rail count: siding " + BranchName(branch) + " holds " + std::to_string(held) +
                     " railcars on " + std::to_string(rails.size()) + " rails";
            return false;
        }
        for (std::size_t i = 0; i < rails.size(); ++i) {
            const Rail* rail = rails[i].get();
            // With 2 railcars on 4 rails, rails 0 and 1 must be FILLED and rails 2 and 3 EMPTY. A
            // rail in the DEFAULT state fails either way, and a null rail is skipped but still
            // takes up its index.
            const Rail::State want = i < held ? Rail::State::FILLED : Rail::State::EMPTY;
            if (rail && rail->state() != want) {
                broken = "rail marks: siding " + BranchName(branch) + " holds " + std::to_string(held) +
                         " railcars but rail " + std::to_string(i) + " is not " +
                         (want == Rail::State::FILLED ? "FILLED" : "EMPTY");
                return false;
            }
        }
    }
    return true;
}

}  // namespace ym
