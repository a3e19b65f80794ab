/*
 * Draws a reward when the gift screen starts and puts its icon in the container; a claim then
 * hands that icon to the HUD's canvas, sets it flying and closes the screen.
 */
#include "hud/Gift.h"

#include "game/Game.h"
#include "hud/GiftItem.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "profile/User.h"
#include "screens/ScreenManager.h"

namespace ym {

void Gift::OnStart() {
    m_GiftType = User::RandomGiftByLevel();
    const auto index = static_cast<std::size_t>(m_GiftType);
    // With no template for the drawn type m_Item stays empty, and a claim tap returns at once.
    if (index >= m_ItemTemplates.size()) return;
    SceneObject* icon = Instantiate(m_ItemTemplates[index], m_ItemContainer.get());
    m_Item = icon ? icon->GetComponent<GiftItem>() : nullptr;
}

void Gift::OnClaimButtonTap() {
    GiftItem* item = m_Item.get();
    if (!item) return;
    // The icon moves onto the HUD, so that it outlives this screen.
    if (Game* game = FindFirst<Game>()) game->AddToCanvas(&item->sceneObject());
    item->Fly();
    ScreenManager::Destroy();
}

}  // namespace ym
