/*
 * Boils the drawn state of a frame down to one 64-bit number and reports whether it differs from
 * the number kept from the previous call. Update asks Fingerprint for the new number, which feeds
 * screen size, cameras, lights, models, particles, labels and canvases, in that order, through one
 * running Hash. The hash depends on order, so the same items gathered in another sequence count as
 * a change. Only the last number and a flag for its validity outlive a call.
 */
#include "platform/idle/PictureWatch.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

// FNV-1a over the values a picture is made of: two frames alike in every one hash alike, and two
// that differ anywhere hash alike only by a chance of one in 2^64.
class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Each byte is mixed in before the multiply, which wraps modulo 2^64, so a byte's place
        // matters as well as its value.
        for (std::size_t i = 0; i < size; ++i) m_Value = (m_Value ^ p[i]) * 0x100000001B3ull;
    }
    template <class T>
    void Add(const T& value) {
        // Values enter as raw bytes: a pointer counts by its address, not by what it points to,
        // and a struct's padding would count too.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof(T));
    }
    void Add(const std::string& text) {
        // The length marks where a string ends: "ab" then "c" feeds 2ab1c, "a" then "bc" feeds
        // 1a2bc, where the letters alone would both give abc.
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t value() const { return m_Value; }

private:
    // Must not be zero: from zero, leading zero bytes would leave the value at zero however many
    // there were.
    uint64_t m_Value = 0xCBF29CE484222325ull;
};

// Shared by world labels and canvas texts, so a property added here counts for both.
void AddText(Hash& h, const Text& text) {
    h.Add(text.text());
    h.Add(text.color());
    h.Add(text.fontSize());
    h.Add(text.alignment());
    h.Add(text.verticalAlignment());
    h.Add(text.bold());
    h.Add(text.wrap());
    h.Add(text.lineSpacing());
    h.Add(text.shrinkToFit());
    h.Add(text.minFontSize());
    h.Add(text.outlineColor());
    h.Add(text.outlineWidth());
}

}  // namespace

bool PictureWatch::Update(const ScreenState& screen, const FrameScene& scene) {
    const uint64_t fingerprint = Fingerprint(screen, scene);
    // Compared before m_Last is overwritten. Fingerprints 7, 7, 9 from a fresh start give true,
    // false, true.
    const bool changed = !m_Known || fingerprint != m_Last;
    m_Last = fingerprint;
    m_Known = true;
    return changed;
}

// A drawn property left out here can change without Update noticing, so whatever the renderer
// newly reads must be added.
uint64_t PictureWatch::Fingerprint(const ScreenState& screen, const FrameScene& scene) {
    Hash h;
    h.Add(screen.width);
    h.Add(screen.height);

    for (const Camera* c : scene.cameras()) {
        h.Add(c);
        h.Add(c->sceneObject().localToWorld());
        h.Add(c->sceneObject().tag());
        h.Add(c->clearFlags());
        h.Add(c->backgroundColor());
        h.Add(c->orthographic());
        h.Add(c->orthographicSize());
        h.Add(c->fieldOfView());
        h.Add(c->nearClip());
        h.Add(c->farClip());
        h.Add(c->depth());
        h.Add(c->cullingMask());
    }

    for (const Light* l : scene.lights()) {
        h.Add(l->sceneObject().localToWorld());
        h.Add(l->color());
        h.Add(l->intensity());
        h.Add(l->shadows());
        h.Add(l->shadowStrength());
        h.Add(l->ambient());
        h.Add(l->cullingMask());
    }

    for (const auto& [r, filter] : scene.models()) {
        // A renderer without a filter or mesh still adds a null address, so gaining or losing its
        // mesh changes the result.
        const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
        h.Add(r);
        h.Add(mesh);
        // Which part of the mesh each material takes is read at every draw.
        if (mesh)
            for (const auto& [first, count] : mesh->submeshes) {
                h.Add(first);
                h.Add(count);
            }
        h.Add(r->sceneObject().localToWorld());
        h.Add(r->sceneObject().layer());
        h.Add(r->castShadows());
        h.Add(r->receiveShadows());
        h.Add(r->isStatic());
        for (const MaterialRef& m : r->sharedMaterials()) {
            // Added before the null check, so emptying a material slot counts as a change too.
            h.Add(m.get());
            if (!m) continue;
            h.Add(m->color());
            h.Add(m->transparent());
            h.Add(m->lit());
        }
    }

    for (const ParticleSystem* s : scene.particleSystems()) {
        h.Add(s->sceneObject().layer());
        for (const ParticleSystem::Particle& p : s->particles()) {
            h.Add(p.position);
            h.Add(p.color);
            h.Add(p.size);
            h.Add(p.age);
        }
    }

    for (const Text* t : scene.labels()) {
        h.Add(t->sceneObject().localToWorld());
        h.Add(t->sceneObject().layer());
        AddText(h, *t);
    }

    // By index, because drawList finds a canvas's items by the canvas's position.
    for (std::size_t c = 0; c < scene.canvases().size(); ++c) {
        h.Add(scene.canvases()[c]->viewProjection());
        for (const UISystem::DrawItem& item : scene.drawList(c)) {
            h.Add(item.graphic);
            h.Add(item.localToWorld);
            h.Add(item.rect);
            h.Add(item.alpha);
            if (item.image) {
                const Image& i = *item.image;
                h.Add(i.color());
                h.Add(i.sprite());
                h.Add(i.fillMethod());
                h.Add(i.fillAmount());
                h.Add(i.fillClockwise());
                h.Add(i.cornerRadius());
                h.Add(i.preserveAspect());
            }
            if (item.text) AddText(h, *item.text);
        }
    }
    return h.value();
}

}  // namespace ym
