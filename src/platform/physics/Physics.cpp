#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Rigidbody.h"

namespace ym {

namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Boxes thinner than this (a collider on an object scaled to zero) stay a point-like box, which
// Bullet handles; a zero box it does not.
constexpr float kMinHalfExtent = 1e-4f;

// Broadphase filtering: every pair with a trigger is found (trigger-trigger too); solids that the
// simulation never moves do not pair with each other.
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;

// The world transform of a collider's box: the object's placement moved to the box centre.
btTransform BoxTransform(const SceneObject& o, const Vec3& center) {
    const Quat rotation = o.rotation();
    const Vec3 origin = o.position() + rotation * (o.lossyScale() * center);
    return btTransform(ToBt(rotation), ToBt(origin));
}

OrientedBox ToBox(const btTransform& t, const btVector3& halfExtents) {
    OrientedBox box;
    box.center = FromBt(t.getOrigin());
    const btMatrix3x3& basis = t.getBasis();
    for (int i = 0; i < 3; ++i) box.axes[i] = FromBt(basis.getColumn(i));
    box.halfExtents = FromBt(halfExtents);
    return box;
}

}  // namespace

namespace detail {

// The Bullet side of one registered collider.
struct ColliderEntry {
    explicit ColliderEntry(BoxCollider& c) : collider(&c) {
        object.setCollisionShape(&shape);
        object.setUserPointer(this);
        object.setUserIndex(0);
        // Unsimulated: Bullet neither moves it nor keeps it awake, and only our sync updates its bounds.
        object.setActivationState(ISLAND_SLEEPING);
    }

    BoxCollider* collider;
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject object;      // stands in the world while no body carries this box
    BodyEntry* carrier = nullptr;  // the body using this box as its shape, as of the last sync
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};
    // What the Bullet side was last built from; the transform and shape change only when these do.
    Mat4 matrix{std::numeric_limits<float>::quiet_NaN()};
    Vec3 center{std::numeric_limits<float>::quiet_NaN()};
    Vec3 size{std::numeric_limits<float>::quiet_NaN()};
    bool inWorld = false;
    int group = 0;
    int mask = 0;
    int flags = 0;
};

// The Bullet side of one registered rigid body.
struct BodyEntry {
    BodyEntry(Rigidbody& r, int bodyId) : rigidbody(&r), id(bodyId) {
        body.setUserPointer(nullptr);
        body.setUserIndex(id);
        // Gravity is set per body, from useGravity.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }

    Rigidbody* rigidbody;
    int id;
    btBoxShape defaultShape{btVector3(0.5f, 0.5f, 0.5f) * Rigidbody::kDefaultBoxSize};
    btRigidBody body{1.0f, nullptr, &defaultShape};
    ColliderEntry* collider = nullptr;  // whose box is the shape, or none (the default box)
    bool inWorld = false;
    int group = 0;
    int mask = 0;
    int flags = 0;
    // The mass and box the inertia was computed for.
    float inertiaMass = -1.0f;
    btVector3 inertiaExtents{0.0f, 0.0f, 0.0f};
    // Where the last step left the object; anything else was set by code and moves the body.
    bool placed = false;
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace detail

using detail::BodyEntry;
using detail::ColliderEntry;

namespace {

// Solid pairs go through Bullet's narrow phase; pairs with a trigger never push, and the parts of one
// body (its box and the colliders of its children) never push each other. Triggers are found by our
// own exact test after the step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    if (a->getUserIndex() > 0 && a->getUserIndex() == b->getUserIndex()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A trigger-enter candidate or a pair that overlaps now, first side the older collider.
struct Contact {
    uint64_t first = 0;
    uint64_t second = 0;
    Ref<BoxCollider> a;
    Ref<BoxCollider> b;

    bool operator<(const Contact& o) const { return first != o.first ? first < o.first : second < o.second; }
};

// The nearest hit among colliders that take part and whose layer is in the mask.
struct PickCallback : btCollisionWorld::RayResultCallback {
    explicit PickCallback(uint32_t layerMask) : mask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
        if (!e) return false;  // a body without a collider
        const BoxCollider& c = *e->collider;
        return c.participates() && (Layers::Mask(c.sceneObject().layer()) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        // Bullet only offers hits nearer than the best so far.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return result.m_hitFraction;
    }

    uint32_t mask;
};

}  // namespace

struct Physics::Impl {
    Impl() {
        dispatcher.setNearCallback(&NearCallback);
        world.setGravity(btVector3(0.0f, kGravity, 0.0f));
        // Only what moves needs new bounds each step; our sync updates the rest when it moves.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& b : bodies) RemoveBody(*b);
        for (auto& c : colliders) RemoveCollider(*c);
    }

    void Sync();
    void SyncBody(BodyEntry& b);
    void SyncCollider(ColliderEntry& e, bool anyBodies);
    bool RefreshBox(ColliderEntry& e);
    int CarryingBodyId(const SceneObject& o) const;
    void ApplyPendingForces();
    void FollowBodies();
    void FindContacts();
    void DeliverContacts();

    void RemoveCollider(ColliderEntry& e) {
        if (!e.inWorld) return;
        world.removeCollisionObject(&e.object);
        e.inWorld = false;
    }
    void RemoveBody(BodyEntry& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(&b.body);
        b.inWorld = false;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btVector3 gravity{0.0f, kGravity, 0.0f};

    // In registration order, which is the order in which the Bullet side is built.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    int nextBodyId = 1;

    // Reused every step: pairs overlapping now, in the last step, and the new ones.
    std::vector<Contact> overlaps;
    std::vector<Contact> previous;
    std::vector<Contact> enters;
};

Physics::Physics() : m_Impl(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

Physics& Physics::Current() {
    return Engine::Current().physics();
}

std::size_t Physics::colliderCount() const {
    return m_Impl->colliders.size();
}
std::size_t Physics::bodyCount() const {
    return m_Impl->bodies.size();
}

void Physics::Register(BoxCollider& collider) {
    if (collider.m_Entry) return;
    m_Impl->colliders.push_back(std::make_unique<ColliderEntry>(collider));
    collider.m_Entry = m_Impl->colliders.back().get();
}

void Physics::Unregister(BoxCollider& collider) {
    ColliderEntry* e = collider.m_Entry;
    if (!e) return;
    Impl& w = *m_Impl;
    w.RemoveCollider(*e);
    // A body must not keep a shape that is about to go; the next sync gives it another.
    for (auto& b : w.bodies) {
        if (b->collider != e) continue;
        w.RemoveBody(*b);
        b->collider = nullptr;
        b->body.setCollisionShape(&b->defaultShape);
        b->body.setUserPointer(nullptr);
    }
    std::erase_if(w.colliders, [e](const auto& p) { return p.get() == e; });
    collider.m_Entry = nullptr;
}

void Physics::Register(Rigidbody& body) {
    if (body.m_Entry) return;
    m_Impl->bodies.push_back(std::make_unique<BodyEntry>(body, m_Impl->nextBodyId++));
    body.m_Entry = m_Impl->bodies.back().get();
}

void Physics::Unregister(Rigidbody& body) {
    BodyEntry* b = body.m_Entry;
    if (!b) return;
    Impl& w = *m_Impl;
    w.RemoveBody(*b);
    for (auto& c : w.colliders)
        if (c->carrier == b) c->carrier = nullptr;
    std::erase_if(w.bodies, [b](const auto& p) { return p.get() == b; });
    body.m_Entry = nullptr;
}

// --- Colliders and bodies follow the scene ---

void Physics::Impl::Sync() {
    for (auto& c : colliders) c->carrier = nullptr;
    // Bodies first: a collider carried by a body leaves the world as a collider of its own.
    for (auto& b : bodies) SyncBody(*b);
    const bool anyBodies = !bodies.empty();
    for (auto& c : colliders) SyncCollider(*c, anyBodies);
}

bool Physics::Impl::RefreshBox(ColliderEntry& e) {
    const BoxCollider& c = *e.collider;
    const SceneObject& o = c.sceneObject();
    const Mat4& matrix = o.localToWorld();
    if (matrix == e.matrix && c.center() == e.center && c.size() == e.size) return false;
    e.matrix = matrix;
    e.center = c.center();
    e.size = c.size();
    const Vec3 half = glm::max(glm::abs(c.size() * o.lossyScale()) * 0.5f, Vec3(kMinHalfExtent));
    const btVector3 halfExtents = ToBt(half);
    if (halfExtents != e.halfExtents) {
        e.halfExtents = halfExtents;
        e.shape = btBoxShape(halfExtents);
    }
    e.object.setWorldTransform(BoxTransform(o, c.center()));
    return true;
}

int Physics::Impl::CarryingBodyId(const SceneObject& o) const {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        for (std::size_t i = 0; i < p->componentCount(); ++i) {
            const auto* r = dynamic_cast<const Rigidbody*>(p->GetComponentAt(i));
            if (r && r->m_Entry && r->m_Entry->inWorld) return r->m_Entry->id;
        }
    }
    return 0;
}

void Physics::Impl::SyncBody(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    SceneObject& o = rb.sceneObject();
    if (!rb.isActiveAndEnabled() || rb.isDestroying()) {
        RemoveBody(b);
        b.placed = false;
        return;
    }

    // The body's shape: the first collider of its object that takes part.
    ColliderEntry* ce = nullptr;
    for (std::size_t i = 0; i < o.componentCount() && !ce; ++i) {
        auto* c = dynamic_cast<BoxCollider*>(o.GetComponentAt(i));
        if (c && c->m_Entry && !c->m_Entry->carrier && c->participates()) ce = c->m_Entry;
    }
    if (ce) {
        ce->carrier = &b;
        RefreshBox(*ce);
    }

    const bool trigger = ce && ce->collider->isTrigger();
    const bool kinematic = rb.m_IsKinematic;
    btCollisionShape* shape = ce ? static_cast<btCollisionShape*>(&ce->shape) : &b.defaultShape;
    const int flags = (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0) |
                      (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    const int group = trigger ? kTrigger : kinematic ? kKinematic : kDynamic;
    const int mask = trigger ? kAll : kinematic ? kAll ^ (kStatic | kKinematic) : kAll;

    // Bullet wants a body out of the world while its shape or kind changes.
    const bool reshaped = b.collider != ce;
    const bool rebuild = !b.inWorld || reshaped || b.body.getCollisionShape() != shape || flags != b.flags ||
                         group != b.group || mask != b.mask;
    // Another box has another centre: the body starts again from where its object is.
    if (reshaped) b.placed = false;
    if (rebuild) {
        RemoveBody(b);
        b.collider = ce;
        b.flags = flags;
        b.group = group;
        b.mask = mask;
        b.body.setCollisionShape(shape);
        b.body.setCollisionFlags(flags);
        b.body.setUserPointer(ce);
        // Never asleep: nothing would wake a body whose support is moved or switched off, and the
        // game has only a handful of bodies.
        b.body.forceActivationState(DISABLE_DEACTIVATION);
    }

    const btVector3 extents = static_cast<btBoxShape*>(shape)->getHalfExtentsWithMargin();
    bool shapeChanged = false;
    if (rb.m_Mass != b.inertiaMass || extents != b.inertiaExtents) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        shape->calculateLocalInertia(rb.m_Mass, inertia);
        b.body.setMassProps(rb.m_Mass, inertia);
        b.body.updateInertiaTensor();
        b.inertiaMass = rb.m_Mass;
        b.inertiaExtents = extents;
        shapeChanged = true;
    }
    b.body.setGravity(rb.m_UseGravity ? gravity : btVector3(0.0f, 0.0f, 0.0f));

    const Vec3 center = ce ? ce->collider->center() : Vec3(0.0f);
    bool moved = false;
    if (kinematic) {
        // Bullet works out the kinematic velocity from the last transform to this one.
        const btTransform target = BoxTransform(o, center);
        if (!b.placed) b.body.setInterpolationWorldTransform(target);
        b.body.setWorldTransform(target);
        moved = true;
    } else if (!b.placed || o.position() != b.writtenPosition || o.rotation() != b.writtenRotation) {
        const btTransform target = BoxTransform(o, center);
        b.body.setWorldTransform(target);
        b.body.setInterpolationWorldTransform(target);
        b.writtenPosition = o.position();
        b.writtenRotation = o.rotation();
        moved = true;
    }
    b.placed = true;

    if (rb.m_VelocitySet) {
        b.body.setLinearVelocity(ToBt(rb.m_Velocity));
        b.body.setAngularVelocity(ToBt(rb.m_AngularVelocity));
        rb.m_VelocitySet = false;
    }

    if (rebuild) {
        world.addRigidBody(&b.body, group, mask);
        b.inWorld = true;
    } else if (moved || shapeChanged) {
        world.updateSingleAabb(&b.body);
    }
}

void Physics::Impl::SyncCollider(ColliderEntry& e, bool anyBodies) {
    BoxCollider& c = *e.collider;
    if (e.carrier || !c.participates()) {
        RemoveCollider(e);
        return;
    }
    const bool moved = RefreshBox(e);
    const bool trigger = c.isTrigger();
    const int flags =
        btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    const int group = trigger ? kTrigger : kStatic;
    const int mask = trigger ? kAll : kAll ^ kStatic;
    const bool rebuild = !e.inWorld || flags != e.flags || group != e.group || mask != e.mask;
    if (rebuild) {
        RemoveCollider(e);
        e.flags = flags;
        e.group = group;
        e.mask = mask;
        e.object.setCollisionFlags(flags);
    }

    // A collider on a body's object or below it moves with that body and must not push it.
    const int carrierId = anyBodies ? CarryingBodyId(c.sceneObject()) : 0;
    if (carrierId != e.object.getUserIndex()) {
        e.object.setUserIndex(carrierId);
        // Contacts cached under the old grouping would still push.
        if (e.inWorld)
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.object.getBroadphaseHandle(),
                                                                      &dispatcher);
    }

    if (rebuild) {
        world.addCollisionObject(&e.object, group, mask);
        e.inWorld = true;
    } else if (moved) {
        world.updateSingleAabb(&e.object);
    }
}

// --- The step ---

void Physics::Impl::ApplyPendingForces() {
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rigidbody;
        const Vec3 impulse = rb.m_PendingImpulse;
        rb.m_PendingImpulse = Vec3(0.0f);
        if (!b->inWorld || rb.m_IsKinematic || impulse == Vec3(0.0f)) continue;
        b->body.applyCentralImpulse(ToBt(impulse));
    }
}

void Physics::Impl::FollowBodies() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rigidbody;
        rb.m_Velocity = FromBt(b->body.getLinearVelocity());
        rb.m_AngularVelocity = FromBt(b->body.getAngularVelocity());
        if (rb.m_IsKinematic) continue;
        SceneObject& o = rb.sceneObject();
        const btTransform& t = b->body.getWorldTransform();
        const Quat rotation = FromBt(t.getRotation());
        const Vec3 center = b->collider ? b->collider->collider->center() : Vec3(0.0f);
        const Vec3 origin = FromBt(t.getOrigin()) - rotation * (o.lossyScale() * center);
        o.setRotation(rotation);
        o.setPosition(origin);
        b->writtenPosition = o.position();
        b->writtenRotation = o.rotation();
    }
}

void Physics::Impl::FindContacts() {
    // Bodies have moved since Bullet's own pass; their bounds and pairs must catch up.
    world.updateAabbs();
    world.computeOverlappingPairs();

    overlaps.clear();
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const auto* ea = static_cast<const ColliderEntry*>(oa->getUserPointer());
        const auto* eb = static_cast<const ColliderEntry*>(ob->getUserPointer());
        if (!ea || !eb) continue;
        BoxCollider& ca = *ea->collider;
        BoxCollider& cb = *eb->collider;
        if (!ca.isTrigger() && !cb.isTrigger()) continue;
        if (&ca.sceneObject() == &cb.sceneObject()) continue;
        if (oa->getUserIndex() > 0 && oa->getUserIndex() == ob->getUserIndex()) continue;
        // The broadphase pairs boxes whose bounds overlap; only boxes that share volume count.
        if (!ToBox(oa->getWorldTransform(), ea->halfExtents)
                 .Overlaps(ToBox(ob->getWorldTransform(), eb->halfExtents)))
            continue;
        const bool aFirst = ca.creationSerial() < cb.creationSerial();
        Contact c;
        c.first = aFirst ? ca.creationSerial() : cb.creationSerial();
        c.second = aFirst ? cb.creationSerial() : ca.creationSerial();
        c.a = aFirst ? &ca : &cb;
        c.b = aFirst ? &cb : &ca;
        overlaps.push_back(c);
    }
    std::sort(overlaps.begin(), overlaps.end());

    enters.clear();
    for (const Contact& c : overlaps)
        if (!std::binary_search(previous.begin(), previous.end(), c)) enters.push_back(c);
    previous.swap(overlaps);
}

namespace {
void SendTriggerEnter(SceneObject& target, BoxCollider& other) {
    // Components added by a callback hear about it too; ones it disables or dooms do not.
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        if (c->isActiveAndEnabled() && !c->isDestroying()) c->OnTriggerEnter(other);
    }
}
}  // namespace

void Physics::Impl::DeliverContacts() {
    for (std::size_t i = 0; i < enters.size(); ++i) {
        // Resolved afresh for each side: a callback may add colliders (growing nothing we hold) or ask
        // for destructions, which wait for the end of the frame, but no pointer is trusted across it.
        const Ref<BoxCollider> a = enters[i].a;
        const Ref<BoxCollider> b = enters[i].b;
        if (BoxCollider* ca = a.get(); ca && b) SendTriggerEnter(ca->sceneObject(), *b);
        if (BoxCollider* cb = b.get(); cb && a) SendTriggerEnter(cb->sceneObject(), *a);
    }
}

void Physics::Step(float dt) {
    Impl& w = *m_Impl;
    w.Sync();
    w.ApplyPendingForces();
    // No sub-stepping and no interpolation: exactly one simulation step of dt.
    w.world.stepSimulation(dt, 0);
    w.FollowBodies();
    w.FindContacts();
    w.DeliverContacts();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const {
    hit = RaycastHit{};
    const Vec3 direction = math::NormalizedOrZero(ray.direction);
    if (!(maxDistance > 0.0f) || direction == Vec3(0.0f)) return false;
    // Taps come before the frame's physics step: take colliders where they are now.
    m_Impl->Sync();
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + direction * maxDistance);
    PickCallback pick(layerMask);
    m_Impl->world.rayTest(from, to, pick);
    if (!pick.hasHit()) return false;
    const auto* e = static_cast<const ColliderEntry*>(pick.m_collisionObject->getUserPointer());
    hit.collider = e->collider;
    hit.distance = pick.m_closestHitFraction * maxDistance;
    hit.point = ray.origin + direction * hit.distance;
    return true;
}

}  // namespace ym
