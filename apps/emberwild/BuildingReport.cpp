/*
 * Describes the building side of the running scene as JSON. BuildingState covers the menu, the
 * selection and the preview, taking the player's part from the hub it is given; PlacedObjects
 * lists the pieces that stand in the world. Both look the scene objects up anew at each call and
 * keep nothing in between. What is absent comes out as null, zero or an empty object, so the
 * top-level keys of BuildingState stay the same.
 */
#include "apps/emberwild/BuildingReport.h"

#include "engine/core/GameObject.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/Door.h"
#include "game/building/PlacedPiece.h"
#include "game/building/gui/BuildingMenu.h"
#include "game/core/EntityEventHandler.h"
#include "game/core/PlayerEventHandler.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Vec(Engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }
// w comes last, so no rotation reads [0, 0, 0, 1].
json Quat(Engine::Quaternion q) { return json::array({q.x, q.y, q.z, q.w}); }

// Null says that there is no such object, which a reader can tell from false for one that is
// switched off. Both arms are wrapped in json because ?: needs one common type.
json Shown(const Engine::Ref<Engine::GameObject>& object) {
    return object ? json(object->activeSelf()) : json(nullptr);
}

json Preview(const Building::BuildingHelpers* helpers) {
    // Must come first: the lines below use the preview and its piece without testing them.
    if (!helpers || !helpers->PreviewExists()) return nullptr;
    const Engine::Transform& t = helpers->Preview()->transform();
    const Engine::Color c = helpers->PreviewColor();
    return {{"name", helpers->CurrentPreviewPiece()->Name()},
            {"position", Vec(t.position())},
            {"rotation", Quat(t.rotation())},
            {"allowed", helpers->PlacementAllowed()},
            {"snapped", helpers->HasSocket()},
            {"color", json::array({c.r, c.g, c.b, c.a})}};
}

} // namespace

json BuildingState(const PlayerEventHandler& hub) {
    const auto* menu = Engine::GameObject::FindObjectOfType<GUISystem::BuildingMenu>(true);
    const auto* helpers = Engine::GameObject::FindObjectOfType<Building::BuildingHelpers>(true);
    const Engine::Ref<Building::BuildingPiece> selected = hub.SelectedBuildable.Get();
    const GUISystem::BuildingCategory* category = menu ? menu->SelectedCategory() : nullptr;
    // A default json would be null; starting from an object makes the report hold {} when there is
    // no menu.
    json controls = json::object();
    if (menu)
        controls = {{"ControlButtons", Shown(menu->ControlButtons)},
                    {"BuildButtons", Shown(menu->BuildButtons)},
                    {"Hotbar", Shown(menu->Hotbar)}};
    // nlohmann::json turns a braced list of pairs that each begin with a string into an object, so
    // an entry of another shape would change the whole result into an array.
    return {{"menu_open", hub.SelectBuildable.Active()},
            {"category", category ? json(category->CategoryName()) : json(nullptr)},
            {"selected", selected ? json(selected->Name()) : json(nullptr)},
            {"can_show_preview", hub.CanShowObjectPreview.Get()},
            {"rotation_offset", helpers ? helpers->RotationOffset() : 0.0f},
            {"preview", Preview(helpers)},
            {"controls", controls}};
}

json PlacedObjects() {
    // Starts as an array, so a scene without placed pieces gives [] and not null.
    json objects = json::array();
    for (const Building::PlacedPiece* placed : Engine::GameObject::FindObjectsOfType<Building::PlacedPiece>()) {
        const auto* piece = placed->GetComponent<Building::BuildingPiece>();
        const auto* hub = placed->GetComponent<EntityEventHandler>();
        // The search takes in child objects, so a piece whose Door sits on a child is reported as
        // a door too.
        const auto* door = placed->GetComponentInChildren<Building::Door>();
        const Engine::Transform& t = placed->transform();
        // Without a BuildingPiece the game object's name stands in. Health is 0 without an event
        // handler, so a 0 does not by itself mean a destroyed piece.
        json entry{{"kind", door ? "door" : "piece"}, {"name", piece ? piece->Name() : placed->gameObject().name()},
                   {"position", Vec(t.position())},   {"rotation", Quat(t.rotation())},
                   {"owner_id", placed->OwnerId()},   {"health", hub ? hub->Health.Get() : 0.0f}};
        // The key exists only for doors, so a reader has to look at "kind" first.
        if (door) entry["open"] = door->Open();
        objects.push_back(std::move(entry));
    }
    return objects;
}

} // namespace Emberwild::Driver
