/*
 * Polls the level's state each frame and, on the first frame it is no longer Play, fills in and
 * reveals the banner, once per component.
 */
#include "hud/LevelResultUI.h"

#include "game/Game.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace ym {

void LevelResultUI::OnStart() {
    m_Game = FindFirst<Game>();
    if (SceneObject* banner = m_Banner.get()) banner->SetActive(false);
}

void LevelResultUI::OnUpdate() {
    const Game* game = m_Game.get();
    // m_Shown is a one-way latch: without it the clip and the sound would restart on each later
    // frame of a finished level.
    if (m_Shown || !game || game->state == Game::State::Play) return;
    m_Shown = true;
    if (Text* text = m_Text.get()) text->setText(game->state == Game::State::Win ? kWinText : kLoseText);
    if (SceneObject* banner = m_Banner.get()) banner->SetActive(true);
    if (Animation* animation = m_Animation.get()) animation->Play();
    if (AudioSource* sound = m_WinSound.get(); sound && game->state == Game::State::Win) sound->Play();
}

}  // namespace ym
