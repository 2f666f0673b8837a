/*
 * Flattens the active canvases into a back-to-front list of elements and derives hit tests, draw
 * commands and key navigation from it, so what is drawn last is hit first. BeforeUpdate routes
 * touches to press, drag and click handlers, then lets an edited field read the input or else
 * moves the key selection; Draw later fills the draw list if it is kept. Pointer states and both
 * selections last between frames as Refs, which are checked again before use because handlers may
 * disable or destroy their targets.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

namespace starlane::ui {

namespace {

// The nearest active and enabled component with interface I, from `object` up its parents.
template <class I>
Component* FindHandler(const GameObject* object) {
    // The search starts at the object itself, and a disabled handler does not stop it. A press on
    // a label inside a button thus reaches the button. A null object gives null.
    for (const Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        for (I* handler : at->GetGameObject().GetComponents<I>()) {
            Component* component = dynamic_cast<Component*>(handler);
            if (component && component->IsActiveAndEnabled()) return component;
        }
    }
    return nullptr;
}

// The interface of a stored handler, if it is still alive and active.
template <class I>
I* Live(const Ref<Component>& stored) {
    // Any handler call may disable or destroy a component, so callers ask again after each one
    // instead of keeping the pointer.
    Component* component = stored.Get();
    if (!component || !component->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<I*>(component);
}

PointerEventData EventFor(const Touch& touch, Vec2 pressPosition, Vec2 lastPosition, bool dragging) {
    PointerEventData data;
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    // The delta is the step since the last event, not since the press: pressed at x 100, last at
    // 110 and now at 115 gives 5.
    data.delta = touch.position - lastPosition;
    data.pressPosition = pressPosition;
    data.dragging = dragging;
    return data;
}

}  // namespace

void UiSystem::RegisterCanvas(Canvas& canvas) {
    // A second registration changes nothing, so the canvas keeps its place, which decides the
    // order among equal sort orders.
    for (const Ref<Canvas>& known : canvases) {
        if (known.Get() == &canvas) return;
    }
    canvases.emplace_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    // Refs to canvases that no longer exist are dropped on the same pass.
    std::erase_if(canvases, [&canvas](const Ref<Canvas>& known) { return !known || known.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& known : canvases) {
        Canvas* canvas = known.Get();
        // Nested canvases are left out because Walk reaches them through their root; listing them
        // too would draw their elements twice.
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    // The sort must be stable: canvases A, B, C with orders 1, 0, 0 come out as B, C, A, with B
    // and C still in registration order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->GetSortOrder() < b->GetSortOrder(); });
    return roots;
}

void UiSystem::Walk(const GameObject& object, const LayoutNode& node, bool clipped, const Rect& clip,
                    std::vector<Element>& out) const {
    if (!object.ActiveInHierarchy()) return;
    // An object's own graphics take the clip it was given, before its mask is looked at, so a
    // RectMask clips its children but not its own graphic.
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled()) out.push_back({graphic, node, clipped, clip});
    }
    bool childClipped = clipped;
    Rect childClip = clip;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
        // Nested masks narrow each other: one covering x 0 to 100 and an inner one covering 50 to
        // 150 leave 50 to 100 for the children.
        childClip = clipped ? Rect::Intersect(clip, node.PixelRect()) : node.PixelRect();
        childClipped = true;
    }
    for (const Transform* child : object.GetTransform().Children()) {
        const GameObject& childObject = child->GetGameObject();
        if (!childObject.ActiveSelf()) continue;
        Walk(childObject, RectTransform::ChildNode(node, childObject), childClipped, childClip, out);
    }
}

// Layout is worked out afresh on each call, so the list matches the UI as it is now. It holds raw
// Graphic pointers; do not keep it across handler calls that may destroy objects.
std::vector<UiSystem::Element> UiSystem::CollectElements() const {
    std::vector<Element> elements;
    const Vec2 screen = world.GetSystem<Screen>().Size();
    for (Canvas* canvas : RootCanvases()) {
        Walk(canvas->GetGameObject(), RectTransform::RootNode(screen, canvas->ScaleFactor()), false, Rect{}, elements);
    }
    return elements;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 pixel) const {
    std::vector<Graphic*> hits;
    const std::vector<Element> elements = CollectElements();
    // Walks backwards to get the topmost first. The test comes before the decrement, so the
    // unsigned index ends cleanly at 0 and an empty list is skipped.
    for (std::size_t i = elements.size(); i-- > 0;) {
        const Element& element = elements[i];
        if (!element.graphic->IsRaycastTarget()) continue;
        if (element.clipped && !element.clip.Contains(pixel)) continue;
        if (element.node.PixelRect().Contains(pixel)) hits.push_back(element.graphic);
    }
    return hits;
}

Graphic* UiSystem::Raycast(Vec2 pixel) const {
    const std::vector<Graphic*> hits = RaycastAll(pixel);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<DrawCommand> UiSystem::BuildDrawList() const {
    std::vector<DrawCommand> commands;
    FillDrawList(commands);
    return commands;
}

void UiSystem::FillDrawList(std::vector<DrawCommand>& commands) const {
    // Clearing keeps the vector's capacity, so a kept draw list reuses its memory from frame to
    // frame.
    commands.clear();
    for (const Element& element : CollectElements()) {
        // A graphic may append several commands, and all of them need the element's clip: with 5
        // commands present and 3 added, indices 5 to 7 are stamped.
        const std::size_t first = commands.size();
        element.graphic->AppendDraw(element.node, commands);
        for (std::size_t i = first; i < commands.size(); ++i) {
            commands[i].clipped = element.clipped;
            commands[i].clip = element.clip;
        }
    }
    // The outline is appended last so that it lies over the whole UI. A control at (100, 50) of
    // 200 x 40 with a margin of 8 gets an outline at (92, 42) of 216 x 56.
    if (const Selectable* control = GetCurrentSelection(); control && control->navigable) {
        if (const RectTransform* rect = control->GetComponent<RectTransform>()) {
            const Rect around = rect->ScreenRect();
            DrawCommand& outline = commands.emplace_back();
            outline.kind = DrawKind::Image;
            outline.sprite = SelectionSprite;
            outline.color = SelectionColour;
            outline.rect =
                Rect{around.x - SelectionMarginPixels, around.y - SelectionMarginPixels,
                     around.width + 2.0f * SelectionMarginPixels, around.height + 2.0f * SelectionMarginPixels};
        }
    }
}

void UiSystem::KeepDrawList(bool keep) {
    keepDrawList = keep;
    if (!keep) drawList.clear();
}

void UiSystem::Draw() {
    if (keepDrawList) FillDrawList(drawList);
}

SelectHandler* UiSystem::GetSelected() const {
    Component* component = selected.Get();
    return component ? dynamic_cast<SelectHandler*>(component) : nullptr;
}

void UiSystem::SetSelected(SelectHandler* handler) {
    SelectHandler* previous = GetSelected();
    if (previous == handler) return;
    // The new element is stored before either callback runs, so GetSelected() inside OnDeselect
    // already returns it. Selecting the same element again returns earlier and sends no events.
    selected.Reset(handler ? dynamic_cast<Component*>(handler) : nullptr);
    if (previous) previous->OnDeselect();
    if (handler) handler->OnSelect();
}

Selectable* UiSystem::GetCurrentSelection() const {
    Component* component = currentSelection.Get();
    return component && component->IsActiveAndEnabled() ? dynamic_cast<Selectable*>(component) : nullptr;
}

void UiSystem::SetCurrentSelection(Selectable* control) {
    currentSelection.Reset(control);
    // A selection made here is not provisional, so Navigate will not swap it for the page's first
    // control. Clearing leaves key mode as it was, so Navigate may choose a control again.
    provisional = false;
    if (control) keyMode = true;
}

bool UiSystem::IsNavigable(const Selectable& control, const Rect& rect, Vec2 screen) const {
    if (!control.navigable || !control.IsInteractable() || !control.IsActiveAndEnabled()) return false;
    if (rect.width < 1.0f || rect.height < 1.0f) return false;
    const Vec2 centre = rect.Center();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y) return false;
    // The topmost graphic may be a child such as a label, so its handler is compared, not the
    // graphic itself. If something else covers the centre, another handler or none is found and
    // the control is rejected.
    const Graphic* top = Raycast(centre);
    return top && FindHandler<PointerHandler>(&top->GetGameObject()) == &control;
}

std::vector<Selectable*> UiSystem::NavigableControls() const {
    std::vector<Selectable*> controls;
    const Vec2 screen = world.GetSystem<Screen>().Size();
    for (const Element& element : CollectElements()) {
        // A control is listed once, at its first graphic (the graphic on its own object or a child's).
        Selectable* control = dynamic_cast<Selectable*>(FindHandler<PointerHandler>(&element.graphic->GetGameObject()));
        if (!control || std::find(controls.begin(), controls.end(), control) != controls.end()) continue;
        const RectTransform* rect = control->GetComponent<RectTransform>();
        // Controls without a RectTransform are left out; Navigate relies on this when it reads
        // each rectangle without a null check.
        if (rect && IsNavigable(*control, rect->ScreenRect(), screen)) controls.push_back(control);
    }
    return controls;
}

void UiSystem::Navigate(const Input& input) {
    Vec2 move(0.0f);
    // Later keys win when several go down in one frame: left and up together move up. Up is
    // positive y.
    if (input.GetKeyDown(KeyCode::LeftArrow)) move = {-1.0f, 0.0f};
    if (input.GetKeyDown(KeyCode::RightArrow)) move = {1.0f, 0.0f};
    if (input.GetKeyDown(KeyCode::UpArrow)) move = {0.0f, 1.0f};
    if (input.GetKeyDown(KeyCode::DownArrow)) move = {0.0f, -1.0f};
    // The stick (and any key that gives an axis) moves once per push past StickPush.
    const Vec2 axis(input.GetAxis(InputAxis::Horizontal), input.GetAxis(InputAxis::Vertical));
    const float deflection = std::max(std::abs(axis.x), std::abs(axis.y));
    // The gap between the two limits stops a wavering stick from repeating: 0.6 moves once, 0.4
    // still counts as held, and only below 0.3 can the next push move again.
    if (move == Vec2(0.0f) && deflection > StickPush && !stickHeld) {
        // The larger axis decides and a tie goes to horizontal: (0.7, -0.6) moves right.
        move = std::abs(axis.x) >= std::abs(axis.y) ? Vec2(axis.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                    : Vec2(0.0f, axis.y > 0.0f ? 1.0f : -1.0f);
    }
    if (deflection > StickPush) stickHeld = true;
    if (deflection < StickRelease) stickHeld = false;
    const bool submit =
        input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter) || input.GetKeyDown(KeyCode::Space);
    if (move != Vec2(0.0f) || submit) keyMode = true;
    if (!keyMode) return;

    const std::vector<Selectable*> controls = NavigableControls();
    std::vector<Rect> rects;
    int current = -1;
    for (Selectable* control : controls) {
        // The index is taken before the push, so rects and controls stay parallel. It remains -1
        // when the old selection is hidden, covered or gone.
        if (control == currentSelection.Get()) current = static_cast<int>(rects.size());
        rects.push_back(control->GetComponent<RectTransform>()->ScreenRect());
    }
    if (current >= 0 && provisional && move == Vec2(0.0f) && !submit) {
        // A selection the keys have not moved yet follows the page's first control (a button that
        // becomes pressable later, or slides onto the screen, takes it over).
        current = -1;
    }
    if (current < 0) {
        // Nothing selected on this page: choose its first control; this frame's keys only select.
        provisional = true;
        currentSelection.Reset();
        // The first control in drawing order marked selectFirst wins; otherwise Navigation chooses
        // by rectangle. With no controls the selection stays empty and the next frame tries again.
        for (std::size_t i = 0; i < controls.size() && current < 0; ++i) {
            if (controls[i]->selectFirst) current = static_cast<int>(i);
        }
        if (current < 0) current = Navigation::First(rects);
        if (current >= 0) currentSelection.Reset(controls[static_cast<std::size_t>(current)]);
        return;
    }
    provisional = false;
    // A move wins over a confirm key in the same frame. Next must return an index into rects, as
    // the result is used directly.
    if (move != Vec2(0.0f)) {
        currentSelection.Reset(controls[static_cast<std::size_t>(Navigation::Next(rects, current, move))]);
    } else if (submit) {
        controls[static_cast<std::size_t>(current)]->OnSubmit();
    }
}

void UiSystem::BeforeUpdate() {
    Input* input = world.FindSystem<Input>();
    if (!input) return;
    // Copy: a handler may inject input, which must not move the list under us.
    const std::vector<Touch> touches = input->Touches();
    // Key mode is left before any touch is routed, so a selection that a press handler sets with
    // SetCurrentSelection survives.
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            keyMode = false;
            currentSelection.Reset();
        }
    }
    for (const Touch& touch : touches) Route(touch);
    // An input field being edited keeps the keys, also in the frame its Enter ends the edit.
    const bool editing = selected.Get() && selected.Get()->IsActiveAndEnabled() && GetSelected();
    // Fingers Input no longer reports (the states of a world that lost them) are let go.
    std::erase_if(pointers, [&touches](const PointerState& state) {
        return std::none_of(touches.begin(), touches.end(),
                            [&state](const Touch& touch) { return touch.fingerId == state.fingerId; });
    });
    if (SelectHandler* handler = GetSelected()) {
        if (Component* component = selected.Get(); component && component->IsActiveAndEnabled()) {
            handler->OnUpdateSelected(*input);
        }
    }
    if (!editing) Navigate(*input);
}

// The pointer leads into the vector and is valid only until pointers grows or shrinks.
UiSystem::PointerState* UiSystem::FindPointer(int fingerId) {
    for (PointerState& state : pointers) {
        if (state.fingerId == fingerId) return &state;
    }
    return nullptr;
}

void UiSystem::DropPointer(int fingerId) {
    std::erase_if(pointers, [fingerId](const PointerState& state) { return state.fingerId == fingerId; });
}

void UiSystem::Route(const Touch& touch) {
    PointerState* state = FindPointer(touch.fingerId);
    switch (touch.phase) {
        case TouchPhase::Began:
            // Released as cancelled, so the old press gets its OnPointerUp but no click. This
            // removes the state, and Press then adds a new one.
            if (state) Release(*state, touch, true);  // a finger id reused without its end
            Press(touch);
            break;
        case TouchPhase::Moved:
            if (state) Move(*state, touch);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (state) Release(*state, touch, touch.phase == TouchPhase::Cancelled);
            break;
    }
}

void UiSystem::Press(const Touch& touch) {
    const Graphic* hit = Raycast(touch.position);
    const GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;

    Component* selectTarget = FindHandler<SelectHandler>(hitObject);
    // A press on anything without a SelectHandler takes the keyboard away, which deselects a field
    // being edited before the pressed control hears of the press.
    SetSelected(selectTarget ? dynamic_cast<SelectHandler*>(selectTarget) : nullptr);

    // Press and drag handlers are looked up separately and may differ: on a button inside a
    // draggable list, the button gets the press and the list the drag.
    PointerState state{touch.fingerId,
                       Ref<Component>(FindHandler<PointerHandler>(hitObject)),
                       Ref<Component>(FindHandler<DragHandler>(hitObject)),
                       touch.position,
                       touch.position,
                       false,
                       true};
    pointers.push_back(state);
    if (PointerHandler* handler = Live<PointerHandler>(state.press)) {
        handler->OnPointerDown(EventFor(touch, touch.position, touch.position, false));
    }
}

void UiSystem::Move(PointerState& state, const Touch& touch) {
    // Built before lastPosition moves on, which happens even below the threshold. Pressed at x 100
    // with a threshold of 10, a move to 106 sends nothing; a move to 112 begins the drag with a
    // delta of 6, not 12.
    PointerEventData data = EventFor(touch, state.pressPosition, state.lastPosition, state.dragging);
    state.lastPosition = touch.position;
    DragHandler* drag = Live<DragHandler>(state.drag);
    if (!drag) return;
    if (!state.dragging) {
        const bool past = glm::length(touch.position - state.pressPosition) >= dragThresholdPixels;
        if (drag->UsesDragThreshold() && !past) return;
        state.dragging = true;
        // Once a drag has begun the finger can no longer click, even when one component handles
        // both press and drag.
        state.eligibleForClick = false;
        data.dragging = true;
        if (state.press.Get() != state.drag.Get()) {
            // The drag takes the finger: the pressed control lets go and gets no click.
            if (PointerHandler* press = Live<PointerHandler>(state.press)) press->OnPointerUp(data);
            state.press.Reset();
        }
        drag->OnBeginDrag(data);
        // A begin handler may have switched the element off.
        drag = Live<DragHandler>(state.drag);
        if (!drag) return;
    }
    drag->OnDrag(data);
}

void UiSystem::Release(PointerState& state, const Touch& touch, bool cancelled) {
    // Copy out: handlers may press again and so grow the list.
    const PointerState ending = state;
    // Dropped before any handler runs, so handlers find the finger already gone. The state
    // reference is invalid from here on; use the copy.
    DropPointer(state.fingerId);
    const PointerEventData data = EventFor(touch, ending.pressPosition, ending.lastPosition, ending.dragging);
    if (PointerHandler* press = Live<PointerHandler>(ending.press)) {
        press->OnPointerUp(data);
        if (!cancelled && ending.eligibleForClick) {
            // The hit test runs after OnPointerUp because that handler may have changed the UI. A
            // click needs the finger to end over the same handler it pressed; sliding off gives
            // only OnPointerUp.
            const Graphic* under = Raycast(touch.position);
            if (FindHandler<PointerHandler>(under ? &under->GetGameObject() : nullptr) == ending.press.Get()) {
                if (PointerHandler* still = Live<PointerHandler>(ending.press)) still->OnPointerClick(data);
            }
        }
    }
    // A begun drag is ended on cancel too, after any up and click, provided its handler is still
    // active.
    if (ending.dragging) {
        if (DragHandler* drag = Live<DragHandler>(ending.drag)) drag->OnEndDrag(data);
    }
}

}  // namespace starlane::ui
