#include "boosters/SupportRailButton.h"

#include <cmath>

#include "elements/Barrier.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "profile/User.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/Rails.h"
#include "track/SupportRails.h"

namespace ym {

int32_t SupportRailButton::GetQuantity() {
    return User::data().rail;
}

void SupportRailButton::Buy() {
    BuyInto(User::data().rail);
}

Rail* SupportRailButton::FindTheBottomCenterRail() const {
    Rail* best = nullptr;
    float bestZ = 9999.0f;
    for (Rail* rail : FindAll<Rail>()) {
        const Vec3 p = rail->sceneObject().position();
        // Among rails of equal z the one enumerated last wins.
        if (std::abs(p.x) <= math::kSameSpot && p.z <= bestZ) {
            best = rail;
            bestZ = p.z;
        }
    }
    return best;
}

bool SupportRailButton::CanLayPiece() const {
    return !m_SupportRails && TemplateIndex() < m_SupportRailsTemplates.size() && FindTheBottomCenterRail();
}

std::size_t SupportRailButton::TemplateIndex() const {
    return m_Direction == -1 ? 1 : 0;
}

void SupportRailButton::Use() {
    if (SupportRails* piece = m_SupportRails.get()) {
        RailBranch* branch = piece->railBranch();
        // Its branch lists its rails one physics step after the piece appears or grows; until
        // then it is not full, only not ready: the tap spends nothing.
        if (branch && (branch->rails().empty() || branch->isGrowing())) return;
        if (branch && branch->AddStraightRail(m_Direction)) {
            SpendOne(User::data().rail);
            return;
        }
        // Full: the next piece grows the other way. This second round places it, spending at most one.
        m_SupportRails = nullptr;
        m_Direction = -m_Direction;
    }
    Rail* rail = FindTheBottomCenterRail();
    if (!rail) return;
    const std::size_t entry = TemplateIndex();
    if (entry >= m_SupportRailsTemplates.size()) return;
    SceneObject* copy = Instantiate(m_SupportRailsTemplates[entry]);
    if (!copy) return;
    SpendOne(User::data().rail);
    m_SupportRails = copy->GetComponent<SupportRails>();
    copy->setPosition(rail->sceneObject().position());
    Destroy(&rail->sceneObject());
    StartRoutine(CoCommunicateRails());
}

Routine SupportRailButton::CoCommunicateRails() {
    // One frame later the replaced rail is gone and the piece's rails exist.
    co_await NextFrame();
    if (Rails* rails = FindFirst<Rails>()) rails->Communicate();
    for (Barrier* barrier : FindAll<Barrier>())
        if (barrier->state() == Barrier::State::Close) barrier->DiscommunicateJoints();
}

}  // namespace ym
