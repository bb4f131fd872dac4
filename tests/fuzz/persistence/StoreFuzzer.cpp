// The device's store file is whatever is on the disk: any bytes open without
// a fault, and the player record read from them comes out safe to apply
// (vitals 0..100, finite angles, no negative slot) whether or not its check holds.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/PlayerSave.h"
#include "game/persistence/PlayerSaveData.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("ew-store-fuzz-" + std::to_string(::getpid()));
    static const bool quiet = (Engine::Log::SetEcho(false), true);
    (void)quiet;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        Engine::PreferenceStore store(file);
        const Emberwild::PlayerSaveData d = Emberwild::PlayerSaveData::Read(store).Checked();
        for (float vital : {d.Health, d.Stamina, d.Food, d.Water})
            if (!(vital >= 0.0f && vital <= 100.0f)) std::abort();
        if (!std::isfinite(d.RotX) || !std::isfinite(d.RotY) || d.FPSItemIndex < 0) std::abort();
        (void)Emberwild::PlayerSave::Record().Verifies(store);
    }
    fs::remove_all(dir);
    return 0;
}
