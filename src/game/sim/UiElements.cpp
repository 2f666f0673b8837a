/*
 * Flattens the scene's object tree into a list of UI elements and answers questions about it. All
 * builds that list afresh on every call, and Tappable, Named, FindShown and ByPage filter it, so
 * nothing is cached and an element's object pointer is good only while that object lives.
 * TapBlocker instead follows the route of a press, from the raycast up to the handler that takes
 * it. ByPage is the one query that changes the world, since it switches pages while it collects.
 */
#include "game/sim/UiElements.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/sim/Script.h"

namespace starlane {

namespace {

// The component of an object that takes pointer presses, or null.
Component* PressHandler(const GameObject& object) {
    // The handler is looked up by its interface, then cast across to Component so that callers can
    // ask whether it is enabled; a null lookup stays null through the cast.
    return dynamic_cast<Component*>(object.GetComponent<ui::PointerHandler>());
}

bool IsTappable(const GameObject& object) { return PressHandler(object) != nullptr; }

void Walk(const GameObject& object, std::vector<UiElement>& out) {
    if (object.GetComponent<ui::RectTransform>()) {
        // The walk reads const objects, but UiElement hands out a mutable pointer.
        GameObject& self = const_cast<GameObject&>(object);
        out.push_back({&self, UiElements::Path(object), UiElements::Label(object), IsTappable(object)});
    }
    // Children are visited even when the object itself has no RectTransform, so UI below a plain
    // object is still found.
    for (const Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), out);
}

// The first non-empty text of the object or below it, not entering nested tappable elements.
const ui::Text* FirstText(const GameObject& object, bool isRoot) {
    // The root is exempt, or a button could never get its own label; a button nested in a panel
    // keeps its text to itself.
    if (!isRoot && IsTappable(object)) return nullptr;
    // An empty text does not end the search, which goes on into the children.
    if (const ui::Text* text = object.GetComponent<ui::Text>(); text && !text->GetText().empty()) return text;
    for (const Transform* child : object.GetTransform().Children()) {
        if (const ui::Text* text = FirstText(child->GetGameObject(), false)) return text;
    }
    return nullptr;
}

std::string Point(Vec2 at) {
    char text[64];
    // Rounds to whole units: (12.6, 40.2) reads "(13, 40)".
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

}  // namespace

std::vector<UiElement> UiElements::All(World& world) {
    std::vector<UiElement> elements;
    for (GameObject* object : world.AllObjects()) {
        // Only roots start a walk; a child taken here as well would be listed twice.
        if (object->IsTemplate() || object->GetTransform().Parent()) continue;
        Walk(*object, elements);
    }
    return elements;
}

std::vector<UiElement> UiElements::Tappable(World& world) {
    std::vector<UiElement> tappable;
    for (UiElement& element : All(world))
        if (element.tappable) tappable.push_back(std::move(element));
    return tappable;
}

std::vector<UiElement> UiElements::Named(World& world, const std::string& name, bool tappableOnly) {
    std::vector<UiElement> named;
    for (UiElement& element : All(world)) {
        if (tappableOnly && !element.tappable) continue;
        // Both comparisons are exact, and an object that matches by name and by label is still
        // listed once.
        if (element.object->Name() == name || element.label == name) named.push_back(std::move(element));
    }
    return named;
}

std::optional<UiElement> UiElements::FindShown(World& world, const std::string& name, bool tappableOnly,
                                               std::string& problem) {
    std::vector<UiElement> named = Named(world, name, tappableOnly);
    std::vector<UiElement> shown;
    for (UiElement& element : named)
        if (element.object->ActiveInHierarchy()) shown.push_back(element);
    const char* what = tappableOnly ? "tappable element" : "element";
    if (shown.size() == 1) return shown.front();
    if (shown.empty()) {
        // Hidden matches were kept in `named` so that a wrong name and an inactive element give
        // different messages.
        problem = named.empty() ? std::string("no ") + what + " named or labelled \"" + name + "\""
                                : "\"" + name + "\" is not shown (" + named.front().path + " is inactive)";
        return std::nullopt;
    }
    problem = std::to_string(shown.size()) + " shown " + what + "s are named or labelled \"" + name + "\":";
    for (const UiElement& element : shown) problem += " " + element.path;
    return std::nullopt;
}

std::optional<std::string> UiElements::TapBlocker(World& world, const GameObject& element) {
    const std::string path = Path(element);
    // The tests run from the element's own state to what lies over it, and the first that fails
    // gives the reason.
    if (!element.ActiveInHierarchy()) return path + " is not shown";
    Component* handler = PressHandler(element);
    if (!handler) return path + " takes no taps";
    if (!handler->IsActiveAndEnabled()) return path + " is disabled";
    // Only a Selectable has an interactable state; other press handlers skip this test.
    if (const auto* control = dynamic_cast<const ui::Selectable*>(handler); control && !control->IsInteractable())
        return path + " is not interactable";
    const ui::RectTransform* rect = element.GetComponent<ui::RectTransform>();
    const Vec2 centre = rect->ScreenRect().Center();
    // The far edges count as outside: on a screen 1080 wide, x = 1079.5 passes and x = 1080 does
    // not.
    const Screen& screen = world.GetSystem<Screen>();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.Size().x || centre.y >= screen.Size().y)
        return path + " has its centre off the screen at " + Point(centre);
    const ui::Graphic* hit = world.GetSystem<ui::UiSystem>().Raycast(centre);
    if (!hit) return "nothing catches a tap at the centre of " + path + " " + Point(centre);
    // The press goes to the nearest object with an enabled press handler up from what was hit.
    for (const Transform* at = &hit->GetTransform(); at; at = at->Parent()) {
        const Component* taker = PressHandler(at->GetGameObject());
        // A disabled handler is passed over, so the press climbs on to the next parent.
        if (!taker || !taker->IsActiveAndEnabled()) continue;
        // Hitting a button's own text or icon still counts, because the climb from there ends at
        // the button. An enabled handler nested inside the element takes the press first and is
        // reported as the cover.
        if (&at->GetGameObject() == &element) return std::nullopt;
        return path + " is covered by " + Path(at->GetGameObject()) + " at " + Point(centre);
    }
    // No enabled handler lies above the graphic that was hit, so the graphic itself is named as
    // the cover.
    return path + " is covered by " + Path(hit->GetGameObject()) + " at " + Point(centre);
}

std::string UiElements::Label(const GameObject& element) {
    const ui::Text* text = FirstText(element, true);
    return text ? text->GetText() : std::string();
}

std::string UiElements::Path(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* parent = object.GetTransform().Parent(); parent; parent = parent->Parent())
        path = parent->GetGameObject().Name() + "/" + path;
    return path;
}

std::vector<UiPage> UiElements::ByPage(World& world) {
    GameManager* game = GameManager::Instance(world);
    if (!game) return {};
    // Remembered so that the page can be put back once all have been visited.
    const GameManager::PageState shown = game->currentState;
    std::vector<UiPage> pages;
    std::set<const GameObject*> seen;
    for (int i = 0; i < GameManager::PageCount; ++i) {
        const auto state = static_cast<GameManager::PageState>(i);
        game->SetPageState(state);
        UiPage page{GameManager::PageStateName(state), {}};
        for (UiElement& element : Tappable(world)) {
            if (!element.object->ActiveInHierarchy()) continue;
            // Gathers what any page shows; the last group is whatever never got in here.
            seen.insert(element.object);
            page.elements.push_back(std::move(element));
        }
        pages.push_back(std::move(page));
    }
    game->SetPageState(shown);
    // What every page shows (a pop-up over all of them) is listed once, first.
    UiPage everywhere{EveryPage, pages.front().elements};
    // Starts from the first page's elements and drops those that some page lacks: pages {A, P} and
    // {B, P} leave {P}. Objects are compared, since each page's listing made its own UiElement
    // values.
    for (const UiPage& page : pages) {
        std::erase_if(everywhere.elements, [&](const UiElement& element) {
            return std::none_of(page.elements.begin(), page.elements.end(),
                                [&](const UiElement& other) { return other.object == element.object; });
        });
    }
    // Runs after the intersection is complete, because that needs the pages whole. With a single
    // page everything moves to the common group.
    for (UiPage& page : pages) {
        std::erase_if(page.elements, [&](const UiElement& element) {
            return std::any_of(everywhere.elements.begin(), everywhere.elements.end(),
                               [&](const UiElement& common) { return common.object == element.object; });
        });
    }
    // Empty pages go only now: a page with nothing to tap had to take part above, where it empties
    // the common group.
    std::erase_if(pages, [](const UiPage& page) { return page.elements.empty(); });
    if (!everywhere.elements.empty()) pages.insert(pages.begin(), std::move(everywhere));
    UiPage elsewhere{Elsewhere, {}};
    for (UiElement& element : Tappable(world))
        if (!seen.count(element.object)) elsewhere.elements.push_back(std::move(element));
    if (!elsewhere.elements.empty()) pages.push_back(std::move(elsewhere));
    return pages;
}

}  // namespace starlane
