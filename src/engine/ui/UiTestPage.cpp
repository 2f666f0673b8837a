/*
 * Builds one fixed page of sample UI elements under a new canvas and hands back references to
 * those a caller may want to drive or inspect. Everything is laid out in canvas units and pinned
 * to the top, the centre or the bottom corners, so the elements keep their places when the canvas
 * height changes. Later siblings draw over earlier ones, which makes the order of creation part of
 * the layout. The values shown are samples, and no button, toggle or field gets a handler here.
 */
#include "engine/ui/UiTestPage.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace starlane::ui {

namespace {

constexpr Color Panel = Color::FromBytes(22, 28, 58);
constexpr Color Accent = Color::FromBytes(110, 255, 127);
constexpr Color ButtonBlue = Color::FromBytes(60, 120, 220);

// Adds a child that covers its parent and carries one text. Its raycast target is off so that a
// press on the words reaches the graphic beneath, such as a button's background. Each such child
// has the same name, so callers keep the returned reference rather than look it up by name.
Text& Label(World& world, RectTransform& parent, const std::string& text, float size, Color color) {
    RectTransform& rect = RectTransform::Create(world, "Label", &parent);
    rect.FillParent();
    Text& label = rect.GetGameObject().AddComponent<Text>(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

// The size is fixed whatever the caption's length, and the position is measured from the parent's
// centre. The caption hangs under the button's own rect, so it moves with it.
Button& MakeButton(World& world, RectTransform& parent, const std::string& name, Vec2 position,
                   const std::string& caption) {
    RectTransform& rect = RectTransform::Create(world, name, parent, Vec2(0.5f, 0.5f), position, Vec2(600.0f, 140.0f));
    Image& background = rect.GetGameObject().AddComponent<Image>("button");
    background.SetColor(ButtonBlue);
    Button& button = rect.GetGameObject().AddComponent<Button>();
    Label(world, rect, caption, 56.0f, Color::White());
    return button;
}

}  // namespace

// References taken here are still used after more objects and components have been added, so the
// code relies on the world leaving existing components where they are.
UiTestPage BuildUiTestPage(World& world) {
    UiTestPage page;
    RectTransform& root = RectTransform::Create(world, "UiTestPage");
    GameObject& rootObject = root.GetGameObject();
    page.canvas = &rootObject.AddComponent<Canvas>();
    CanvasScaler& scaler = rootObject.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution(Vec2(1080.0f, 1920.0f));
    // Zero scales by width alone: the canvas stays 1080 units wide and only its height varies. A
    // 1440 x 3200 screen gives a scale of 1.333 and a canvas 2400 units high.
    scaler.SetMatchWidthOrHeight(0.0f);
    Image& background = rootObject.AddComponent<Image>();
    background.SetColor(Panel);
    // The backdrop covers the whole canvas, so it would otherwise catch presses that land beside
    // the elements.
    background.SetRaycastTarget(false);

    // Title across the top.
    RectTransform& titleRect = RectTransform::Create(world, "Title", &root);
    titleRect.SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    titleRect.SetPivot(Vec2(0.5f, 1.0f));
    titleRect.SetAnchoredPosition(Vec2(0.0f, -60.0f));
    // The anchors span the full width, so the x delta is added to it: 1080 - 80 = 1000 units, 40
    // free on each side. The y anchors coincide, so 120 is the plain height. With the pivot on the
    // top edge, the title covers 60 to 180 units below the canvas top.
    titleRect.SetSizeDelta(Vec2(-80.0f, 120.0f));
    Text& title = titleRect.GetGameObject().AddComponent<Text>("Starlane UI test page");
    title.SetFontSize(72.0f);
    title.SetAlignment(TextAnchor::MiddleCenter);
    page.title = &title;

    // Progress bar: a dark track with a horizontal fill and a label.
    RectTransform& track = RectTransform::Create(world, "ProgressTrack", &root);
    // Anchors at 10 % and 90 % of the width make the track 0.8 x 1080 = 864 units wide with an x
    // delta of zero.
    track.SetAnchors(Vec2(0.1f, 1.0f), Vec2(0.9f, 1.0f));
    track.SetAnchoredPosition(Vec2(0.0f, -260.0f));
    track.SetSizeDelta(Vec2(0.0f, 60.0f));
    track.GetGameObject().AddComponent<Image>().SetColor(Color::FromBytes(10, 12, 30));
    RectTransform& fillRect = RectTransform::Create(world, "ProgressFill", &track);
    fillRect.FillParent();
    Image& fill = fillRect.GetGameObject().AddComponent<Image>("bar");
    fill.SetColor(Accent);
    fill.MakeFilled(FillMethod::Horizontal);
    // The rect keeps the track's full size and only the drawn part shrinks. The "65 %" in the
    // label is a separate string, so code that changes this amount must also change the text.
    fill.SetFillAmount(0.65f);
    page.progressFill = &fill;
    // Created after the fill, so the words draw over it.
    page.progressLabel = &Label(world, track, "65 %", 40.0f, Color::Black());

    // A radial timer beside the buttons.
    RectTransform& radialRect =
        RectTransform::Create(world, "RadialTimer", root, Vec2(0.5f, 1.0f), Vec2(0.0f, -480.0f), Vec2(240.0f, 240.0f));
    RectTransform& dial =
        RectTransform::Create(world, "RadialTrack", root, Vec2(0.5f, 1.0f), Vec2(0.0f, -480.0f), Vec2(240.0f, 240.0f));
    Image& dialImage = dial.GetGameObject().AddComponent<Image>("circle");
    dialImage.SetColor(Color::FromBytes(10, 12, 30));
    dialImage.SetRaycastTarget(false);
    // The dial was created last and would cover the radial image. Both have the same place and
    // size, so once it is behind, the dial shows only where the fill is missing.
    dial.GetTransform().SetSiblingIndex(radialRect.GetTransform().GetSiblingIndex());  // behind the fill
    Image& radial = radialRect.GetGameObject().AddComponent<Image>("circle");
    radial.SetColor(Color::FromBytes(255, 200, 40));
    radial.MakeFilled(FillMethod::Radial360, 2);
    // 0.4 of a full turn is a sector of 144 degrees.
    radial.SetFillAmount(0.4f);
    page.radialFill = &radial;

    // Buttons, one not interactable to show the disabled look.
    page.playButton = &MakeButton(world, root, "PlayButton", Vec2(0.0f, 240.0f), "Play");
    page.shopButton = &MakeButton(world, root, "ShopButton", Vec2(0.0f, 60.0f), "Shop");
    Button& disabled = MakeButton(world, root, "DisabledButton", Vec2(0.0f, -120.0f), "Locked");
    disabled.SetInteractable(false);
    page.disabledButton = &disabled;

    // Toggle with a check mark.
    RectTransform& toggleRect = RectTransform::Create(world, "VibrationToggle", root, Vec2(0.5f, 0.5f),
                                                      Vec2(-200.0f, -300.0f), Vec2(90.0f, 90.0f));
    toggleRect.GetGameObject().AddComponent<Image>("box").SetColor(Color::White());
    Toggle& toggle = toggleRect.GetGameObject().AddComponent<Toggle>();
    RectTransform& checkRect =
        RectTransform::Create(world, "Check", toggleRect, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(60.0f, 60.0f));
    Image& check = checkRect.GetGameObject().AddComponent<Image>("check");
    check.SetColor(Accent);
    // The mark lies over the box, so it lets presses through to the box image on the toggle's own
    // object.
    check.SetRaycastTarget(false);
    toggle.SetCheckGraphic(&check);
    RectTransform& toggleText = RectTransform::Create(world, "ToggleText", toggleRect, Vec2(1.0f, 0.5f),
                                                      Vec2(220.0f, 0.0f), Vec2(380.0f, 90.0f));
    Text& toggleLabel = toggleText.GetGameObject().AddComponent<Text>("Vibration");
    toggleLabel.SetFontSize(48.0f);
    toggleLabel.SetAlignment(TextAnchor::MiddleLeft);
    page.vibrationToggle = &toggle;

    // Name field.
    RectTransform& fieldRect =
        RectTransform::Create(world, "NameField", root, Vec2(0.5f, 0.5f), Vec2(0.0f, -440.0f), Vec2(700.0f, 110.0f));
    fieldRect.GetGameObject().AddComponent<Image>().SetColor(Color::FromBytes(240, 240, 250));
    InputField& field = fieldRect.GetGameObject().AddComponent<InputField>();
    Text& fieldText = Label(world, fieldRect, "", 48.0f, Color::Black());
    fieldText.SetAlignment(TextAnchor::MiddleLeft);
    // The text stretches with the field, so this makes it 700 - 40 = 660 units wide, 20 free at
    // each end.
    fieldText.GetComponent<RectTransform>()->SetSizeDelta(Vec2(-40.0f, 0.0f));  // a margin each side
    field.SetTextComponent(&fieldText);
    field.SetCharacterLimit(16);
    // Nine characters, within the limit of 16. The text component is already attached, so the
    // field has somewhere to show them.
    field.SetText("Your Name");
    page.nameField = &field;

    // A horizontal scroll view of five cards behind a mask, beside the joystick.
    RectTransform& viewRect =
        RectTransform::Create(world, "ScrollView", root, Vec2(1.0f, 0.0f), Vec2(-340.0f, 260.0f), Vec2(600.0f, 200.0f));
    viewRect.GetGameObject().AddComponent<Image>().SetColor(Color::FromBytes(10, 12, 30));
    viewRect.GetGameObject().AddComponent<RectMask>();
    ScrollRect& scroll = viewRect.GetGameObject().AddComponent<ScrollRect>();
    scroll.vertical = false;
    RectTransform& content = RectTransform::Create(world, "Content", &viewRect);
    // Pins the content to the view's left edge and stretches it to the view's height. With the
    // pivot on the left, it starts flush and extends to the right.
    content.SetAnchors(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
    content.SetPivot(Vec2(0.0f, 0.5f));
    // Five cards of 300 units make 1500 against a view of 600, so 900 units can be scrolled. The 5
    // must match the loop's bound.
    content.SetSizeDelta(Vec2(5 * 300.0f, 0.0f));
    for (int i = 0; i < 5; ++i) {
        RectTransform& card = RectTransform::Create(world, "Card" + std::to_string(i), &content);
        card.SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
        card.SetPivot(Vec2(0.0f, 0.5f));
        // Each card takes 260 of its 300 units, with 20 free on either side: the last one runs
        // from 1220 to 1480 of 1500.
        card.SetAnchoredPosition(Vec2(20.0f + 300.0f * static_cast<float>(i), 0.0f));
        card.SetSizeDelta(Vec2(260.0f, 160.0f));
        // Red rises and blue falls by 0.14 per card, from 0.3 and 0.9 to 0.86 and 0.34, so all
        // channels stay within 0 to 1.
        card.GetGameObject().AddComponent<Image>("card").SetColor(
            Color{0.3f + 0.14f * static_cast<float>(i), 0.4f, 0.9f - 0.14f * static_cast<float>(i), 1.0f});
        // Captions count from 1 while object names count from 0: "Card0" shows "Card 1".
        Label(world, card, "Card " + std::to_string(i + 1), 40.0f, Color::White());
    }
    scroll.SetContent(&content);
    page.scrollView = &scroll;

    // The joystick in the lower left corner.
    RectTransform& stickRect =
        RectTransform::Create(world, "Joystick", root, Vec2(0.0f, 0.0f), Vec2(220.0f, 260.0f), Vec2(320.0f, 320.0f));
    stickRect.GetGameObject().AddComponent<Image>("joystick-background").SetColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
    Joystick& joystick = stickRect.GetGameObject().AddComponent<Joystick>();
    RectTransform& handle =
        RectTransform::Create(world, "Handle", stickRect, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(140.0f, 140.0f));
    handle.GetGameObject().AddComponent<Image>("joystick-handle").SetColor(Color::White());
    // The handle is a child anchored at the background's centre, so a zero anchored position is
    // its rest position.
    joystick.SetHandle(&handle);
    page.joystick = &joystick;

    return page;
}

}  // namespace starlane::ui
