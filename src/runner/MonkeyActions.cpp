#include "runner/MonkeyActions.h"

#include <array>
#include <string>

#include "platform/core/Find.h"
#include "runner/ScriptTargets.h"
#include "track/SupportRails.h"
#include "yard/LevelInfo.h"

namespace ym {

namespace {

using Kind = ScriptAction::Kind;

struct Choice {
    Kind kind;
    int weight;
};

// Taps on the yard dominate, since moves are what the rules are made of; the rest are the ways a
// player interrupts them, and the hint a player gets by waiting. A piece tap becomes a siding tap while no
// piece is laid.
constexpr std::array<Choice, 11> kChoices = {{
    {Kind::Tap, 50},
    {Kind::TapLocomotive, 2},
    {Kind::Booster, 16},
    {Kind::Wait, 10},
    {Kind::WaitIdle, 10},
    {Kind::Back, 4},
    {Kind::Retry, 2},
    {Kind::TapGift, 2},
    {Kind::ClaimGift, 2},
    {Kind::TapSettings, 2},
    {Kind::Hint, 2},
}};

Kind DrawKind(const MonkeyActions::Draw& draw) {
    int total = 0;
    for (const Choice& c : kChoices) total += c.weight;
    int pick = draw(total);
    for (const Choice& c : kChoices) {
        if (pick < c.weight) return c.kind;
        pick -= c.weight;
    }
    return Kind::WaitIdle;
}

// A level siding's id, or (one time in four, when pieces are laid) "pieceN".
std::string DrawSiding(const MonkeyActions::Draw& draw) {
    const int pieces = static_cast<int>(FindAll<SupportRails>().size());
    if (pieces > 0 && draw(4) == 0) return ScriptTargets::PieceId(1 + draw(pieces));
    const LevelInfo* info = FindFirst<LevelInfo>();
    if (!info || info->sidings.empty()) return "A";
    return info->sidings[static_cast<std::size_t>(draw(static_cast<int>(info->sidings.size())))].first;
}

}  // namespace

ScriptAction MonkeyActions::Next(const Draw& draw) {
    ScriptAction action;
    action.kind = DrawKind(draw);
    switch (action.kind) {
        case Kind::Tap:
        case Kind::TapLocomotive:
            action.target = DrawSiding(draw);
            break;
        case Kind::Booster:
            action.target = ScriptAction::kBoosters[static_cast<std::size_t>(
                draw(static_cast<int>(ScriptAction::kBoosters.size())))];
            break;
        case Kind::Wait:
            // From a frame's worth to three seconds, in milliseconds: a wait can end mid-move.
            action.seconds = (1 + draw(3000)) / 1000.0;
            break;
        default:
            break;
    }
    return action;
}

}  // namespace ym
