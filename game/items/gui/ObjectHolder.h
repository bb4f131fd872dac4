/*
 * Groups scene objects under a name so that one call can switch the whole group on or off.
 */
#pragma once
// A named list of scene objects shown and hidden together (one item
// category's recipe slots).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Emberwild::GUISystem {

class ObjectHolder {
public:
    ObjectHolder(std::string name, std::vector<Engine::Ref<Engine::GameObject>> objectList = {})
        : m_Name(std::move(name)), m_ObjectList(std::move(objectList)) {}

    const std::string& Name() const { return m_Name; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Objects() const { return m_ObjectList; }
    void Add(Engine::GameObject& object) { m_ObjectList.emplace_back(&object); }
    void ActivateObjects(bool active) const {
        // Null references are skipped, so the rest of the group still switches. An object added
        // later keeps its own state until the next call.
        for (const auto& object : m_ObjectList)
            if (object) object->SetActive(active);
    }

private:
    std::string m_Name;
    std::vector<Engine::Ref<Engine::GameObject>> m_ObjectList;
};

} // namespace Emberwild::GUISystem
