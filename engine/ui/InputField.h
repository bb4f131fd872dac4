#pragma once
// A single-line text field. Selecting it starts editing; while editing it
// takes the frame's typed text (see TextEditing for what is accepted). A
// return, losing the selection or DeactivateInputField ends the edit and
// calls onEndEdit; `submitted` tells a confirmed edit from an abandoned one.
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEditing.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Engine {

class InputField final : public Selectable, public IPointerClickHandler {
public:
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters, 0 = none
    Ref<Text> textComponent; // shows the text
    Ref<Graphic> emptyHint;  // hint text shown while the field is empty
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    bool isFocused() const { return m_Focused; }
    bool submitted() const { return m_Submitted; } // the last edit ended with a return

    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void Update() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void EndEdit(bool submitted);
    void Refresh();
    std::string m_Text;
    bool m_Focused = false, m_Submitted = false;
};

} // namespace Engine
