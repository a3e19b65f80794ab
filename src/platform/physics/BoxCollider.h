#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

namespace detail {
struct ColliderEntry;
}

// An oriented box collider: centre and size in the object's local space (so the object's scale and
// rotation shape it). A trigger reports overlaps (OnTriggerEnter) and never pushes; a solid collider
// takes part in rigid-body simulation. Use enabled()/setEnabled() to switch it on and off. Colliders
// that are disabled, on inactive objects or being destroyed take part in nothing: no contacts, no
// ray hits.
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
        Vec3 center() const { return (min + max) * 0.5f; }
        Vec3 size() const { return max - min; }
        bool Contains(const Vec3& p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
                   p.z <= max.z;
        }
        bool Intersects(const Bounds& o) const {
            return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
                   min.z <= o.max.z && max.z >= o.min.z;
        }
    };
    // The world-space axis-aligned bounds of the oriented, scaled box.
    Bounds bounds() const;
    // The box's centre in world space.
    Vec3 worldCenter() const;
    // Whether the collider takes part in contacts and ray hits now.
    bool participates() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Physics;

    Vec3 m_Center{0.0f};
    Vec3 m_Size{1.0f};
    bool m_IsTrigger = false;
    detail::ColliderEntry* m_Entry = nullptr;  // the physics world's record, while registered
};

}  // namespace ym
