/*
 * Writes the colour again in each late update, so a changed value needs no call.
 */
#include "elements/ColorUpdater.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ym {

void ColorUpdater::OnLateUpdate() {
    if (MeshRenderer* renderer = meshRenderer.get())
        renderer->material()->SetColor(Material::kBaseColor, color);
}

}  // namespace ym
