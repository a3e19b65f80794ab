#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class SceneObject;
class Text;

// A bomb on a railcar: every finished move counts it down by one turn while its fuse burns; at zero
// it blows the yard apart and the level is lost. It is put out when its branch departs.
class RailcarBomb : public Component {
public:
    // Level data.
    int m_Turn = 5;
    Ref<SceneObject> m_Explosion;  // inactive child until the bomb explodes
    Ref<SceneObject> m_Fire;       // the burning fuse: while active, the bomb counts down
    Ref<Text> m_TurnText;
    Ref<SceneObject> m_Clock;

    int turn() const { return m_Turn; }
    bool burning() const;

    void OnStart() override { RefreshText(); }
    void RefreshText();
    void onNumberChanged() { RefreshText(); }
    void UpTurn();
    void DownTurn();
    void StopFire();

private:
    template <class T>
    void Explosion();
};

}  // namespace ym
