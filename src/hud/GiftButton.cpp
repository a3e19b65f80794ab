#include "hud/GiftButton.h"

#include "hud/Gift.h"
#include "hud/GiftItem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "profile/User.h"
#include "screens/ScreenManager.h"

namespace ym {

void GiftButton::Refresh() {
    const int progress = User::data().gift_progress;
    if (Image* image = m_GiftImage.get()) image->setFillAmount(static_cast<float>(progress) / 10.0f);
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(progress > 9 ? "Full" : "NotFull");
}

namespace {
// The profile takes a claim only when its icon lands: until then the fill still reads full, and a
// second gift screen would pay the same gift again.
bool GiftUnderWay() {
    if (FindFirst<Gift>()) return true;
    for (GiftItem* item : FindAll<GiftItem>())
        if (item->state() == GiftItem::State::Flying) return true;
    return false;
}
}  // namespace

void GiftButton::OnGiftButtonTap() {
    Image* image = m_GiftImage.get();
    if (!image || image->fillAmount() < 1.0f) return;
    if (GiftUnderWay()) return;
    ClaimGift();
    ScreenManager::Add<Gift>("Gift", "ScaleShow", "ScaleHide");
}

void GiftButton::OnCreate() {
    if (Button* button = GetComponent<Button>()) button->onClick.Add<&GiftButton::OnGiftButtonTap>(this);
}

void GiftButton::ClaimGift() {
    if (Animator* animator = m_Animator.get()) animator->SetTrigger("Open");
}

}  // namespace ym
