#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// Base of the UI components that draw something in their object's RectTransform rectangle (Image,
// Text). It adds a RectTransform to its object at creation when there is none; code that builds an
// object tree inside a template should add the RectTransform itself, since creation waits until the
// whole tree exists.
class Graphic : public Component {
public:
    const Vec4& color() const { return m_Color; }
    void setColor(const Vec4& c) { m_Color = c; }
    // Whether presses on it are caught by the UI.
    bool raycastTarget() const { return m_RaycastTarget; }
    void setRaycastTarget(bool t) { m_RaycastTarget = t; }

    void OnCreate() override;

protected:
    explicit Graphic(bool raycastTarget) : m_RaycastTarget(raycastTarget) {}

private:
    Vec4 m_Color{1.0f};
    bool m_RaycastTarget;
};

}  // namespace ym
