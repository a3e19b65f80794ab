/*
 * Fly picks a fixed world point once, and OnUpdate steps the coin towards it each frame. The
 * balance changes only on landing, so a coin destroyed in mid-air pays nothing. Listeners hear of
 * the start and of the new balance.
 */
#include "elements/Money.h"

#include <string>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/services/Trace.h"
#include "platform/ui/UICamera.h"
#include "profile/RefreshableUI.h"
#include "profile/User.h"

namespace ym {

Delegate<Money&>& Money::flightStarted() {
    // Shared by all coins and built on first call, so listeners can subscribe before any coin
    // exists.
    static Delegate<Money&> started;
    return started;
}

void Money::Fly() {
    RefreshableUI* counter = RefreshableUI::FindFirstShowing(UserData::Field::money);
    UICamera* uiCameraMarker = FindFirst<UICamera>();
    Camera* uiCamera = uiCameraMarker ? uiCameraMarker->GetComponent<Camera>() : nullptr;
    Camera* mainCamera = Camera::main();
    if (!counter || !uiCamera || !mainCamera) {
        Destroy(&sceneObject());
        return;
    }
    const Vec3 screen = uiCamera->WorldToScreenPoint(counter->sceneObject().position());
    // Keeps the counter's screen x and y but swaps its depth for 25; later camera movement does
    // not shift the target.
    m_MoneyTargetPoint = mainCamera->ScreenToWorldPoint(Vec3(screen.x, screen.y, kTargetDepth));
    m_Counter = counter;
    m_State = State::Flying;
    // Raised last, so listeners already see the Flying state and the target.
    flightStarted().Invoke(*this);
}

void Money::OnUpdate() {
    if (m_State != State::Flying) return;
    SceneObject& self = sceneObject();
    // At speed 50, a 0.02 s frame allows a step of 1 unit.
    self.setPosition(math::MoveTowards(self.position(), m_MoneyTargetPoint, kSpeed * Time::deltaTime()));
    if (math::Distance(self.position(), m_MoneyTargetPoint) > math::kSameSpot) return;
    UserData::AddCapped(User::data().money, kFare);
    if (Trace::enabled()) Trace::Record("credit", sceneObject().name(), std::to_string(kFare));
    // Saved at the end of the frame: a fare is never lost to an interruption.
    User::MarkChanged();
    User::changed().Invoke(UserData::Field::money);
    // The counter it set off for, unless that has gone or been hidden since.
    RefreshableUI* counter = m_Counter.get();
    if (!counter || !counter->sceneObject().activeInHierarchy())
        counter = RefreshableUI::FindFirstShowing(UserData::Field::money);
    if (counter) counter->PlayAnimation();
    Destroy(&self);
    // Any further OnUpdate now returns at its first check, so one coin cannot credit twice.
    m_State = State::Idle;
}

}  // namespace ym
