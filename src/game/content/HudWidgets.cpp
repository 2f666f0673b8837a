/*
 * Builds the elements of the HUD and menu pages from two basic rectangles: labels, panels, buttons
 * and toggles start as an anchored Element and a pop-up root as a Filling one, and each then adds
 * its components. The raycast flag decides which part receives a touch: it is cleared on labels,
 * panels and the inner parts of a toggle, and left alone on the surfaces that are pressed or that
 * block. No state is kept here; the returned references point to components of objects created in
 * the given world.
 */
#include "game/content/HudWidgets.h"

#include "game/ui/FadeIn.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace starlane {

using ui::RectTransform;

RectTransform& HudWidgets::Canvas(World& world, Vec2 reference) {
    RectTransform& canvas = RectTransform::Create(world, "Canvas");
    canvas.GetGameObject().AddComponent<ui::Canvas>();
    ui::CanvasScaler& scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
    scaler.SetReferenceResolution(reference);
    scaler.SetScreenMatchMode(ui::ScreenMatchMode::Expand);
    return canvas;
}

RectTransform& HudWidgets::Element(World& world, const std::string& name, RectTransform& parent, Vec2 anchor,
                                   Vec2 position, Vec2 size) {
    return RectTransform::Create(world, name, parent, anchor, position, size);
}

RectTransform& HudWidgets::Filling(World& world, const std::string& name, RectTransform& parent) {
    RectTransform& rect = RectTransform::Create(world, name, &parent);
    rect.FillParent();
    return rect;
}

ui::Text& HudWidgets::Label(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position,
                            Vec2 size, const std::string& text, float fontSize, ui::TextAnchor alignment) {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Text& label = rect.GetGameObject().AddComponent<ui::Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    // A label usually lies on top of something that is pressed, such as a button's image; as a
    // raycast target it would catch the touch itself.
    label.SetRaycastTarget(false);
    return label;
}

ui::Image& HudWidgets::Panel(World& world, const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position,
                             Vec2 size, ui::Color colour, const std::string& sprite) {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    ui::Image& image = rect.GetGameObject().AddComponent<ui::Image>(sprite);
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

RectTransform& HudWidgets::Modal(World& world, const std::string& name, RectTransform& parent) {
    RectTransform& root = Filling(world, name, parent);
    // Takes the touches meant for what lies under the pop-up, and fades in at each showing.
    ui::Image& backdrop = root.GetGameObject().AddComponent<ui::Image>();
    backdrop.SetBaseColor(HudColours::Dim);
    // FadeIn is attached while the object is inactive, and the object is switched on only
    // afterwards. The root is therefore returned active, and a pop-up that should start hidden has
    // to be deactivated by the caller.
    root.GetGameObject().SetActive(false);
    root.GetGameObject().AddComponent<FadeIn>();
    root.GetGameObject().SetActive(true);
    return root;
}

HudWidgets::LabelledButton HudWidgets::Button(World& world, const std::string& name, RectTransform& parent, Vec2 anchor,
                                              Vec2 position, Vec2 size, const std::string& text, ui::Color colour,
                                              float fontSize) {
    RectTransform& rect = Element(world, name, parent, anchor, position, size);
    // Unlike in Panel, the raycast flag is not cleared: this image is the surface that receives
    // the press for the Button component on the same object.
    ui::Image& image = rect.GetGameObject().AddComponent<ui::Image>("button");
    image.SetColor(colour);
    ui::Button& button = rect.GetGameObject().AddComponent<ui::Button>();
    // The label is inset by 15 units left and right and 5 above and below: a 400 x 120 button gets
    // a 370 x 110 label.
    ui::Text& label =
        Label(world, "Label", rect, {0.5f, 0.5f}, {0.0f, 0.0f}, size - Vec2(30.0f, 10.0f), text, fontSize);
    return {button, label, image};
}

HudWidgets::LabelledToggle HudWidgets::Toggle(World& world, const std::string& name, RectTransform& parent, Vec2 anchor,
                                              Vec2 position, float width, const std::string& text) {
    // The whole row takes the tap; the box on its right shows the state.
    RectTransform& row = Element(world, name, parent, anchor, position, {width, 140.0f});
    row.GetGameObject().AddComponent<ui::Image>("button").SetColor(ui::Color::FromBytes(40, 48, 92));
    // Leaves 40 units on the left and 180 on the right for the box. A row 900 wide gets a label
    // 680 wide centred at 380, so it runs from 40 to 720, while the box runs from 760 to 870. The
    // width must be above 220, or nothing is left for the text.
    ui::Text& label = Label(world, "Label", row, {0.0f, 0.5f}, {40.0f + (width - 220.0f) / 2.0f, 0.0f},
                            {width - 220.0f, 120.0f}, text, 58.0f, ui::TextAnchor::MiddleLeft);
    RectTransform& box = Element(world, "Box", row, {1.0f, 0.5f}, {-85.0f, 0.0f}, {110.0f, 110.0f});
    ui::Image& boxImage = box.GetGameObject().AddComponent<ui::Image>("box");
    boxImage.SetColor(ui::Color::White());
    boxImage.SetRaycastTarget(false);
    RectTransform& checkRect = Element(world, "Check", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
    ui::Image& check = checkRect.GetGameObject().AddComponent<ui::Image>("check");
    check.SetColor(HudColours::DarkGreen);
    check.SetRaycastTarget(false);
    // The Toggle sits on the row, not on the box, so that a tap on the text works too. The box is
    // only its target graphic and the tick its check graphic.
    ui::Toggle& toggle = row.GetGameObject().AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&boxImage);
    toggle.SetCheckGraphic(&check);
    return {toggle, label};
}

}  // namespace starlane
