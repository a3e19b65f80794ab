/*
 * Recomputes the renderer's visibility in every late update, so a changed setting or railcar state
 * shows without any notification; with no railcar, only the setting counts.
 */
#include "elements/ColorSymbol.h"

#include "platform/render/MeshRenderer.h"
#include "profile/Settings.h"
#include "railcar/Railcar.h"

namespace ym {

void ColorSymbol::OnLateUpdate() {
    MeshRenderer* renderer = m_Renderer.get();
    if (!renderer) return;
    const Railcar* railcar = m_Railcar.get();
    const bool hidden = railcar && railcar->colorState() == Railcar::ColorState::Hidden;
    renderer->setEnabled(Settings::values().colorSymbols && !hidden);
}

}  // namespace ym
