// A real level played by taps: the input's bytes choose the level, the profile and then every action
// (taps on sidings and booster pieces, boosters, back, retry, gift, settings, waits) as the monkey
// soak draws them. A crash, a broken rule of the yard, a yard that never rests or an error of more
// than one line is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/SoakCase.h"
#include "runner/SoakRun.h"
#include "support/FuzzCheck.h"

using ym::fuzz::FuzzCheck;
using Kind = ym::SoakRun::Outcome::Kind;

namespace {

constexpr int kLevels = 49;
// Enough for a few boosters among the moves; more makes an input slow without reaching further.
constexpr int kMaxActions = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider bytes(data, size);
    ym::SoakCase start;
    start.level = bytes.ConsumeIntegralInRange(1, kLevels);
    start.seed = bytes.ConsumeIntegral<uint8_t>();
    ym::UserData& p = start.profile;
    p.level = start.level;
    // Rich enough for every booster: bought with coins when the count runs out.
    p.money = 100000;
    p.gift_progress = bytes.ConsumeIntegralInRange(0, 10);
    p.undo = bytes.ConsumeIntegralInRange(0, 3);
    p.rail = bytes.ConsumeIntegralInRange(0, 3);
    p.swap = bytes.ConsumeIntegralInRange(0, 3);
    p.unlock = bytes.ConsumeIntegralInRange(0, 3);
    const int actions = std::min(kMaxActions, static_cast<int>(bytes.remaining_bytes()));
    ym::Script played;
    const ym::SoakRun::Outcome outcome = ym::SoakRun::Explore(
        start, actions, [&bytes](int n) { return bytes.ConsumeIntegralInRange(0, n - 1); }, played);
    if (outcome.kind == Kind::Unloadable) FuzzCheck::OneLine(outcome.detail, "the level's load error");
    FuzzCheck::Require(outcome.kind != Kind::Broken && outcome.kind != Kind::Stuck, "the yard's rules",
                       outcome.detail);
    return 0;
}
