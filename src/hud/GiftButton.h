#pragma once

#include "platform/core/Ref.h"
#include "profile/RefreshableUI.h"

namespace ym {

class Animator;
class Image;

// The HUD gift button: its image fills by a tenth per departed train; when full, a tap opens the
// gift screen.
class GiftButton : public RefreshableUI {
public:
    // Level data.
    Ref<Image> m_GiftImage;
    Ref<Animator> m_Animator;  // triggers "Full", "NotFull" and "Open"

    void OnCreate() override;
    // Shows the fill and sets "Full" at 10, else "NotFull".
    void Refresh() override;
    bool Shows(UserData::Field field) const override { return field == UserData::Field::gift_progress; }
    // Bound to the button's tap: opens the gift screen when the fill is complete.
    void OnGiftButtonTap();
    void ClaimGift();
};

}  // namespace ym
