#pragma once

#include <climits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class AudioSource;
class SceneObject;
class Text;

// A bomb on a railcar: every finished move counts it down by one turn while its fuse burns; at zero
// it blows the yard apart and the level is lost. It is put out when its branch departs.
class RailcarBomb : public Component {
public:
    static constexpr const char* kCountClip = "Bomb count";
    static constexpr const char* kLastTurnClip = "Bomb last turn";

    // Level data.
    int m_Turn = 5;
    Ref<SceneObject> m_Explosion;  // inactive child until the bomb explodes
    Ref<SceneObject> m_Fire;       // the burning fuse: while active, the bomb counts down
    Ref<Text> m_TurnText;
    Ref<SceneObject> m_Clock;
    // The plate behind the count, with the clips kCountClip and kLastTurnClip; the warning that
    // sounds when the last turn comes.
    Ref<Animation> m_CountAnimation;
    Ref<AudioSource> m_LastTurnSound;

    int turn() const { return m_Turn; }
    bool burning() const;
    // Burning with one turn left: the next move sets it off.
    bool lastTurn() const { return burning() && m_Turn == 1; }

    void OnStart() override { RefreshText(); }
    // The count, and whether it shows the last turn.
    void RefreshText();
    void onNumberChanged() { RefreshText(); }
    void UpTurn();
    void DownTurn();
    void StopFire();

private:
    template <class T>
    void Explosion();

    // The count last shown, so that only a change pops the plate (not the level's start).
    static constexpr int kNothingShown = INT_MIN;
    int m_ShownTurn = kNothingShown;
};

}  // namespace ym
