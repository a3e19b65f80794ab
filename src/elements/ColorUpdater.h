#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ym {

class MeshRenderer;

// Keeps a renderer's own material showing `color` in every frame.
class ColorUpdater : public Component {
public:
    // Level data.
    Vec4 color{1.0f};
    Ref<MeshRenderer> meshRenderer;

    void OnLateUpdate() override;
};

}  // namespace ym
