/*
 * Flies a claimed reward icon to the HUD widget of its kind and credits the reward on landing. Fly
 * picks the target once, OnUpdate steps towards it, and Arrive updates the profile, plays the
 * widget's animation and destroys the icon.
 */
#include "hud/GiftItem.h"

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "hud/MoneyUI.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "profile/User.h"

namespace ym {

namespace {
RefreshableUI* WidgetFor(GiftType type) {
    switch (type) {
        case GiftType::Money:
            return FindFirst<MoneyUI>();
        case GiftType::Undo:
            return FindFirst<SupportUndoButton>();
        case GiftType::Rail:
            return FindFirst<SupportRailButton>();
        case GiftType::Swap:
            return FindFirst<SupportSwapButton>();
        case GiftType::Unlock:
            return FindFirst<SupportUnlockButton>();
    }
    return nullptr;
}
}  // namespace

void GiftItem::Fly() {
    m_State = State::Flying;
    m_Target = WidgetFor(m_GiftType);
}

void GiftItem::OnUpdate() {
    if (m_State != State::Flying) return;
    RefreshableUI* target = m_Target.get();
    if (!target) {
        // A HUD without the reward's widget: the reward is credited at once rather than lost.
        Arrive(nullptr);
        return;
    }
    SceneObject& self = sceneObject();
    // The target's position is read anew every frame: the icon follows a moving widget.
    const Vec3 goal = target->sceneObject().position();
    // A step covers at most kSpeed times the frame time: 0.2 units in a 0.02 s frame, so a flight
    // of 3 units takes about 15 frames.
    self.setPosition(math::MoveTowards(self.position(), goal, kSpeed * Time::deltaTime()));
    if (math::Distance(self.position(), goal) <= math::kSameSpot) Arrive(target);
}

void GiftItem::Arrive(RefreshableUI* target) {
    // Leaving Flying first means a further OnUpdate on this icon returns early and cannot credit
    // the gift twice.
    m_State = State::Idle;
    User::ClaimGift(m_GiftType);
    if (target) target->PlayAnimation();
    Destroy(&sceneObject());
}

}  // namespace ym
