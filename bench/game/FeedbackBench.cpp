// The moderation panel with 1,000 feedback rows, against the same panel with
// 10 rows in the same process: reading the backend's reply and building the
// rows (a refresh), and one menu frame with the rows shown. Report ratios
// (1000 / 10), never the times alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "content/menu/FeedbackScreens.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "game/online/ModerationManager.h"

namespace {

using namespace Engine;
using nlohmann::json;

json Reply(int rows) {
    json items = json::array();
    for (int i = 0; i < rows; ++i)
        items.push_back({{"id", std::to_string(i)},
                         {"playerId", "PLAYER" + std::to_string(i % 37)},
                         {"nickname", i % 3 ? "Survivor" + std::to_string(1000 + i % 9000) : ""},
                         {"category", i % 2 ? "bug" : "idea"},
                         {"message", std::string(80 + i % 200, 'm')},
                         {"version", "0.1.0"},
                         {"platform", "Android"},
                         {"device", "Pixel 7"},
                         {"ts", "2026-12-25T21:00:00Z"},
                         {"resolved", i % 5 == 0}});
    return {{"items", std::move(items)}, {"error", ""}};
}

struct Menu {
    HeadlessLoop loop;
    Emberwild::ModerationManager* panel = nullptr;
    Menu() {
        Log::SetEcho(false);
        GameObject* canvas = Emberwild::Content::MakeCanvas("MainMenu");
        GameObject* page = Emberwild::Content::MakeWidget("MenuPage", *canvas, Emberwild::Content::Fill());
        Emberwild::Content::BuildFeedbackScreens(*canvas, *page);
        panel = GameObject::FindObjectOfType<Emberwild::ModerationManager>(true);
        loop.Step(1);
        panel->panel->SetActive(true);
    }
};

// A refresh's own work: the checked read of the reply, the old rows gone, the new ones made.
void Refresh(benchmark::State& state) {
    Menu menu;
    const json reply = Reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string reason;
        const auto result = Emberwild::GetFeedbackResult::FromJson(reply, reason);
        menu.panel->Populate(result->items);
        menu.loop.Step(1); // the replaced rows go at the frame's end
    }
    state.counters["rows"] = static_cast<double>(menu.panel->Rows().size());
}

void ShownFrame(benchmark::State& state) {
    Menu menu;
    std::string reason;
    menu.panel->Populate(
        Emberwild::GetFeedbackResult::FromJson(Reply(static_cast<int>(state.range(0))), reason)->items);
    menu.loop.Step(2);
    for (auto _ : state) menu.loop.Step(1);
}

} // namespace

BENCHMARK(Refresh)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShownFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
