#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class MeshRenderer;
class Railcar;

// The symbol of an element's colour, so that colour is never the only cue. Shown while the colour
// symbols are switched on in the settings and, on a railcar, only while the railcar is shown (a
// hidden railcar must not give its colour away).
class ColorSymbol : public Component {
public:
    // Level data.
    Ref<MeshRenderer> m_Renderer;
    Ref<Railcar> m_Railcar;  // none for elements that are never hidden

    void OnLateUpdate() override;
};

}  // namespace ym
