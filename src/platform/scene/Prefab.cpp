/*
 * Builds object trees by running a template's builder between BeginBatch and EndBatch, so the
 * caller gets the root only after the batch has closed.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/SceneObject.h"

namespace ym {

SceneObject* Prefab::Instantiate(SceneObject* parent) const {
    ObjectLifecycle& lifecycle = CurrentLifecycle();
    lifecycle.BeginBatch();
    SceneObject* root = m_Builder(parent);
    lifecycle.EndBatch();
    return root;
}

SceneObject* Instantiate(const PrefabRef& prefab, SceneObject* parent) {
    return prefab ? prefab->Instantiate(parent) : nullptr;
}

}  // namespace ym
