// A one-line text input: a press selects it for typing; typed text (Input's text events) is
// appended, Backspace removes the last character, and Return, a press elsewhere or Deselect()
// ends the edit and calls the end-edit listeners with the text.
//
// The text is UTF-8; characterLimit counts characters (code points), not bytes, and 0 means no
// limit. Control characters in typed text are dropped. SetText from code also keeps to the limit
// and calls no listener. The text is shown through the text component when one is set.
#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace starlane::ui {

class InputField final : public Selectable, public SelectHandler {
public:
    InputField() = default;

    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;
    /// A confirm key on the selected field starts editing it, as a press does.
    void OnSubmit() override;
    void OnUpdateSelected(const Input& input) override;

    const std::string& GetText() const { return text; }
    /// Replaces the text (cut to the limit); no listener is called.
    void SetText(const std::string& value);
    /// Most characters the field takes; 0: no limit.
    int GetCharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit);
    /// Whether the field is being edited.
    bool IsFocused() const { return focused; }
    /// Ends an edit from code (same as a press elsewhere).
    void Deselect();
    /// Called with the new text after each typed change.
    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
    /// Called with the text when an edit ends.
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit; }
    /// The label that shows the text; may be null.
    Text* GetTextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* label);

    /// Number of UTF-8 characters in a string.
    static int CountCharacters(const std::string& utf8);

private:
    void Show();
    void EndEdit();

    std::string text;
    int characterLimit = 0;
    bool focused = false;
    Ref<Text> textComponent;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
};

}  // namespace starlane::ui
