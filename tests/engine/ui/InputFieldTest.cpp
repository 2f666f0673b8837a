/*
 * Types into an input field through injected events and checks the text, its label and the
 * end-of-edit calls. A tap inside the field gives it focus, text and keys then change it frame by
 * frame, and Return or a press elsewhere ends the edit and hands the text to the listeners. The
 * fixture records those calls in ended.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

class InputFieldFixture : public ::testing::Test {
protected:
    // The field covers x 100 to 500 and y 100 to 180, so taps at (150, 120) hit it. The label is
    // no raycast target, which leaves such taps to the field.
    InputFieldFixture() {
        RectTransform& rect = ui.MakeBox("Field", nullptr, Vec2(100.0f), Vec2(400.0f, 80.0f));
        field = &rect.GetGameObject().AddComponent<InputField>();
        RectTransform& labelRect = RectTransform::Create(ui.world, "Text", &rect);
        label = &labelRect.GetGameObject().AddComponent<Text>();
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->OnEndEdit().AddListener([this](const std::string& text) { ended.push_back(text); });
        ui.MakeBox("Elsewhere", nullptr, Vec2(600.0f), Vec2(100.0f));
    }
    void Type(const std::string& text) {
        ui.input->Inject(InputEvent::TextEvent(text));
        ui.world.Frame();
    }
    void Key(KeyCode key) {
        ui.input->Inject(InputEvent::KeyDownEvent(key));
        ui.input->Inject(InputEvent::KeyUpEvent(key));
        ui.world.Frame();
    }
    // Has to stay declared before ui, since members are destroyed in reverse order.
    std::vector<std::string> ended;  // outlives the world, whose removal still ends the edit
    UiWorld ui;
    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputFieldFixture, TypingNeedsFocusAndReturnEndsTheEdit) {
    // Text sent before the tap is dropped rather than kept for later: after the tap the field
    // holds just what is typed from then on.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    ui.Tap(Vec2(150.0f, 120.0f));
    ASSERT_TRUE(field->IsFocused());
    Type("Ace");
    Type(" 1");
    EXPECT_EQ(field->GetText(), "Ace 1");
    EXPECT_EQ(label->GetText(), "Ace 1") << "the label shows the text";
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ace 1"}));
    Type("more");
    EXPECT_EQ(field->GetText(), "Ace 1");
}

TEST_F(InputFieldFixture, PressElsewhereEndsTheEdit) {
    ui.Tap(Vec2(150.0f, 120.0f));
    Type("Nova");
    ui.Tap(Vec2(650.0f, 650.0f));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Nova"}));
    EXPECT_EQ(ui.world.GetSystem<UiSystem>().GetSelected(), nullptr);
}

struct EditCase {
    const char* name;
    // In characters; 0 means no limit.
    int limit;
    std::vector<std::string> typed;  // "\b" stands for one Backspace
    std::string expected;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class InputFieldEditing : public InputFieldFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditing, KeepsTheLimitInCharacters) {
    field->SetCharacterLimit(GetParam().limit);
    ui.Tap(Vec2(150.0f, 120.0f));
    for (const std::string& step : GetParam().typed) {
        if (step == "\b") {
            Key(KeyCode::Backspace);
        } else {
            Type(step);
        }
    }
    EXPECT_EQ(field->GetText(), GetParam().expected);
}

// LimitCutsTyping keeps the part of an event that fits: after abc two places are left, so defgh
// adds de. The UTF-8 case fills its limit of 3 with seven bytes, two characters of two bytes and
// one of three, and only x is refused. The literal with the control characters is split because c
// would otherwise be read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, InputFieldEditing,
                         ::testing::Values(EditCase{"NoLimit", 0, {"Starlane", " pilot"}, "Starlane pilot"},
                                           EditCase{"LimitCutsTyping", 5, {"abc", "defgh"}, "abcde"},
                                           EditCase{"LimitCountsCharactersNotBytes",
                                                    3,
                                                    {"\xC3\xA9\xC3\xA8", "\xE2\x82\xAC", "x"},
                                                    "\xC3\xA9\xC3\xA8\xE2\x82\xAC"},
                                           EditCase{"BackspaceRemovesAWholeCharacter", 0, {"a\xE2\x82\xAC", "\b"}, "a"},
                                           EditCase{"BackspaceOnEmptyIsHarmless", 0, {"\b", "z"}, "z"},
                                           EditCase{"ControlCharactersAreDropped",
                                                    0,
                                                    {"a\tb\x7F"
                                                     "c"},
                                                    "abc"}),
                         [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// Text set from code is cut to the limit as well, here to 4 characters, and reaches the label
// without a frame.
TEST_F(InputFieldFixture, SetTextKeepsTheLimitAndCallsNoListener) {
    int changes = 0;
    field->OnValueChanged().AddListener([&changes](const std::string&) { ++changes; });
    field->SetCharacterLimit(4);
    field->SetText("Your Name");
    EXPECT_EQ(field->GetText(), "Your");
    EXPECT_EQ(label->GetText(), "Your");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
}  // namespace starlane::ui
