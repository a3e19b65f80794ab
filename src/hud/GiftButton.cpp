#include "hud/GiftButton.h"

#include "game/User.h"
#include "hud/Gift.h"
#include "platform/ui/Button.h"
#include "screens/ScreenManager.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"

namespace ym {

void GiftButton::Refresh() {
    const int progress = User::data().gift_progress;
    if (Image* image = m_GiftImage.get()) image->setFillAmount(static_cast<float>(progress) / 10.0f);
    if (Animator* animator = m_Animator.get()) animator->SetTrigger(progress > 9 ? "Full" : "NotFull");
}

void GiftButton::OnGiftButtonTap() {
    Image* image = m_GiftImage.get();
    if (!image || image->fillAmount() < 1.0f) return;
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
