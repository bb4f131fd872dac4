#pragma once
// The grain of rock surfaces, made in code: fine speckle over soft blotches,
// so each mip level the texture quality drops is visible up close.
#include <string>

namespace Emberwild::Models {

inline constexpr const char* kStoneTexture = "Nature/Stone";
inline constexpr int kStoneTextureSize = 256; // texels a side: 9 mip levels, more than the quality can drop

// Registers the texture in the engine's texture library (once) and returns its id.
const std::string& StoneTexture();

} // namespace Emberwild::Models
