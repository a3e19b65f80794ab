/*
 * Renders a solver state as readable text: one line per siding with its cars in stored order, then
 * lines for those flags and the tutorial step that have something to show.
 */
#include "level/SolverState.h"

namespace ym {

namespace {
std::string Name(ElementColor c) {
    return std::string(ElementColorName(c));
}

// Starts with its own newline, so ToString can append it straight after the sidings; an empty list
// adds nothing.
void Flags(std::string& out, const char* what, const std::vector<bool>& flags) {
    if (flags.empty()) return;
    out += std::string("\n") + what + ":";
    for (bool f : flags) out += f ? " 1" : " 0";
}
}  // namespace

std::string SolverState::ToString(const std::vector<std::string>& sidingIds) const {
    std::string out;
    for (std::size_t i = 0; i < sidings.size(); ++i) {
        if (i > 0) out += "\n";
        // A siding beyond the given ids is labelled by its index.
        out += (i < sidingIds.size() ? sidingIds[i] : std::to_string(i)) + ":";
        for (const Car& car : sidings[i]) {
            out += " " + Name(car.color);
            if (car.hidden) out += "?";
            std::string extra;
            if (car.lock) extra += "lock " + Name(*car.lock);
            if (car.key) extra += (extra.empty() ? "" : ", ") + std::string("key ") + Name(*car.key);
            // A bomb at 0 still prints, since the test is whether it is set.
            if (car.bomb)
                extra += (extra.empty() ? "" : ", ") + std::string("bomb ") + std::to_string(*car.bomb);
            if (!extra.empty()) out += "[" + extra + "]";
        }
    }
    Flags(out, "barriers open", barriersOpen);
    Flags(out, "buttons pressed", buttonsPressed);
    Flags(out, "switches on", switchesOn);
    if (tutorialStep > 0) out += "\ntutorial step: " + std::to_string(tutorialStep);
    return out;
}

}  // namespace ym
