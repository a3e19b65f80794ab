#pragma once

#include "boosters/SupportButton.h"

namespace ym {

// The swap booster: bought, owned and spent like the others; a use only spends one.
class SupportSwapButton : public SupportButton {
public:
    bool Shows(UserData::Field field) const override { return field == UserData::Field::swap; }

protected:
    int32_t GetQuantity() override;
    void Buy() override;
    void Use() override;
};

}  // namespace ym
