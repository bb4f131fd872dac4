#pragma once
// The flash of a refused entry, shared by the host and password panels: the
// field's normal colour jumps to pure red and blends back to its own colour
// over half a second; `animated` is cleared when the flash is over.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class InputField;
}

namespace Emberwild {

// The routine reads `animated` through its owner, which stops it on destruction.
Engine::Routine FieldError(Engine::Ref<Engine::InputField> field, bool& animated);

} // namespace Emberwild
