#pragma once
// The component on the root of every buildable: what it costs, how big it
// is, which space it fills, how it looks as a preview and which sockets it
// offers. A piece made from its template is placed; only the placement flow
// turns a local copy into a preview.
#include <string>
#include <utility>
#include <vector>

#include "base/math/Vector3.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/view/Material.h"
#include "engine/view/MeshFilter.h"
#include "engine/view/MeshRenderer.h"
#include "game/building/BuildingSpace.h"
#include "game/building/PieceState.h"
#include "game/core/SoundPlayer.h"
#include "game/items/RequiredItem.h"

namespace Emberwild::Building {

class Socket;

// A box in the piece's local frame.
struct PieceBox {
    Engine::Vector3 center;
    Engine::Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

// A box in the world: its orientation is the piece's rotation.
struct WorldBox {
    Engine::Vector3 center;
    Engine::Vector3 halfExtents;
};

class BuildingPiece : public Engine::Component {
public:
    using MaterialSet = std::vector<std::pair<Engine::Ref<Engine::MeshRenderer>, std::vector<Engine::MaterialPtr>>>;

    // Authored.
    std::string m_PieceName;
    std::vector<RequiredItem> m_RequiredItems;
    Engine::Vector3 m_RotationAxis{0.0f, 0.0f, 1.0f};
    PieceBox m_Bounds;
    Engine::Ref<Engine::MeshFilter> m_MainMesh; // first one in the children when unset
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_IgnoredRenderers;
    std::vector<Engine::Ref<Engine::Collider>> m_IgnoredColliders;
    BuildingSpace m_NeededSpace = BuildingSpace::None;
    bool m_RequiresSockets = false;
    float m_OutOfGroundHeight = 0.0f; // 0: rests on the ground; above 0: floats within this of eye level
    bool m_AllowUnderTerrainMovement = false;
    bool m_EnableTP = false;
    PieceBox m_TPBox;
    SoundPlayer m_BuildAudio;
    Engine::Ref<Engine::GameObject> m_PlacementFX; // an effect template, or none
    Engine::MaterialPtr m_PreviewMat;

    const std::string& Name() const { return m_PieceName; }
    const std::vector<RequiredItem>& RequiredItems() const { return m_RequiredItems; }
    Engine::Vector3 RotationAxis() const { return m_RotationAxis; }
    Engine::MeshFilter* MainMesh() const { return m_MainMesh.Get(); }
    BuildingSpace NeededSpace() const { return m_NeededSpace; }
    bool RequiresSockets() const { return m_RequiresSockets; }
    float OutOfGroundHeight() const { return m_OutOfGroundHeight; }
    bool AllowUnderTerrainMovement() const { return m_AllowUnderTerrainMovement; }
    const SoundPlayer& BuildAudio() const { return m_BuildAudio; }
    SoundPlayer& BuildAudio() { return m_BuildAudio; }
    Engine::GameObject* PlacementFX() const { return m_PlacementFX.Get(); }
    const std::vector<Engine::Ref<Socket>>& Sockets() const { return m_Sockets; }
    PieceState State() const { return m_State; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Renderers() const { return m_Renderers; }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return m_Colliders; }

    // The authored bounds in the world; half extents stay as authored.
    WorldBox Bounds() const;
    void SetState(PieceState state);
    // Every slot of every renderer gets `material` (the arrays keep their length).
    void SetMaterials(const Engine::MaterialPtr& material);
    void SetMaterials(const MaterialSet& materials);
    bool HasCollider(const Engine::Collider* collider) const;
    // The terrain-protection box touches terrain (false when the test is off).
    bool IsBlockedByTerrain() const;

protected:
    void Awake() override;

private:
    void Initialize();
    Engine::Vector3 ToWorld(const PieceBox& box) const;

    MaterialSet m_InitialMaterials;
    std::vector<Engine::Ref<Socket>> m_Sockets;
    PieceState m_State = PieceState::Placed;
    std::vector<Engine::Ref<Engine::Collider>> m_Colliders;
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers;
    bool m_Initialized = false;
};

} // namespace Emberwild::Building
