/*
 * Plays the level's moves on a yard packed into a short, fixed-length byte string. Build numbers
 * the railcars that carry something, the bombs, barriers, buttons and switches, lays out the
 * string, fills the lookup tables and encodes the start. From then on a state is only bytes: Moves
 * and IsMove read what is allowed, Apply writes the state after a move and tells whether it won,
 * lost or goes on. Encode and Decode translate to and from the readable SolverState. The work
 * relies on railcars lying without gaps from a siding's head, and on equivalent yards getting
 * equal bytes.
 */
#include "solver/SolverRules.h"

#include <algorithm>
#include <cstring>

#include "levelfile/TrackLayout.h"
#include "levelfile/TrackValidator.h"

namespace ym {

namespace {
// Zero, so that clearing a state's bytes also empties its rails; the railcar codes therefore start
// at 1.
constexpr uint8_t kEmpty = 0;
constexpr int kPlainShown = 1;    // 1 + colour
// Nine colours fit between the two bases: colour 8 shown is 9, colour 0 hidden is 10. A tenth
// colour would make shown and hidden codes collide.
constexpr int kPlainHidden = 10;  // 10 + colour
// Special 2, hidden and locked, is 32 + 8 + 1 + 2 = 43. Special 55 is the last whose four codes
// fit a byte, as 32 + 220 + 3 = 255.
constexpr int kSpecialBase = 32;  // 32 + 4 * special + hidden + 2 * locked
constexpr int kColors = kElementColorCount;

// A level without sidings is refused as well. The upper limit also keeps the fixed arrays in Moves
// and Apply large enough, as they have one entry per siding.
bool SidingsFit(const LevelData& level, std::string& error) {
    if (!level.sidings.empty() && static_cast<int>(level.sidings.size()) <= SolverRules::kMaxSidings)
        return true;
    error = "the solver handles 1 to " + std::to_string(SolverRules::kMaxSidings) + " sidings";
    return false;
}
}  // namespace

uint8_t SolverRules::PlainCode(ElementColor color, bool hidden) const {
    return static_cast<uint8_t>((hidden ? kPlainHidden : kPlainShown) + static_cast<int>(color));
}

uint8_t SolverRules::SpecialCode(int special, bool hidden, bool locked) const {
    // A key or bomb keeps the railcar's own number for as long as it is in the yard, because Apply
    // must find the key's target and the bomb's counter from the code alone. A bare lock needs the
    // number only until it opens; after that, two yards that differ just in which such railcar
    // stands where become the same state.
    const Special& s = m_Specials[static_cast<std::size_t>(special)];
    // Once it carries nothing that matters any more, it is a railcar like any other of its colour.
    if (!locked && !s.key && s.bomb < 0) return PlainCode(s.color, hidden);
    return static_cast<uint8_t>(kSpecialBase + 4 * special + (hidden ? 1 : 0) + (locked ? 2 : 0));
}

// Fills one entry per possible code byte, so that the move methods look up a railcar's properties
// instead of taking its code apart. It reads m_Specials through SpecialCode, so it must run after
// the bombs are numbered and the keys have their targets.
void SolverRules::BuildTables() {
    m_Color.fill(0);
    m_Hidden.fill(0);
    m_Locked.fill(0);
    m_KeyTarget.fill(-1);
    m_Bomb.fill(-1);
    m_SpecialOf.fill(-1);
    // Codes start out mapping to themselves, so revealing a shown railcar or unlocking an unlocked
    // one changes nothing.
    for (int code = 0; code < 256; ++code) {
        m_Revealed[static_cast<std::size_t>(code)] = static_cast<uint8_t>(code);
        m_Unlocked[static_cast<std::size_t>(code)] = static_cast<uint8_t>(code);
    }
    for (int c = 0; c < kColors; ++c) {
        const auto color = static_cast<ElementColor>(c);
        const std::size_t shown = PlainCode(color, false);
        const std::size_t hidden = PlainCode(color, true);
        m_Color[shown] = m_Color[hidden] = static_cast<uint8_t>(c);
        m_Hidden[hidden] = 1;
        m_Revealed[hidden] = static_cast<uint8_t>(shown);
        m_Unlocked[hidden] = static_cast<uint8_t>(hidden);
    }
    for (int i = 0; i < static_cast<int>(m_Specials.size()); ++i) {
        const Special& s = m_Specials[static_cast<std::size_t>(i)];
        for (int flags = 0; flags < 4; ++flags) {
            const bool hidden = flags & 1;
            const bool locked = flags & 2;
            const std::size_t code = static_cast<std::size_t>(kSpecialBase + 4 * i + flags);
            m_Color[code] = static_cast<uint8_t>(s.color);
            m_Hidden[code] = hidden;
            m_Locked[code] = locked;
            m_KeyTarget[code] = static_cast<int8_t>(s.keyTarget);
            m_Bomb[code] = static_cast<int8_t>(s.bomb);
            m_SpecialOf[code] = static_cast<int8_t>(i);
            // Revealing keeps the lock: code 43, special 2 hidden and locked, becomes 42. If the
            // railcar is not locked and has neither key nor bomb, the result is a plain colour
            // code instead.
            m_Revealed[code] = SpecialCode(i, false, locked);
            // The unlock effect also shows a hidden railcar.
            m_Unlocked[code] = SpecialCode(i, false, false);
        }
    }
}

std::optional<SolverRules> SolverRules::Build(const LevelData& level, std::string& error) {
    // Before the track, whose check would refuse a yard without sidings with a reason of its own.
    if (!SidingsFit(level, error)) return std::nullopt;
    const TrackLayout track = TrackLayout::Build(level);
    if (!TrackValidator::Check(track, error)) return std::nullopt;
    return Build(level, track, error);
}

std::optional<SolverRules> SolverRules::Build(const LevelData& level, const TrackLayout& track,
                                              std::string& error) {
    // Checked here too, since callers can enter with a track of their own and skip the other
    // overload.
    if (!SidingsFit(level, error)) return std::nullopt;
    SolverRules rules;
    if (!rules.m_Routes.Build(level, track, error)) return std::nullopt;

    // Sidings and the railcars that carry something.
    int offset = 0;
    for (const SidingData& s : level.sidings) {
        if (s.rails < 1 || s.rails > kMaxRailsPerSiding || static_cast<int>(s.railcars.size()) > s.rails) {
            error = "siding \"" + s.id + "\": the solver handles 1 to 8 rails, no more railcars than rails";
            return std::nullopt;
        }
        // The offset is the sum of the rails before this siding, so sidings with 4, 6 and 5 rails
        // begin at bytes 0, 4 and 10.
        rules.m_Sidings.push_back({s.id, s.rails, offset, s.locomotive});
        offset += s.rails;
        std::vector<int>& specialAt = rules.m_SpecialAt.emplace_back();
        for (const RailcarData& car : s.railcars) {
            ++rules.m_Railcars;
            // There is one entry per placed railcar, -1 for a plain one, so that SpecialAt can be
            // indexed by position from the head.
            specialAt.push_back(-1);
            if (!car.lock && !car.key && !car.bomb) continue;
            specialAt.back() = static_cast<int>(rules.m_Specials.size());
            Special special;
            special.color = car.color;
            special.lock = car.lock;
            special.key = car.key;
            // Bombs are numbered in the order they are met; the number is also the place of the
            // bomb's counter within the state's bomb bytes.
            if (car.bomb) special.bomb = rules.m_Bombs++;
            rules.m_Specials.push_back(special);
        }
    }
    if (static_cast<int>(rules.m_Specials.size()) > kMaxSpecial) {
        error = "more than " + std::to_string(kMaxSpecial) + " railcars with a lock, key or bomb";
        return std::nullopt;
    }
    // A key flies to the first lock of its colour in the order the level makes them: sidings in
    // order, each from its head.
    for (Special& s : rules.m_Specials) {
        if (!s.key) continue;
        // The loop ends as soon as a target is set, which makes the first matching lock win. Where
        // no lock has the colour, the key keeps no target and its departure opens nothing.
        for (std::size_t j = 0; j < rules.m_Specials.size() && s.keyTarget < 0; ++j)
            if (rules.m_Specials[j].lock == s.key) s.keyTarget = static_cast<int>(j);
    }

    // Flags: barriers, then buttons, then switches.
    rules.m_Barriers = static_cast<int>(level.barriers.size());
    rules.m_Buttons = static_cast<int>(level.buttons.size());
    rules.m_Switches = static_cast<int>(level.switches.size());
    // With 2 barriers, 3 buttons and 1 switch, the barriers are bits 0 and 1, the buttons bits 2
    // to 4 and the switch bit 5. IsMove, Apply, Encode and Decode rely on this order.
    const int flags = rules.m_Barriers + rules.m_Buttons + rules.m_Switches;
    if (flags > kMaxFlags) {
        error = "more than " + std::to_string(kMaxFlags) + " barriers, buttons and switches together";
        return std::nullopt;
    }
    // Gives the first barrier of the colour, or -1 if there is none; a control without a barrier
    // still keeps its own pressed or on bit.
    auto barrierBit = [&](ElementColor color) {
        for (int b = 0; b < rules.m_Barriers; ++b)
            if (level.barriers[static_cast<std::size_t>(b)].color == color) return b;
        return -1;
    };
    rules.m_ButtonsOfBarrier.assign(static_cast<std::size_t>(rules.m_Barriers), 0);
    // Starts with every barrier and then drops those a switch works. What remains can only be
    // opened, since a button never closes anything, and MergeStayOpen depends on that.
    rules.m_StayOpenBarriers = 0;
    for (int b = 0; b < rules.m_Barriers; ++b) rules.m_StayOpenBarriers |= uint64_t{1} << b;
    std::vector<Control> buttons, switches;
    for (int i = 0; i < rules.m_Buttons; ++i) {
        const int barrier = barrierBit(level.buttons[static_cast<std::size_t>(i)].color);
        buttons.push_back({false, rules.m_Barriers + i, barrier});
        if (barrier >= 0)
            rules.m_ButtonsOfBarrier[static_cast<std::size_t>(barrier)] |= uint64_t{1}
                                                                           << (rules.m_Barriers + i);
    }
    for (int i = 0; i < rules.m_Switches; ++i) {
        const int barrier = barrierBit(level.switches[static_cast<std::size_t>(i)].barrier);
        switches.push_back({true, rules.m_Barriers + rules.m_Buttons + i, barrier});
        if (barrier >= 0) rules.m_StayOpenBarriers &= ~(uint64_t{1} << barrier);
    }
    // The route tables are flat n by n arrays indexed by from * n + to: with 5 sidings, the route
    // from 2 to 3 is entry 13.
    const int n = static_cast<int>(rules.m_Sidings.size());
    rules.m_RouteBarriers.assign(static_cast<std::size_t>(n * n), 0);
    rules.m_RouteExists.assign(static_cast<std::size_t>(n * n), 0);
    rules.m_RouteControls.assign(static_cast<std::size_t>(n * n), {});
    for (int from = 0; from < n; ++from) {
        for (int to = 0; to < n; ++to) {
            const SolverRoutes::Route& route = rules.m_Routes.Get(from, to);
            const std::size_t k = static_cast<std::size_t>(from * n + to);
            rules.m_RouteExists[k] = route.exists;
            rules.m_RouteBarriers[k] = route.barriers;
            // The order of the route's controls is carried over, as Apply works them one after
            // another.
            for (const SolverRoutes::Control& c : route.controls)
                rules.m_RouteControls[k].push_back(c.kind == SolverRoutes::Control::Kind::Button
                                                       ? buttons[static_cast<std::size_t>(c.index)]
                                                       : switches[static_cast<std::size_t>(c.index)]);
        }
    }

    for (const TutorialStepData& step : level.tutorial)
        rules.m_Tutorial.push_back({static_cast<uint8_t>(level.FindSiding(step.from)),
                                    static_cast<uint8_t>(level.FindSiding(step.to))});
    // The step is kept in one byte and runs up to the number of steps, the value that means the
    // script is done.
    if (rules.m_Tutorial.size() > 250) {
        error = "more than 250 tutorial steps";
        return std::nullopt;
    }

    // The layout of a state.
    rules.m_TotalRails = offset;
    // With 20 rails, 6 flags, 2 bombs and a tutorial, the rails take bytes 0 to 19, the flags byte
    // 20, the bombs 21 and 22 and the step byte 23.
    rules.m_FlagsOffset = offset;
    rules.m_FlagBytes = (flags + 7) / 8;
    rules.m_BombsOffset = rules.m_FlagsOffset + rules.m_FlagBytes;
    int bytes = rules.m_BombsOffset + rules.m_Bombs;
    if (!rules.m_Tutorial.empty()) rules.m_TutorialOffset = bytes++;
    // The length is rounded up to a multiple of 8 and is at least 8: 21 used bytes give a state of
    // 24. The spare bytes stay zero in Encode and are copied along by Apply, so whole states can
    // be compared.
    rules.m_StateBytes = std::max(8, (bytes + 7) / 8 * 8);
    rules.BuildTables();

    // The starting state: the level's yard spelled out, encoded as any other yard is.
    SolverState start;
    for (std::size_t i = 0; i < level.sidings.size(); ++i) {
        std::vector<SolverState::Car>& cars = start.sidings.emplace_back();
        const std::vector<RailcarData>& placed = level.sidings[i].railcars;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            SolverState::Car& car = cars.emplace_back();
            car.color = placed[k].color;
            car.hidden = placed[k].hidden;
            car.lock = placed[k].lock;
            car.key = placed[k].key;
            car.bomb = placed[k].bomb;
            car.special = rules.SpecialAt(static_cast<int>(i), static_cast<int>(k));
        }
    }
    // Barriers start closed and buttons unpressed; only the switches take their position from the
    // level.
    start.barriersOpen.assign(level.barriers.size(), false);
    start.buttonsPressed.assign(level.buttons.size(), false);
    for (const SwitchData& s : level.switches) start.switchesOn.push_back(s.on);
    rules.m_Initial.assign(static_cast<std::size_t>(rules.m_StateBytes), 0);
    // Encode's checks apply to the level as well, so a bomb that does not start with 1 to 255
    // turns makes Build fail here.
    if (!rules.Encode(start, rules.m_Initial.data(), error)) return std::nullopt;
    return rules;
}

std::vector<std::string> SolverRules::sidingIds() const {
    std::vector<std::string> ids;
    for (const Siding& s : m_Sidings) ids.push_back(s.id);
    return ids;
}

// The buffer must hold a whole state, m_StateBytes long.
void SolverRules::Initial(uint8_t* out) const {
    std::memcpy(out, m_Initial.data(), m_Initial.size());
}

// Stops at the first empty rail, which is the full count only because railcars are packed from the
// head, rail 0. The railcar at the open end is therefore at index count - 1.
int SolverRules::Count(const uint8_t* state, int siding) const {
    const Siding& s = m_Sidings[static_cast<std::size_t>(siding)];
    int n = 0;
    while (n < s.rails && state[s.offset + n] != kEmpty) ++n;
    return n;
}

// Locks are left out of the answer: a full siding of one shown colour is complete even with a lock
// on board, and Apply decides whether it may leave.
bool SolverRules::Complete(const uint8_t* state, int siding) const {
    const Siding& s = m_Sidings[static_cast<std::size_t>(siding)];
    if (!s.locomotive) return false;
    const uint8_t* cars = state + s.offset;
    // Without gaps, a railcar on the outermost rail means that the siding is full.
    if (cars[s.rails - 1] == kEmpty) return false;
    const uint8_t color = m_Color[cars[0]];
    for (int k = 0; k < s.rails; ++k)
        if (m_Color[cars[k]] != color || m_Hidden[cars[k]]) return false;
    return true;
}

// The lowest byte comes first, so flag 9 is bit 1 of the second flag byte. WriteFlags must use the
// same order.
uint64_t SolverRules::ReadFlags(const uint8_t* state) const {
    uint64_t flags = 0;
    for (int i = 0; i < m_FlagBytes; ++i) flags |= uint64_t{state[m_FlagsOffset + i]} << (8 * i);
    return flags;
}

void SolverRules::WriteFlags(uint8_t* state, uint64_t flags) const {
    for (int i = 0; i < m_FlagBytes; ++i) state[m_FlagsOffset + i] = static_cast<uint8_t>(flags >> (8 * i));
}

// Once a barrier that cannot close again is open, its remaining buttons have no effect, so they
// are marked as pressed to make such yards one state. If barrier 0 has the buttons at bits 2 and
// 3, flags 0101 become 1101. Decode may therefore report a button as pressed that no railcar has
// passed.
uint64_t SolverRules::MergeStayOpen(uint64_t flags) const {
    for (int b = 0; b < m_Barriers; ++b)
        if ((m_StayOpenBarriers >> b & 1) && (flags >> b & 1))
            flags |= m_ButtonsOfBarrier[static_cast<std::size_t>(b)];
    return flags;
}

// Applies the same conditions as Moves to a single pair, so a change to one must be made in the
// other. The index check comes first because the values after it index the siding tables.
bool SolverRules::IsMove(const uint8_t* state, Move move) const {
    const int n = sidings();
    if (move.from >= n || move.to >= n || move.from == move.to) return false;
    if (m_FollowTutorial && m_TutorialOffset >= 0) {
        const int step = state[m_TutorialOffset];
        if (step < static_cast<int>(m_Tutorial.size()) &&
            !(m_Tutorial[static_cast<std::size_t>(step)] == move))
            return false;
    }
    // The selection: the run of one colour at the source's open end, shown and unlocked.
    const int from = Count(state, move.from);
    if (from == 0) return false;
    const uint8_t top = state[m_Sidings[move.from].offset + from - 1];
    if (m_Hidden[top] || m_Locked[top]) return false;
    // The target takes it when it has a free rail and is empty or ends in the run's colour, hidden
    // railcars by their real colour.
    const Siding& target = m_Sidings[move.to];
    const int to = Count(state, move.to);
    if (to == target.rails) return false;
    if (to > 0 && m_Color[state[target.offset + to - 1]] != m_Color[top]) return false;
    const std::size_t k = static_cast<std::size_t>(move.from * n + move.to);
    if (!m_RouteExists[k]) return false;
    // A closed barrier on the route refuses the move.
    const uint64_t open = ReadFlags(state) & ((uint64_t{1} << m_Barriers) - 1);
    // The barriers are judged as they stand before the move: a button passed on the way does not
    // let the same move through a barrier further along.
    return (m_RouteBarriers[k] & ~open) == 0;
}

// Writes each allowed pair once, in order of source and then target, so the buffer needs room for
// up to n * (n - 1) moves.
int SolverRules::Moves(const uint8_t* state, Move* out) const {
    const int n = sidings();
    int count = 0;
    if (m_FollowTutorial && m_TutorialOffset >= 0) {
        const int step = state[m_TutorialOffset];
        if (step < static_cast<int>(m_Tutorial.size())) {
            // While the script runs there is one move or none. If the scripted move is not
            // allowed, the state has no moves at all; the free choice below begins after the last
            // step.
            const Move scripted = m_Tutorial[static_cast<std::size_t>(step)];
            if (IsMove(state, scripted)) out[count++] = scripted;
            return count;
        }
    }
    const uint64_t open = ReadFlags(state) & ((uint64_t{1} << m_Barriers) - 1);
    int counts[kMaxSidings];
    // Counted once up front, since each siding is looked at as a source and again as a target for
    // the others.
    for (int i = 0; i < n; ++i) counts[i] = Count(state, i);
    for (int from = 0; from < n; ++from) {
        if (counts[from] == 0) continue;
        const uint8_t top = state[m_Sidings[static_cast<std::size_t>(from)].offset + counts[from] - 1];
        if (m_Hidden[top] || m_Locked[top]) continue;
        const uint8_t color = m_Color[top];
        for (int to = 0; to < n; ++to) {
            if (to == from) continue;
            const Siding& target = m_Sidings[static_cast<std::size_t>(to)];
            if (counts[to] == target.rails) continue;
            if (counts[to] > 0 && m_Color[state[target.offset + counts[to] - 1]] != color) continue;
            const std::size_t k = static_cast<std::size_t>(from * n + to);
            if (!m_RouteExists[k] || (m_RouteBarriers[k] & ~open) != 0) continue;
            out[count++] = {static_cast<uint8_t>(from), static_cast<uint8_t>(to)};
        }
    }
    return count;
}

// Expects a move that IsMove accepts: an empty source would read before its first rail. The
// buffers must not overlap. The order of steps matters: railcars, reveal, controls, bombs, then
// departures. After Lost, the buffer holds the counted-down bombs but no train has left.
SolverRules::Outcome SolverRules::Apply(const uint8_t* state, Move move, uint8_t* out) const {
    std::memcpy(out, state, static_cast<std::size_t>(m_StateBytes));
    const int n = sidings();
    const Siding& source = m_Sidings[move.from];
    const Siding& target = m_Sidings[move.to];
    uint8_t* src = out + source.offset;
    uint8_t* dst = out + target.offset;
    const int from = Count(out, move.from);
    const int to = Count(out, move.to);

    // The run, trimmed to the target's free rails (the railcars nearest the source's head stay).
    const uint8_t color = m_Color[src[from - 1]];
    int run = 0;
    while (run < from) {
        const uint8_t code = src[from - 1 - run];
        if (m_Color[code] != color || m_Hidden[code] || m_Locked[code]) break;
        ++run;
    }
    // A run of 3 with 2 free rails sends 2, and the third stays at the source's open end.
    const int sent = std::min(run, target.rails - to);
    // The open-end railcar leads and goes to the innermost free rail; the others follow outwards.
    for (int j = 0; j < sent; ++j) {
        // The order turns round: with 4 railcars at the source and 2 at the target, source rail 3
        // goes to target rail 2 and source rail 2 to target rail 3.
        dst[to + j] = src[from - 1 - j];
        src[from - 1 - j] = kEmpty;
    }

    // The hidden railcars of one colour directly behind the departing run are revealed.
    int k = from - sent - 1;
    if (k >= 0) {
        const uint8_t behind = m_Color[src[k]];
        while (k >= 0 && m_Hidden[src[k]] && m_Color[src[k]] == behind) {
            src[k] = m_Revealed[src[k]];
            --k;
        }
    }

    // The leading railcar works the buttons and switches on its way.
    const std::size_t pair = static_cast<std::size_t>(move.from * n + move.to);
    const std::vector<Control>& controls = m_RouteControls[pair];
    if (!controls.empty()) {
        uint64_t flags = ReadFlags(out);
        // When a button and a switch work the same barrier, the later one on the route decides: a
        // switch going off closes what a button opened before it, while a fresh button after it
        // opens the barrier again.
        for (const Control& c : controls) {
            const uint64_t self = uint64_t{1} << c.bit;
            const uint64_t barrier = c.barrierBit >= 0 ? uint64_t{1} << c.barrierBit : 0;
            if (!c.isSwitch) {
                if (flags & self) continue;  // a pressed button never reacts again
                flags |= self | barrier;
            } else if (flags & self) {
                flags &= ~(self | barrier);
            } else {
                flags |= self | barrier;
            }
        }
        WriteFlags(out, MergeStayOpen(flags));
    }
    // Any move advances the step, whether or not the script is being followed, until the step
    // equals the script's length.
    if (m_TutorialOffset >= 0 && out[m_TutorialOffset] < static_cast<int>(m_Tutorial.size()))
        ++out[m_TutorialOffset];

    // The last railcar stops: a complete target without locks puts its bombs out and will leave.
    bool departs = false;
    // Must come after the railcars have moved and before the bombs count, since the bombs on the
    // departing train are spared this turn.
    if (Complete(out, move.to)) {
        departs = true;
        for (int r = 0; r < target.rails; ++r) departs = departs && !m_Locked[dst[r]];
    }
    // Every other burning bomb counts down once; one that reaches zero loses the level.
    if (m_Bombs > 0) {
        uint64_t putOut = 0;
        if (departs)
            for (int r = 0; r < target.rails; ++r)
                if (m_Bomb[dst[r]] >= 0) putOut |= uint64_t{1} << m_Bomb[dst[r]];
        bool lost = false;
        for (int b = 0; b < m_Bombs; ++b) {
            uint8_t& turns = out[m_BombsOffset + b];
            // Zero means that the bomb has left the yard. A bomb set to 3 therefore loses the
            // level at the end of the third move if it is still there.
            if (turns == 0 || (putOut >> b & 1)) continue;
            if (--turns == 0) lost = true;
        }
        // This comes before the key departures, so a bomb on its last turn loses even if this
        // train's key would have freed its siding.
        if (lost) return Outcome::Lost;
    }

    // Departures: the target's train, then every branch a key opens that is then complete (the
    // lock check is not repeated there, so the train leaves with any lock still on board).
    if (departs) {
        int queue[kMaxSidings];
        int head = 0, tail = 0;
        // One bit per siding keeps a siding from being queued twice, so the queue cannot outgrow
        // its array. The mask has 32 bits, which kMaxSidings must not exceed.
        uint32_t queued = 1u << move.to;
        queue[tail++] = move.to;
        int8_t keys[kMaxSpecial];
        while (head < tail) {
            const Siding& leaving = m_Sidings[static_cast<std::size_t>(queue[head++])];
            int keyCount = 0;
            for (int r = 0; r < leaving.rails; ++r) {
                const uint8_t code = out[leaving.offset + r];
                if (m_KeyTarget[code] >= 0) keys[keyCount++] = m_KeyTarget[code];
                if (m_Bomb[code] >= 0) out[m_BombsOffset + m_Bomb[code]] = 0;
                // The rails are cleared before the keys are used, so a key finds only railcars
                // that are still in the yard.
                out[leaving.offset + r] = kEmpty;
            }
            for (int i = 0; i < keyCount; ++i) {
                for (int s = 0; s < n; ++s) {
                    const Siding& siding = m_Sidings[static_cast<std::size_t>(s)];
                    bool opened = false;
                    for (int r = 0; r < siding.rails; ++r) {
                        uint8_t& code = out[siding.offset + r];
                        if (m_SpecialOf[code] == keys[i] && m_Locked[code]) {
                            // The new code may be a plain one, which ends the railcar's link to
                            // its number. Unlocking also shows the railcar, so this step alone can
                            // make its siding complete.
                            code = m_Unlocked[code];
                            opened = true;
                        }
                    }
                    // Only a siding whose lock opened just now is considered. It joins the end of
                    // the queue, and the keys on its train work in turn when it is taken out.
                    if (opened && !(queued >> s & 1) && Complete(out, s)) {
                        queued |= 1u << s;
                        queue[tail++] = s;
                    }
                }
            }
        }
    }
    return IsEmpty(out) ? Outcome::Won : Outcome::Moved;
}

// Looks at the rail bytes only: flags, the tutorial step and sidings without a locomotive get no
// special treatment, so a railcar left anywhere means the level is not won.
bool SolverRules::IsEmpty(const uint8_t* state) const {
    for (int i = 0; i < m_TotalRails; ++i)
        if (state[i] != kEmpty) return false;
    return true;
}

// Say a 4-rail siding with a locomotive holds red, red, blue, one without holds a blue, and
// another with a locomotive holds a red. Two blocks must move and three sidings must take part,
// which needs (3 + 1) / 2 = 2 moves, so the bound is 2.
int SolverRules::LowerBound(const uint8_t* state) const {
    // Every block of one colour that lies on a railcar of another colour must move at least once,
    // and a move takes from one block only; so must every block of a siding without a locomotive.
    // Every siding that is not full must take part in a move, and a move touches two.
    int blocks = 0;
    int touch = 0;
    bool any = false;
    for (const Siding& s : m_Sidings) {
        const uint8_t* cars = state + s.offset;
        int count = 0;
        while (count < s.rails && cars[count] != kEmpty) ++count;
        // An empty siding needs no move, so it adds to neither count.
        if (count == 0) continue;
        any = true;
        if (count < s.rails || !s.locomotive) ++touch;
        // A siding with a locomotive may keep the block at its head; one without must empty.
        int first = 0;
        if (s.locomotive)
            while (first < count && m_Color[cars[first]] == m_Color[cars[0]]) ++first;
        for (int k = first; k < count; ++k)
            if (k == first || m_Color[cars[k]] != m_Color[cars[k - 1]]) ++blocks;
    }
    // The final 1 covers a yard whose sidings are full and of one colour but held back, by a lock
    // for example: both counts are 0, yet it is not won.
    return std::max({blocks, (touch + 1) / 2, any ? 1 : 0});
}

// Answers for the level's starting placement, not for a later state; -1 stands for a plain railcar
// as well as for a place outside the yard.
int SolverRules::SpecialAt(int siding, int index) const {
    if (siding < 0 || siding >= sidings()) return -1;
    const std::vector<int>& at = m_SpecialAt[static_cast<std::size_t>(siding)];
    return index >= 0 && index < static_cast<int>(at.size()) ? at[static_cast<std::size_t>(index)] : -1;
}

// Accepts only a yard the level's own railcars and controls can make up, and gives the reason
// otherwise. When it fails, the buffer may be partly written and must not be used.
bool SolverRules::Encode(const SolverState& yard, uint8_t* out, std::string& why) const {
    // Rails, bombs and spare bytes that are not written below stay zero, which reads as empty
    // rails and bombs that have gone.
    std::memset(out, 0, static_cast<std::size_t>(m_StateBytes));
    if (static_cast<int>(yard.sidings.size()) != sidings()) {
        why = "the yard has " + std::to_string(yard.sidings.size()) + " sidings, the level " +
              std::to_string(sidings());
        return false;
    }
    if (static_cast<int>(yard.barriersOpen.size()) != m_Barriers ||
        static_cast<int>(yard.buttonsPressed.size()) != m_Buttons ||
        static_cast<int>(yard.switchesOn.size()) != m_Switches) {
        why = "the yard's barriers, buttons or switches are not the level's";
        return false;
    }
    std::vector<uint8_t> seen(m_Specials.size(), 0);
    std::vector<uint8_t> locked(m_Specials.size(), 0);
    std::vector<int> keyless;  // specials whose key has gone
    for (int i = 0; i < sidings(); ++i) {
        const Siding& siding = m_Sidings[static_cast<std::size_t>(i)];
        const std::vector<SolverState::Car>& cars = yard.sidings[static_cast<std::size_t>(i)];
        if (static_cast<int>(cars.size()) > siding.rails) {
            why = "siding " + siding.id + " holds more railcars than rails";
            return false;
        }
        for (std::size_t k = 0; k < cars.size(); ++k) {
            const SolverState::Car& car = cars[k];
            const std::string where = "siding " + siding.id + " railcar " + std::to_string(k);
            uint8_t& code = out[static_cast<std::size_t>(siding.offset) + k];
            if (car.special < 0) {
                if (car.lock || car.key || car.bomb) {
                    why = where + " carries something no railcar of the level does";
                    return false;
                }
                code = PlainCode(car.color, car.hidden);
                continue;
            }
            const auto index = static_cast<std::size_t>(car.special);
            // Each numbered railcar may stand once, because its bomb has a single counter and its
            // key a single target.
            if (index >= m_Specials.size() || seen[index]) {
                why = where + " is no railcar of the level, or stands twice";
                return false;
            }
            seen[index] = 1;
            const Special& sp = m_Specials[index];
            // A lock may be missing, as it can have been opened, but may not have another colour.
            // A bomb is stricter: it stays on its railcar until that leaves, so it must be present
            // with 1 to 255 turns.
            const bool lockOk = !car.lock || car.lock == sp.lock;
            const bool keyOk = !car.key || car.key == sp.key;
            const bool bombOk = car.bomb.has_value() == (sp.bomb >= 0) && (!car.bomb || *car.bomb >= 1);
            if (car.color != sp.color || !lockOk || !keyOk || !bombOk || (car.bomb && *car.bomb > 255)) {
                why = where + " is not what the level's railcar of its number can be";
                return false;
            }
            if (sp.key && !car.key) keyless.push_back(car.special);
            locked[index] = car.lock.has_value();
            code = SpecialCode(car.special, car.hidden, car.lock.has_value());
            if (car.bomb) out[m_BombsOffset + sp.bomb] = static_cast<uint8_t>(*car.bomb);
        }
    }
    // A key that has gone opened its lock as it went; one whose lock is still on cannot be told.
    for (int special : keyless) {
        const int target = m_Specials[static_cast<std::size_t>(special)].keyTarget;
        if (target >= 0 && locked[static_cast<std::size_t>(target)]) {
            why = "a key has gone while its lock is still on";
            return false;
        }
    }
    uint64_t flags = 0;
    for (int b = 0; b < m_Barriers; ++b)
        if (yard.barriersOpen[static_cast<std::size_t>(b)]) flags |= uint64_t{1} << b;
    for (int b = 0; b < m_Buttons; ++b)
        if (yard.buttonsPressed[static_cast<std::size_t>(b)]) flags |= uint64_t{1} << (m_Barriers + b);
    for (int w = 0; w < m_Switches; ++w)
        if (yard.switchesOn[static_cast<std::size_t>(w)])
            flags |= uint64_t{1} << (m_Barriers + m_Buttons + w);
    // Merged just as in Apply, so a yard spelled out by hand gets the same bytes as one reached by
    // moves.
    WriteFlags(out, MergeStayOpen(flags));
    if (m_TutorialOffset >= 0) {
        // A step equal to the script's length is allowed and means the script is done.
        if (yard.tutorialStep < 0 || yard.tutorialStep > static_cast<int>(m_Tutorial.size())) {
            why = "the tutorial step is past the script";
            return false;
        }
        out[m_TutorialOffset] = static_cast<uint8_t>(yard.tutorialStep);
    } else if (yard.tutorialStep != 0) {
        why = "the level has no tutorial";
        return false;
    }
    return true;
}

// The result can differ from a yard once given to Encode: a railcar whose lock was all it carried
// comes back without its number once opened, and a key is reported while its railcar stands.
// Encoding the result gives the same state again, except after Lost, where a bomb at 0 turns is
// refused.
SolverState SolverRules::Decode(const uint8_t* state) const {
    SolverState out;
    for (const Siding& s : m_Sidings) {
        std::vector<SolverState::Car> cars;
        for (int r = 0; r < s.rails && state[s.offset + r] != kEmpty; ++r) {
            const uint8_t code = state[s.offset + r];
            SolverState::Car car;
            car.color = static_cast<ElementColor>(m_Color[code]);
            car.hidden = m_Hidden[code];
            if (const int special = m_SpecialOf[code]; special >= 0) {
                const Special& sp = m_Specials[static_cast<std::size_t>(special)];
                car.special = special;
                if (m_Locked[code]) car.lock = sp.lock;
                car.key = sp.key;
                if (sp.bomb >= 0) car.bomb = state[m_BombsOffset + sp.bomb];
            }
            cars.push_back(car);
        }
        out.sidings.push_back(std::move(cars));
    }
    const uint64_t flags = ReadFlags(state);
    for (int b = 0; b < m_Barriers; ++b) out.barriersOpen.push_back(flags >> b & 1);
    for (int b = 0; b < m_Buttons; ++b) out.buttonsPressed.push_back(flags >> (m_Barriers + b) & 1);
    for (int s = 0; s < m_Switches; ++s) out.switchesOn.push_back(flags >> (m_Barriers + m_Buttons + s) & 1);
    if (m_TutorialOffset >= 0) out.tutorialStep = state[m_TutorialOffset];
    return out;
}

}  // namespace ym
