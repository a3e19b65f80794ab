#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ym {

class Camera;

// The root of a UI tree. Its rectangle is always kReferenceHeight reference units tall and as wide
// as the screen's aspect ratio makes it (720 wide on a 9:20 screen). It is drawn by its camera, on
// a plane `planeDistance` in front of it; canvases with a higher sorting order draw on top and get
// presses first.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1600.0f;

    Camera* camera() const { return m_Camera.get(); }
    void setCamera(Camera* c) { m_Camera = c; }
    float planeDistance() const { return m_PlaneDistance; }
    void setPlaneDistance(float d) { m_PlaneDistance = d; }
    int sortingOrder() const { return m_SortingOrder; }
    void setSortingOrder(int o) { m_SortingOrder = o; }

private:
    Ref<Camera> m_Camera;
    float m_PlaneDistance = 10.0f;
    int m_SortingOrder = 0;
};

}  // namespace ym
