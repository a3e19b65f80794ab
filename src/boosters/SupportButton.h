#pragma once

#include "platform/core/Ref.h"
#include "profile/RefreshableUI.h"

namespace ym {

class Animation;
class SceneObject;
class Text;

// Base of the four booster buttons: a tap uses one when the player owns any and the yard stands
// still, and buys one for 100 coins when the player owns none.
class SupportButton : public RefreshableUI {
public:
    // Level data.
    Ref<Text> m_Quantity;        // the owned count
    Ref<SceneObject> m_BuyUI;    // the purchase badge, shown while the count is 0
    Ref<Animation> m_Animation;  // played by PlayAnimation

    void OnCreate() override;
    // Writes the count and shows the badge at 0.
    void Refresh() override;
    void PlayAnimation() override;
    // Bound to the button's click.
    void OnSupportButtonTap();

protected:
    virtual void Use() {}
    virtual void Buy() {}
    virtual int32_t GetQuantity() { return 0; }
    // The purchase rule shared by every booster: 100 coins for one more of `count`.
    void BuyInto(int32_t& count);
    // A use of one booster from `count`, saved and shown.
    void SpendOne(int32_t& count);
};

}  // namespace ym
