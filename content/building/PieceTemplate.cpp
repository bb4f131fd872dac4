/*
 * Makes the common root of a placeable piece and files it in the template registry under
 * "Placement/" plus its name. MakePieceTemplate comes first; AddBlock and AddSocket then extend
 * the piece it returns. Sockets reach other pieces through FindPieceTemplate, so those pieces have
 * to be registered before the socket is added.
 */
#include "content/building/PieceTemplate.h"

#include "content/models/PieceModels.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/building/BuildingLayers.h"
#include "game/building/PlacedPiece.h"
#include "game/building/Socket.h"
#include "game/core/EntityEventHandler.h"
#include "game/items/ItemDatabase.h"
#include "game/vitals/PieceVitals.h"

using namespace Engine;

namespace Emberwild::Content {
namespace {

// The clip is made on the first call and shared by all pieces.
AudioClipPtr BuildKnock() {
    static const AudioClipPtr knock = AudioClip::Tone("Build Knock", 150.0f, 0.12f);
    return knock;
}

std::vector<RequiredItem> CostOf(const std::string& name, const ItemDatabase& database) {
    // Pieces are built, not crafted: the recipe is read off the item, whatever its craftable flag.
    ItemDataPtr item;
    // An unknown item or one without a recipe gives an empty cost, not an error.
    const Recipe* recipe = database.FindItemByName(name, item) ? item->Recipe() : nullptr;
    return recipe ? recipe->RequiredItems() : std::vector<RequiredItem>{};
}

} // namespace

Building::BuildingPiece* MakePieceTemplate(const std::string& name, Building::BuildingSpace space,
                                           const ItemDatabase& database) {
    GameObject* root = GameObject::CreateTemplate(name);
    root->SetLayer(Building::kBuildingLayer);
    Building::BuildingPiece* piece = root->AddComponent<Building::BuildingPiece>();
    piece->m_PieceName = name;
    piece->m_NeededSpace = space;
    piece->m_RequiredItems = CostOf(name, database);
    piece->m_RotationAxis = {0.0f, 1.0f, 0.0f}; // the models stand on Y
    // The default for pieces; foundations and free-standing placeables switch it off after this
    // returns.
    piece->m_RequiresSockets = true;
    piece->m_PreviewMat = Models::PreviewMaterial();
    piece->m_BuildAudio.m_Sounds = {BuildKnock()};
    root->AddComponent<EntityEventHandler>();
    root->AddComponent<PieceVitals>();
    root->AddComponent<Building::PlacedPiece>();
    GameObject::DontDestroyOnLoad(root); // templates outlive the scenes that place them
    // The piece is registered while still bare, so it can be found by name before its caller has
    // added models, boxes or bounds.
    Templates::Register("Placement/" + name, *root);
    return piece;
}

void AddBlock(Building::BuildingPiece& piece, Vector3 center, Vector3 size) {
    // Each call adds one more box, so a piece with an opening is made of several.
    BoxCollider* box = piece.gameObject().AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
}

void AddSocket(Building::BuildingPiece& piece, Vector3 position, float yaw, const std::vector<SocketOffset>& offsets) {
    GameObject* object = GameObject::CreateTemplate("Socket", &piece.transform());
    object->SetLayer(Building::kBuildingLayer);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    Building::Socket* socket = object->AddComponent<Building::Socket>();
    socket->m_Radius = 0.5f;
    // A name that is not registered is skipped silently, and the socket then never offers that
    // piece. The list keeps pointers to the templates themselves, which is why these must stay
    // alive.
    for (const SocketOffset& offset : offsets)
        if (Building::BuildingPiece* accepted = FindPieceTemplate(offset.piece))
            socket->m_PieceOffsets.push_back({accepted, offset.position, offset.euler});
}

Building::BuildingPiece* FindPieceTemplate(const std::string& name) {
    GameObject* object = Templates::Find("Placement/" + name);
    return object ? object->GetComponent<Building::BuildingPiece>() : nullptr;
}

} // namespace Emberwild::Content
