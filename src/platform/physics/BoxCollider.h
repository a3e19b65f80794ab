#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// An oriented box collider: centre and size in the object's local space. A trigger reports overlaps
// (OnTriggerEnter) and never pushes; a solid collider takes part in rigid-body simulation. Use
// enabled()/setEnabled() to switch it on and off.
class BoxCollider : public Component {
public:
    const Vec3& center() const { return m_Center; }
    void setCenter(const Vec3& c) { m_Center = c; }
    const Vec3& size() const { return m_Size; }
    void setSize(const Vec3& s) { m_Size = s; }
    bool isTrigger() const { return m_IsTrigger; }
    void setIsTrigger(bool trigger) { m_IsTrigger = trigger; }

    struct Bounds {
        Vec3 min{0.0f};
        Vec3 max{0.0f};
        bool Contains(const Vec3& p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
        }
    };
    // The world-space axis-aligned bounds of the box.
    Bounds bounds() const;

private:
    Vec3 m_Center{0.0f};
    Vec3 m_Size{1.0f};
    bool m_IsTrigger = false;
};

}  // namespace ym
