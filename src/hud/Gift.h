#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"
#include "profile/GiftType.h"

namespace ym {

class GiftItem;
class SceneObject;

// The gift screen: draws the reward when it opens and shows its icon; the claim button sends the
// icon to the HUD widget of that reward.
class Gift : public Component {
public:
    // Level data: the icon templates by GiftType value (Money, Undo, Rail, Swap, Unlock).
    std::vector<PrefabRef> m_ItemTemplates;
    Ref<SceneObject> m_ItemContainer;

    GiftType giftType() const { return m_GiftType; }
    GiftItem* item() const { return m_Item.get(); }

    void OnStart() override;
    // Bound to the claim button.
    void OnClaimButtonTap();

private:
    GiftType m_GiftType = GiftType::Money;
    Ref<GiftItem> m_Item;
};

}  // namespace ym
