// Locks and bombs on the branch's railcars.
#include "elements/RailcarBomb.h"
#include "elements/RailcarLock.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "track/RailBranch.h"

namespace ym {

void RailBranch::ShakeLocks() {
    for (const Ref<Railcar>& railcar : m_Railcars)
        if (railcar)
            if (RailcarLock* lock = railcar->railcarLock()) lock->Shake();
}

void RailBranch::StopFire() {
    for (const Ref<Railcar>& railcar : m_Railcars)
        if (railcar)
            if (RailcarBomb* bomb = railcar->bomb()) bomb->StopFire();
}

void RailBranch::DownTurn() {
    // Every bomb of the level counts, not only this branch's.
    for (RailcarBomb* bomb : FindAll<RailcarBomb>()) bomb->DownTurn();
}

}  // namespace ym
