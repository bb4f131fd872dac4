#pragma once
// Immediate-mode tool panels on Dear ImGui. Each panel is a function making
// ImGui calls, run once per Frame(). This class owns its own ImGui context,
// feeds it from Input and ends each frame with draw data; it never draws:
// the renderer reads drawData() when there is a window, and headless runs
// simply drop it. Registered on the world (AddSystem<ImGuiPanels>()) it runs
// one frame after the LateUpdate hooks, fed from the input module.
#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "base/math/Vector2.h"

#include <functional>
#include <string>
#include <vector>

struct ImGuiContext;
struct ImDrawData;

namespace Engine {

class ImGuiPanels final : public EngineSystem {
public:
    using PanelFunction = std::function<void()>;

    explicit ImGuiPanels(Vector2 displaySize = {1280.0f, 720.0f}); // pixels
    ~ImGuiPanels();
    ImGuiPanels(const ImGuiPanels&) = delete;
    ImGuiPanels& operator=(const ImGuiPanels&) = delete;

    int Add(std::string name, PanelFunction panel); // returns a handle for Remove
    void Remove(int handle);
    void SetDisplaySize(Vector2 size);

    // One ImGui frame: pointer, wheel, keys and typed text from `input`
    // (null: no input), then every panel in the order added.
    void Frame(float deltaTime, const Input* input);

    void LateFrame() override;

    const ImDrawData* drawData() const; // null before the first frame
    bool wantsPointer() const;          // the pointer is over a panel: the game should ignore it
    bool wantsKeyboard() const;         // a panel text field has focus
    ImGuiContext* context() const { return m_Context; }

private:
    struct Panel {
        int handle;
        std::string name;
        PanelFunction function;
    };
    void FeedInput(const Input& input);

    ImGuiContext* m_Context = nullptr;
    std::vector<Panel> m_Panels;
    int m_NextHandle = 1;
    bool m_Framed = false;
};

} // namespace Engine
