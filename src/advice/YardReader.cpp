/*
 * Turns the live scene into a SolverState, or refuses and gives the reason. Checks that need no
 * indexing come first. The sidings are then copied in level order, counting the railcars on the
 * way, and that count is compared with the whole scene before barriers, buttons, switches and the
 * tutorial are added. The railcar table given to the constructor serves only to recognise a
 * railcar with a lock, key or bomb after it has moved.
 */
#include "advice/YardReader.h"

#include <utility>

#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "elements/Switch.h"
#include "feedback/Tutorial.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "solver/SolverRules.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"

namespace ym {

YardReader::YardReader(std::vector<Ref<RailBranch>> sidings, std::vector<std::vector<Ref<Railcar>>> railcars)
    : m_Sidings(std::move(sidings)), m_Railcars(std::move(railcars)) {}

bool YardReader::Read(const SolverRules& rules, SolverState& out, std::string& why) const {
    // Starts from an empty state, so one object can be read into again and again. On a false
    // return it may hold the sidings copied so far; use it only after true.
    out = SolverState{};
    if (FindFirst<SupportRails>()) {
        why = "the extra-rail booster's piece is no siding of the level";
        return false;
    }
    // Must come before the loop, which passes its index to railsOf and sidingId.
    if (static_cast<int>(m_Sidings.size()) != rules.sidings()) {
        why = "the yard's sidings are not the level's";
        return false;
    }
    std::size_t listed = 0;
    for (std::size_t i = 0; i < m_Sidings.size(); ++i) {
        const RailBranch* branch = m_Sidings[i].get();
        if (!branch || static_cast<int>(branch->rails().size()) != rules.railsOf(static_cast<int>(i))) {
            why = "siding " + rules.sidingId(static_cast<int>(i)) + " is not as long as the level made it";
            return false;
        }
        // Added for an empty siding too, so that positions here match the level's siding numbers.
        std::vector<SolverState::Car>& cars = out.sidings.emplace_back();
        for (const Ref<Railcar>& ref : branch->railcars()) {
            const Railcar* railcar = ref.get();
            if (!railcar) {
                why = "a railcar has gone from siding " + rules.sidingId(static_cast<int>(i));
                return false;
            }
            SolverState::Car& car = cars.emplace_back();
            car.color = railcar->railcarColor();
            car.hidden = railcar->colorState() == Railcar::ColorState::Hidden;
            if (const RailcarLock* lock = railcar->railcarLock()) car.lock = lock->color();
            if (const RailcarKey* key = railcar->railcarKey()) car.key = key->color();
            if (const RailcarBomb* bomb = railcar->bomb()) car.bomb = bomb->turn();
            // Matched by object, not by colour or present place: a railcar that began second on
            // siding 0 and now stands on siding 2 still gets SpecialAt(0, 1). The outer loop ends
            // once special is no longer negative. Plain railcars keep the default.
            if (car.lock || car.key || car.bomb) {
                // Where the level put it, among the railcars that carried something.
                for (std::size_t s = 0; s < m_Railcars.size() && car.special < 0; ++s)
                    for (std::size_t k = 0; k < m_Railcars[s].size(); ++k)
                        if (m_Railcars[s][k].get() == railcar)
                            car.special = rules.SpecialAt(static_cast<int>(s), static_cast<int>(k));
            }
        }
        // Compared below with the scene's total: with 12 railcars in the scene and 11 listed, the
        // read is refused.
        listed += cars.size();
    }
    // Every railcar of the scene stands on one of the level's sidings.
    if (FindAll<Railcar>().size() != listed) {
        why = "a railcar stands on no siding of the level";
        return false;
    }
    // The flags carry no id. A barrier is known by its place in FindAll's order, and the same goes
    // for the buttons and switches below.
    for (const Barrier* b : FindAll<Barrier>())
        out.barriersOpen.push_back(b->state() == Barrier::State::Open);
    for (const ButtonBarrier* b : FindAll<ButtonBarrier>())
        out.buttonsPressed.push_back(b->state() == ButtonBarrier::State::PRESSED);
    for (const Switch* w : FindAll<Switch>()) out.switchesOn.push_back(w->state() == Switch::State::ON);
    // Without a tutorial in the scene the step keeps its default.
    if (const Tutorial* tutorial = FindFirst<Tutorial>()) out.tutorialStep = tutorial->currentBranch();
    return true;
}

}  // namespace ym
