#pragma once

#include "platform/core/Ref.h"
#include "profile/RefreshableUI.h"

namespace ym {

class Animation;
class Text;

// The HUD coin counter.
class MoneyUI : public RefreshableUI {
public:
    // Level data.
    Ref<Text> m_MoneyText;
    Ref<Animation> m_Animation;  // its default clip marks a credit

    // Shows the profile's coin balance.
    void Refresh() override;
    // Plays the credit animation.
    void PlayAnimation() override;
    bool Shows(UserData::Field field) const override { return field == UserData::Field::money; }
};

}  // namespace ym
