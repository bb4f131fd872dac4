// Cost of finding the widget under a pointer, done once per pointer per
// frame: an inventory-like grid of slots, each with an icon and a count.
// The 50-slot case is the baseline for the ratio with the 400-slot one.
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

GameObject* Box(const char* name, Transform& parent, float x, float y, float size) {
    GameObject* o = GameObject::Create(name, &parent);
    o->AddComponent<RectTransform>()->layout = {.anchorMin = {0, 0},
                                                .anchorMax = {0, 0},
                                                .pivot = {0, 0},
                                                .anchoredPosition = {x, y},
                                                .sizeDelta = {size, size}};
    o->AddComponent<Image>();
    return o;
}

void BM_RaycastSlots(benchmark::State& state) {
    HeadlessLoop loop;
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->size = {1920, 1080};
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* slot = Box("Slot", canvas->transform(), 50.0f * (i % 30), 50.0f * (i / 30), 48);
        Box("Icon", slot->transform(), 4, 4, 40);
        Box("Count", slot->transform(), 30, 0, 18)->GetComponent<Image>()->raycastTarget = false;
    }
    for (auto _ : state) benchmark::DoNotOptimize(events->Raycast({27, 27}));
}

} // namespace

BENCHMARK(BM_RaycastSlots)->Arg(50)->Arg(400);
