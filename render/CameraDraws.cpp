/*
 * Sorts a camera's renderers each frame into instanced batches or single draw items. Collect
 * rebuilds the entry list through Relist when the renderer list changed, then walks it: hidden,
 * out-of-range and meshless renderers leave their batch, those with one opaque material go through
 * Place, and the rest are appended to the caller's lists. Entries carry the cached state between
 * calls, and the batches hold instances through the slots inside them.
 */
#include "render/CameraDraws.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"

using namespace Engine;

namespace Render {

// Marks and sweeps: listed renderers get their flag set, then entries without it are erased and
// the flag is cleared for next time. Going from A, B to B, C erases A. The pointers in order_
// survive the erasing and any rehash, because an unordered_map never moves its elements.
void CameraDraws::Relist(const std::vector<MeshRenderer*>& renderers) {
    order_.clear();
    for (MeshRenderer* renderer : renderers) {
        Entry& entry = entries_[renderer];
        // A renderer at the address of a gone one inherits its entry: every
        // cached value is checked again before use, and the slot moves.
        entry.renderer = renderer;
        entry.object = &renderer->gameObject();
        entry.transform = &renderer->transform();
        entry.listed = true;
        order_.push_back(&entry);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.listed) {
            it->second.listed = false;
            ++it;
            continue;
        }
        // The slot lives inside the entry, so it must leave its batch before the erase destroys
        // it.
        batches_.Remove(it->second.slot);
        it = entries_.erase(it);
    }
}

// A crowded scene's walk is bound by memory, not by work: each renderer, its
// object and its transform lie apart, and most are only looked at. Asking
// for the entries two steps ahead, and for what the entries one step ahead
// point to, overlaps those waits.
void CameraDraws::Fetch(std::size_t at) const {
    // At step 8 this reads entry 16, which step 0 asked for, and requests the three objects it
    // points to.
    constexpr std::size_t kAhead = 8;
    if (at + 2 * kAhead < order_.size()) __builtin_prefetch(order_[at + 2 * kAhead]);
    if (at + kAhead >= order_.size()) return;
    const Entry* ahead = order_[at + kAhead];
    __builtin_prefetch(ahead->renderer);
    __builtin_prefetch(ahead->object);
    __builtin_prefetch(ahead->transform);
}

// Does nothing for an entry that is not placed, so Collect may call it every frame. Dropping the
// shape also makes the next Place fetch it again.
void CameraDraws::Unplace(Entry& entry) {
    if (!entry.slot.placed()) return;
    batches_.Remove(entry.slot);
    entry.shape.reset();
    entry.material.reset();
}

// Needs a mesh and a material that are not null, and an entry whose model is already up to date.
void CameraDraws::Place(Entry& entry, const MeshPtr& mesh, const MaterialPtr& material, MeshShapes& shapes) {
    if (entry.mesh != mesh.get() || entry.meshVersion != mesh->version() || !entry.shape ||
        entry.shapeVersion != entry.shape->version()) {
        entry.mesh = mesh.get();
        entry.meshVersion = mesh->version();
        entry.shape = shapes.Shape(mesh);
        entry.shapeVersion = entry.shape->version();
        // With the transform at stamp 7 and placedStamp also 7, a new shape alone would look
        // unchanged below; zero breaks that match.
        entry.placedStamp = 0;
    }
    // The material's values are compared as well as its pointer, since a shared material can be
    // recoloured in place.
    const bool same = entry.slot.placed() && entry.placedStamp == entry.stamp && entry.material == material &&
                      entry.tint == material->color && entry.glow == material->emission &&
                      entry.unlit == material->unlit && entry.texture == material->texture;
    if (same) return;
    batches_.Place(entry.slot, entry.shape, material, entry.model);
    entry.placedStamp = entry.stamp;
    entry.material = material;
    entry.tint = material->color;
    entry.glow = material->emission;
    entry.unlit = material->unlit;
    entry.texture = material->texture;
}

void CameraDraws::Collect(const std::vector<MeshRenderer*>& renderers, std::uint64_t listVersion, const View& view,
                          MeshShapes& shapes, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
    // The size test also catches a first call with version 0, which equals the initial
    // listVersion_.
    if (listVersion != listVersion_ || order_.size() != renderers.size()) {
        Relist(renderers);
        listVersion_ = listVersion;
    }
    matricesRefreshed_ = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Fetch(i);
        Entry* entry = order_[i];
        MeshRenderer& renderer = *entry->renderer;
        // Tested before the matrix, so a hidden renderer costs no refresh; its old stamp brings
        // the matrix up to date once it shows again.
        if (!renderer.visible() || !view.camera->SeesLayer(entry->object->layer())) {
            Unplace(*entry);
            continue;
        }
        const Transform& t = *entry->transform;
        if (t.changeStamp() != entry->stamp) {
            entry->position = t.position();
            entry->model = Matrix4x4::TRS(entry->position, t.rotation(), t.lossyScale());
            entry->stamp = t.changeStamp();
            ++matricesRefreshed_;
        }
        // Before anything else: most parts of a forest are out of their range.
        if (view.drawRanges && !renderer.InDrawRange(entry->position, view.eye)) {
            Unplace(*entry);
            continue;
        }
        // Only a found filter is remembered; a renderer without one is asked again on each walk
        // that gets this far.
        if (!entry->filter) entry->filter = renderer.GetComponent<MeshFilter>();
        const MeshFilter* filter = entry->filter.Get();
        if (!filter || !filter->mesh) {
            Unplace(*entry);
            continue;
        }
        const std::vector<MaterialPtr>& materials = renderer.sharedMaterials;
        // One see-through material sends the whole renderer to the transparent list, even beside
        // opaque ones; null materials are ignored.
        const bool anyTransparent =
            std::any_of(materials.begin(), materials.end(), [](const MaterialPtr& m) { return m && m->transparent(); });
        if (view.instancing && !anyTransparent && materials.size() == 1 && materials.front()) {
            Place(*entry, filter->mesh, materials.front(), shapes);
            continue;
        }
        // It may have been instanced last frame and would otherwise be drawn twice.
        Unplace(*entry);
        const Vector3 centre = entry->model.MultiplyPoint3x4(filter->mesh->bounds().center);
        // The item points at the renderer's own material list, so it must be used before that
        // renderer or its list goes away.
        const DrawItem item{filter->mesh, &materials, entry->model, Vector3::Distance(centre, view.eye)};
        (anyTransparent ? transparent : opaque).push_back(item);
    }
}

} // namespace Render
