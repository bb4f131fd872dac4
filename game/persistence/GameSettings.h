#pragma once
// The three settings as the preference store keeps them, read one way by the
// settings page and by the map: a stored value outside what the page offers
// (a draw distance of 0, a texture quality of 9) is brought into range with
// a warning, so the far plane is never 0 and the mip limit never negative.
namespace Emberwild {

struct GameSettings {
    static constexpr const char* kSensitivity = "sensitivity";
    static constexpr const char* kDrawDistance = "draw_distance";
    static constexpr const char* kTextureQuality = "tex_quality";
    static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5.0f; // the slider's 1..50 over 10
    static constexpr int kMinDrawDistance = 2, kMaxDrawDistance = 20;      // hundreds of metres
    static constexpr int kMaxTextureQuality = 4;                           // 4 = full resolution

    float sensitivity = 1.0f;
    int drawDistance = 18;
    int textureQuality = 4;

    static GameSettings Read();
    float FarDistance() const { return static_cast<float>(drawDistance * 100); }
    int TextureLimit() const { return kMaxTextureQuality - textureQuality; }
};

} // namespace Emberwild
