#pragma once
// `--scenario NAME`: takes the menu's play-alone road into the map by
// itself and, once the local player stands there, builds the named scene
// around it. Known names: "crowded" (the crowded forest).
#include <string>

#include "engine/core/EngineSystem.h"

namespace Emberwild::Driver {

class ScenarioRunner final : public Engine::EngineSystem {
public:
    explicit ScenarioRunner(std::string name) : name_(std::move(name)) {}
    static bool Known(const std::string& name);
    void Frame(float dt) override;
    bool built() const { return built_; }

private:
    std::string name_;
    bool playing_ = false, built_ = false;
};

} // namespace Emberwild::Driver
