// The UI of a world: keeps its root canvases, routes fingers to UI elements once a frame (after
// Input, before the Update hooks) and lists the frame's 2D draw commands (in the Draw phase).
//
// Hit testing: the elements of all root canvases are walked in drawing order (canvases by
// sortOrder, then depth first in sibling order, parents before children); the last raycast-target
// Graphic whose rectangle holds the point, and whose RectMask ancestors hold it too, is the
// topmost and takes the press. PointerEvents.h tells which handler gets which event.
//
// Keys and controllers: the current selection is a control the arrow keys, the d-pad and the
// left stick move (Navigation picks the next one) and Enter, Space or the controller's A submit.
// Only navigable, interactable controls that are shown, have an area, lie on the screen and are
// the topmost thing under their own centre can be selected, so a pop-up or a page over the menu
// hides the controls below it. Keys start the key mode: from then on, whenever the selection is
// gone (its page was hidden), the page's first control is selected at once and outlined, and a
// confirm key in the frame of that choice only selects; until a key moves it, that selection
// follows the page's first control (one that becomes pressable later takes it over). A finger or the mouse going down
// leaves key mode and clears the selection. While an input field is being edited the keys are its own.
//
// Drawing needs no renderer: DrawList() is a plain list for whoever draws, rebuilt in the Draw
// phase (so it shows the state after the LateUpdate hooks) of every frame while someone keeps it
// (KeepDrawList; the UiDrawSystem does while it has an output). Headless worlds keep none, so
// they never build it. BuildDrawList() makes one at any other time.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawCommand.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace starlane {
class Component;
class Input;
class GameObject;
struct Touch;
}  // namespace starlane

namespace starlane::ui {

class Canvas;
class Graphic;
class Selectable;

class UiSystem final : public WorldSystem {
public:
    /// How far (pixels) a finger moves before a drag begins, so a shaky tap still clicks.
    static constexpr float DefaultDragThresholdPixels = 10.0f;

    explicit UiSystem(World& owner) : WorldSystem(owner) {}

    /// After Input, before the systems that might read UI state (SystemOrder::Ui).
    int Order() const override { return SystemOrder::Ui; }
    void BeforeUpdate() override;
    void Draw() override;

    /// Called by Canvas when it is enabled and disabled.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    /// The topmost raycast target at a pixel, or null.
    Graphic* Raycast(Vec2 pixel) const;
    /// Every raycast target at a pixel, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 pixel) const;

    /// This frame's draw commands, back to front (filled in the Draw phase while kept; else empty).
    const std::vector<DrawCommand>& DrawList() const { return drawList; }
    /// Whether the Draw phase builds DrawList(); off, the list is emptied.
    void KeepDrawList(bool keep);
    bool KeepsDrawList() const { return keepDrawList; }
    /// Draw commands for the UI as it is now.
    std::vector<DrawCommand> BuildDrawList() const;

    /// The element that has the keyboard (an input field being edited), or null.
    SelectHandler* GetSelected() const;
    /// Moves the keyboard to another element (null: none); the old one gets OnDeselect first.
    void SetSelected(SelectHandler* handler);

    /// The control that keys and controllers work now (null: none), outlined on screen.
    Selectable* GetCurrentSelection() const;
    /// Selects a control for the keys (null clears) and enters key mode when it is not null.
    void SetCurrentSelection(Selectable* control);
    /// Whether keys have been used since the last press of a finger or the mouse.
    bool InKeyMode() const { return keyMode; }
    /// The controls keys can select now, in drawing order.
    std::vector<Selectable*> NavigableControls() const;

    float dragThresholdPixels = DefaultDragThresholdPixels;
    /// The outline of the current selection: its sprite, colour and margin around the control.
    static constexpr const char* SelectionSprite = "outline";
    static constexpr Color SelectionColour{1.0f, 0.85f, 0.25f, 1.0f};
    static constexpr float SelectionMarginPixels = 8.0f;
    /// Stick deflections that move the selection once (past Push) and that let it move again (back
    /// under Release).
    static constexpr float StickPush = 0.5f;
    static constexpr float StickRelease = 0.3f;

private:
    struct Element {
        Graphic* graphic;
        LayoutNode node;
        bool clipped;
        Rect clip;
    };
    struct PointerState {
        int fingerId;
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging;
        bool eligibleForClick;
    };

    std::vector<Element> CollectElements() const;
    void FillDrawList(std::vector<DrawCommand>& commands) const;
    void Walk(const GameObject& object, const LayoutNode& node, bool clipped, const Rect& clip,
              std::vector<Element>& out) const;
    std::vector<Canvas*> RootCanvases() const;
    void Route(const Touch& touch);
    void Press(const Touch& touch);
    void Move(PointerState& state, const Touch& touch);
    void Release(PointerState& state, const Touch& touch, bool cancelled);
    PointerState* FindPointer(int fingerId);
    void Navigate(const Input& input);
    bool IsNavigable(const Selectable& control, const Rect& rect, Vec2 screen) const;
    void DropPointer(int fingerId);

    std::vector<Ref<Canvas>> canvases;
    std::vector<PointerState> pointers;
    Ref<Component> selected;
    Ref<Component> currentSelection;
    bool keyMode = false;
    bool provisional = false;  // chosen for the page, not yet moved by a key
    bool stickHeld = false;
    std::vector<DrawCommand> drawList;
    bool keepDrawList = false;
};

}  // namespace starlane::ui
