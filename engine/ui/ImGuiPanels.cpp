/*
 * Runs tool panels in a private ImGui context. Frame copies the input into ImGui's IO, opens a
 * frame, calls the panels and renders to draw data, which drawData hands out afterwards. ImGui
 * works on one global current context, so the methods here that use it switch to their own and put
 * the caller's back on return. FeedInput does not switch: it relies on Frame having done so.
 */
#include "engine/ui/ImGuiPanels.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// ImGui context switch that restores the previous one, so several panel
// sets (or the renderer's own) never leak into each other.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* ctx) : m_Previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
    ~ContextScope() { ImGui::SetCurrentContext(m_Previous); }

private:
    ImGuiContext* m_Previous;
};

struct KeyBinding {
    ImGuiKey imguiKey;
    KeyCode key;
};
// This table fills KeyMap once and KeysDown every frame, so apart from the modifiers a key missing
// here never reaches ImGui as a key.
const KeyBinding kKeys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_A, KeyCode::A},
    {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},
    {ImGuiKey_X, KeyCode::X},
};

} // namespace

ImGuiPanels::ImGuiPanels(Vector2 displaySize) {
    // Remembers the caller's context and brings it back when the constructor ends.
    ContextScope scope(nullptr);
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // panels must not write files into the working directory
    io.LogFilename = nullptr;
    // ImGui looks up KeysDown through KeyMap, so both must be indexed by the engine's key codes.
    for (const KeyBinding& k : kKeys) io.KeyMap[k.imguiKey] = static_cast<int>(k.key);
    // The atlas must exist before the first frame; the renderer uploads it later.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    SetDisplaySize(displaySize);
}

ImGuiPanels::~ImGuiPanels() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(m_Context);
    // If the destroyed context was the current one, previous now dangles and must not be set
    // again.
    if (previous != m_Context) ImGui::SetCurrentContext(previous);
}

int ImGuiPanels::Add(std::string name, PanelFunction panel) {
    if (!panel) {
        Log::Warning("ImGuiPanels: panel '" + name + "' has no function; not added");
        // Handles count from 1, so 0 matches no panel and Remove(0) does nothing.
        return 0;
    }
    m_Panels.push_back({m_NextHandle, std::move(name), std::move(panel)});
    return m_NextHandle++;
}

void ImGuiPanels::Remove(int handle) {
    std::erase_if(m_Panels, [&](const Panel& p) { return p.handle == handle; });
}

void ImGuiPanels::SetDisplaySize(Vector2 size) {
    ContextScope scope(m_Context);
    // At least one pixel each way: a size of 0 x 0 becomes 1 x 1.
    ImGui::GetIO().DisplaySize = ImVec2(std::max(1.0f, size.x), std::max(1.0f, size.y));
}

void ImGuiPanels::FeedInput(const Input& input) {
    ImGuiIO& io = ImGui::GetIO();
    Vector2 p = input.mousePosition();
    // With a display height of 720, p.y = 700 becomes 20.
    io.MousePos = ImVec2(p.x, io.DisplaySize.y - p.y); // ImGui counts y from the top
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = input.GetMouseButton(b);
    io.MouseWheel += input.mouseScrollDelta().y;
    io.MouseWheelH += input.mouseScrollDelta().x;
    for (const KeyBinding& k : kKeys) io.KeysDown[static_cast<int>(k.key)] = input.GetKey(k.key);
    io.KeyShift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    io.KeyCtrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    io.KeyAlt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
    // Control characters arrive as key presses; only printable text is typed.
    std::string printable;
    // The unsigned cast keeps UTF-8 bytes from 0x80 up, which a signed char would make negative
    // and drop.
    for (char c : input.inputString())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable += c;
    if (!printable.empty()) io.AddInputCharactersUTF8(printable.c_str());
}

void ImGuiPanels::Frame(float deltaTime, const Input* input) {
    ContextScope scope(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a positive step, so a zero, negative or non-finite one counts as 1/60 second.
    io.DeltaTime = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    if (input) FeedInput(*input);
    ImGui::NewFrame();
    // A panel may remove panels (itself included) while running: walk a copy.
    std::vector<Panel> panels = m_Panels;
    // A panel removed by an earlier one still runs this frame; one added now first runs in the
    // next.
    for (const Panel& panel : panels) panel.function();
    ImGui::Render();
    m_Framed = true;
}

void ImGuiPanels::LateFrame() { Frame(Time::unscaledDeltaTime(), InputSystem::Current()); }

const ImDrawData* ImGuiPanels::drawData() const {
    if (!m_Framed) return nullptr;
    ContextScope scope(m_Context);
    return ImGui::GetDrawData();
}

bool ImGuiPanels::wantsPointer() const {
    ContextScope scope(m_Context);
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiPanels::wantsKeyboard() const {
    ContextScope scope(m_Context);
    return ImGui::GetIO().WantCaptureKeyboard;
}

} // namespace Engine
