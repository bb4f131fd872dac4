#pragma once
// Process-wide drawing settings the game chooses and the window applies.
namespace Engine {

class QualitySettings {
public:
    // Mip levels of world textures skipped when drawn: 0 full resolution, 1 half, 2 a quarter, ...
    // (the renderer stops at a texture's smallest level). Widgets are never reduced.
    static int globalTextureMipmapLimit() { return s_MipmapLimit; }
    static void SetGlobalTextureMipmapLimit(int limit) { s_MipmapLimit = limit < 0 ? 0 : limit; }

    // Frames per second the window loop waits for at most; 0 or less: as fast as it draws.
    static int targetFrameRate() { return s_TargetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_TargetFrameRate = fps; }

private:
    inline static int s_MipmapLimit = 0;
    inline static int s_TargetFrameRate = -1;
};

} // namespace Engine
