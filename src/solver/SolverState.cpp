/*
 * Writes a yard as text: one line per siding with its cars from the head outwards, then a line for
 * each group of flags that has entries, and the tutorial step once it is above 0. A car's special
 * number is left out, so two states that compare unequal can give the same text.
 */
#include "solver/SolverState.h"

namespace ym {

namespace {
std::string Name(ElementColor c) {
    return std::string(ElementColorName(c));
}

// The flags {true, false} under "barriers open" give the line "barriers open: 1 0".
void Flags(std::string& out, const char* what, const std::vector<bool>& flags) {
    if (flags.empty()) return;
    out.append("\n").append(what).append(":");
    for (bool f : flags) out += f ? " 1" : " 0";
}
}  // namespace

std::string SolverState::ToString(const std::vector<std::string>& sidingIds) const {
    // Built by appending: g++ 12 at -O3 misreports "text" + std::string as an overlapping copy.
    std::string out;
    for (std::size_t i = 0; i < sidings.size(); ++i) {
        if (i > 0) out += '\n';
        out += i < sidingIds.size() ? sidingIds[i] : std::to_string(i);
        out += ':';
        for (const Car& car : sidings[i]) {
            out.append(" ").append(ElementColorName(car.color));
            if (car.hidden) out += '?';
            // What a car carries shares one pair of brackets, as in "red[lock green, bomb 3]"; a
            // car with nothing aboard gets none.
            std::string extra;
            auto add = [&extra](const char* what, const std::string& value) {
                if (!extra.empty()) extra += ", ";
                extra.append(what).append(" ").append(value);
            };
            if (car.lock) add("lock", Name(*car.lock));
            if (car.key) add("key", Name(*car.key));
            if (car.bomb) add("bomb", std::to_string(*car.bomb));
            if (!extra.empty()) out.append("[").append(extra).append("]");
        }
    }
    Flags(out, "barriers open", barriersOpen);
    Flags(out, "buttons pressed", buttonsPressed);
    Flags(out, "switches on", switchesOn);
    if (tutorialStep > 0) out.append("\ntutorial step: ").append(std::to_string(tutorialStep));
    return out;
}

}  // namespace ym
