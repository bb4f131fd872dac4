#pragma once
// Building pieces and placeables as template parts made of generated boxes:
// every part is a child of the given template root, Y up, and shares one
// mesh and one material per finish with all other copies.
#include "base/math/Vector3.h"
#include "engine/core/Transform.h"
#include "engine/view/Material.h"

namespace Emberwild::Models {

enum class Finish { Wood, DarkWood, Stone, Steel, Cloth, Ember, Glass };

Engine::MaterialPtr FinishMaterial(Finish finish);
// A translucent material for previews (the placement flow tints it).
Engine::MaterialPtr PreviewMaterial();
// A box part centred at `center` with `size`, turned by `euler` degrees.
Engine::GameObject* BoxPart(Engine::Transform& root, const char* name, Engine::Vector3 center, Engine::Vector3 size,
                            Finish finish, Engine::Vector3 euler = Engine::Vector3::Zero());
// A cylinder part standing along Y.
Engine::GameObject* PostPart(Engine::Transform& root, const char* name, Engine::Vector3 center, float radius,
                             float height, Finish finish);

} // namespace Emberwild::Models
