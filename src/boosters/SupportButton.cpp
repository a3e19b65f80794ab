#include "boosters/SupportButton.h"

#include <string>

#include "feedback/HapticManager.h"
#include "feedback/Tutorial.h"
#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "railcar/Railcar.h"

namespace ym {

void SupportButton::OnCreate() {
    if (Button* button = GetComponent<Button>())
        button->onClick.Add<&SupportButton::OnSupportButtonTap>(this);
}

void SupportButton::Refresh() {
    const int32_t q = GetQuantity();
    if (Text* text = m_Quantity.get()) text->setText(std::to_string(q));
    if (SceneObject* badge = m_BuyUI.get()) badge->SetActive(q == 0);
}

void SupportButton::PlayAnimation() {
    if (Animation* animation = m_Animation.get()) animation->Play();
}

void SupportButton::OnSupportButtonTap() {
    if (GetQuantity() >= 1) {
        // The tutorial's script expects the yard its own moves make: an undone, grown or swapped
        // yard would leave its pointer on a step that can no longer be played.
        if (Railcar::CheckAllCarsStop() && !Tutorial::TutorialGetMustTapBranch()) Use();
    } else {
        Buy();
    }
    HapticManager::VibrateOne();
}

void SupportButton::BuyInto(int32_t& count) {
    if (!User::BuyItem()) return;
    count += 1;
    User::Save();
    Refresh();
}

void SupportButton::SpendOne(int32_t& count) {
    count -= 1;
    User::Save();
    Refresh();
}

}  // namespace ym
