/*
 * Edits one line of UTF-8 text from each frame's typed characters and keys. OnSelect sets the
 * focus and turns text input on; OnUpdateSelected then changes the text, and each way out of an
 * edit comes down to EndEdit, which acts once per focus. SetText is the path for code and tells no
 * listener.
 */
#include "engine/ui/InputField.h"

#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace starlane::ui {

namespace {
bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the UTF-8 character starting with `lead` (1 for stray bytes, so nothing loops).
std::size_t CharacterLength(unsigned char lead) {
    // The tests must run from the highest down: a four-byte lead such as 0xF0 would also pass the
    // two below.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The first `limit` characters of a UTF-8 string (all of it when limit is 0).
std::string CutToLimit(const std::string& utf8, int limit) {
    if (limit <= 0) return utf8;
    std::size_t at = 0;
    for (int count = 0; at < utf8.size() && count < limit; ++count) {
        // With a limit of 2, "aéb" moves at to 1, then 3, so "aé" is kept whole. A string that
        // ends inside a character can push at past the end, hence the min below.
        at += CharacterLength(static_cast<unsigned char>(utf8[at]));
    }
    return utf8.substr(0, std::min(at, utf8.size()));
}
}  // namespace

int InputField::CountCharacters(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        if (!IsContinuationByte(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused) Deselect();
}

void InputField::OnSelect() {
    // Without focus OnUpdateSelected ignores typing, even if this field is the selected one.
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    focused = true;
    GetWorld().GetSystem<Input>().SetTextInputActive(true);
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnSubmit() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    GetWorld().GetSystem<UiSystem>().SetSelected(this);
}

// Clears the selection as well when this field holds it, so the system does not go on treating it
// as selected; otherwise only the edit ends.
void InputField::Deselect() {
    UiSystem* system = GetWorld().FindSystem<UiSystem>();
    if (system && system->GetSelected() == this) {
        system->SetSelected(nullptr);  // calls OnDeselect
    } else {
        EndEdit();
    }
}

void InputField::EndEdit() {
    if (!focused) return;
    // Cleared before the listeners run, so a listener that calls Deselect() does not end the edit
    // a second time.
    focused = false;
    if (Input* input = GetWorld().FindSystem<Input>()) input->SetTextInputActive(false);
    onEndEdit.Invoke(text);
}

void InputField::OnUpdateSelected(const Input& input) {
    if (!focused || !IsInteractable()) return;
    bool changed = false;
    for (std::size_t i = 0; i < input.InputString().size();) {
        const unsigned char lead = static_cast<unsigned char>(input.InputString()[i]);
        const std::size_t length = std::min(CharacterLength(lead), input.InputString().size() - i);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        // Checked again for each character: with a limit of 3 and text "ab", typing "cd" adds c
        // and drops d. The index below moves on either way.
        if (!control && (characterLimit <= 0 || CountCharacters(text) < characterLimit)) {
            text.append(input.InputString(), i, length);
            changed = true;
        }
        i += length;
    }
    if (input.GetKeyDown(KeyCode::Backspace) && !text.empty()) {
        // Steps back from the last byte to the character's first, so "é" (C3 A9) goes as a whole.
        // It runs after the typed text, so it can remove a character added this frame.
        std::size_t at = text.size() - 1;
        while (at > 0 && IsContinuationByte(static_cast<unsigned char>(text[at]))) --at;
        text.erase(at);
        changed = true;
    }
    if (changed) {
        Show();
        onValueChanged.Invoke(text);
    }
    // Comes last, so text typed in the same frame as Return is part of what the end-edit listeners
    // get.
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) Deselect();
}

void InputField::SetText(const std::string& value) {
    text = CutToLimit(value, characterLimit);
    Show();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit = limit < 0 ? 0 : limit;
    // Cuts text that is already longer than the new limit.
    SetText(text);
}

void InputField::SetTextComponent(Text* label) {
    textComponent = label;
    Show();
}

void InputField::Show() {
    if (Text* label = textComponent.Get()) label->SetText(text);
}

}  // namespace starlane::ui
