/*
 * Panels run here without a window: changes go into an Input, Frame() builds the ImGui interface,
 * and the results are read from the draw data and from what the panels record. Moving, pressing
 * and releasing take a frame apiece, because ImGui works out hovering and clicks from one frame to
 * the next.
 */
#include "engine/ui/ImGuiPanels.h"

#include "engine/core/HeadlessLoop.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>
#include <imgui.h>

using namespace Engine;

namespace {

// A spawner-like panel: one window with one button; remembers where ImGui put it.
struct ButtonPanel {
    int clicks = 0;
    // Corners of the button in ImGui coordinates, where y runs downwards; they mean nothing until
    // the panel has run once.
    ImVec2 min, max;
    void operator()() {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::Begin("Spawner");
        if (ImGui::Button("Spawn")) ++clicks;
        // GetItemRectMin and GetItemRectMax describe the last item submitted, so they must
        // directly follow the button.
        min = ImGui::GetItemRectMin();
        max = ImGui::GetItemRectMax();
        ImGui::End();
    }
};

} // namespace

TEST(ImGuiPanels, ClickOnAPanelButtonRunsItOnceAndClaimsThePointer) {
    const Vector2 display{640, 480};
    ImGuiPanels panels(display);
    Input input;
    ButtonPanel button;
    panels.Add("spawner", [&] { button(); });
    EXPECT_EQ(panels.drawData(), nullptr);
    input.BeginFrame(0.016f);
    panels.Frame(0.016f, &input);
    ASSERT_NE(panels.drawData(), nullptr);
    EXPECT_GT(panels.drawData()->TotalVtxCount, 0);
    ASSERT_GT(button.max.x, button.min.x);

    // ImGui counts y from the top and the engine's pointer from the bottom, hence the flip: a
    // centre at 50 becomes 480 - 50 = 430.
    Vector2 centre{(button.min.x + button.max.x) / 2, display.y - (button.min.y + button.max.y) / 2};
    auto frame = [&](auto inject) {
        input.BeginFrame(0.016f);
        // The change goes between BeginFrame and Frame so that the panels see it in the frame it
        // belongs to.
        inject();
        panels.Frame(0.016f, &input);
    };
    frame([&] { input.SetPointerPosition(centre); });
    frame([&] { input.PressPointer(0); });
    frame([&] { input.ReleasePointer(0); });
    // An idle frame leaves room for input ImGui still has queued, and would expose a second click.
    frame([] {});
    EXPECT_EQ(button.clicks, 1);
    EXPECT_TRUE(panels.wantsPointer());
    frame([&] { input.SetPointerPosition({600, 20}); });
    frame([] {});
    EXPECT_FALSE(panels.wantsPointer());
}

TEST(ImGuiPanels, PanelRemovingItselfDuringAFrameIsSafeAndContextsStayApart) {
    ImGuiPanels first, second;
    int runs = 0, handle = 0;
    // The lambda captures handle by reference because Add returns it only after the lambda exists;
    // it is set by the time the panel runs.
    handle = first.Add("once", [&] {
        ++runs;
        first.Remove(handle);
    });
    // A null function is refused, and 0 is the handle that says so.
    EXPECT_EQ(first.Add("empty", nullptr), 0);
    ImGuiContext* outside = ImGui::GetCurrentContext();
    first.Frame(0.016f, nullptr);
    second.Frame(0.016f, nullptr);
    first.Frame(0.016f, nullptr);
    EXPECT_EQ(runs, 1);
    // Frame() has to put the caller's context back, or ImGui code elsewhere would go on drawing
    // into a panel's context.
    EXPECT_EQ(ImGui::GetCurrentContext(), outside);
    EXPECT_NE(first.context(), second.context());
}

TEST(ImGuiPanels, RegisteredOnTheWorldItRunsItsPanelsEveryFrame) {
    HeadlessLoop loop;
    loop.world().AddSystem<InputSystem>();
    auto& panels = loop.world().AddSystem<ImGuiPanels>();
    int frames = 0;
    panels.Add("spawner", [&] {
        ImGui::Begin("Spawner");
        ImGui::Text("alive: %d", frames);
        ImGui::End();
        ++frames;
    });
    loop.Step(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(World::Get<ImGuiPanels>(), &panels);
}
