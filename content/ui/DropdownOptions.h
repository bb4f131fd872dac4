#pragma once
// The open list of a drop-down: one button per option, shown while the
// drop-down is expanded. A tap on one picks it and closes the list.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace Emberwild::Content {

class DropdownOptions : public Engine::Component {
public:
    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<Engine::GameObject> list;

protected:
    void LateUpdate() override {
        if (dropdown && list && list->activeSelf() != dropdown->isExpanded()) list->SetActive(dropdown->isExpanded());
    }
};

} // namespace Emberwild::Content
