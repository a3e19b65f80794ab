#pragma once

#include "boosters/SupportButton.h"

namespace ym {

class SupportUnlockButton : public SupportButton {
protected:
    int32_t GetQuantity() override;
    void Buy() override;
};

}  // namespace ym
