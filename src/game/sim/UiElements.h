// The UI elements of a running game as a script or a tester sees them: found by object name or by
// the label they show, tapped only when a finger at their centre would reach them.
//
// An element is any object with a RectTransform; it is tappable when one of its components takes
// pointer presses (a button, a toggle, a text input, the joystick, or a game component with the
// pointer interface). Its label is the first non-empty text on it or below it, not counting the
// texts of tappable elements nested inside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace starlane {

class GameObject;
class World;

struct UiElement;

/// The tappable elements one page shows.
struct UiPage {
    std::string name;
    std::vector<UiElement> elements;
};

struct UiElement {
    GameObject* object = nullptr;
    /// Object names from the root down, joined by "/".
    std::string path;
    /// The text it shows ("" when none).
    std::string label;
    bool tappable = false;
};

class UiElements {
public:
    /// Every UI element of the world, shown or not, in hierarchy order (roots by creation,
    /// children in order); templates are left out.
    static std::vector<UiElement> All(World& world);
    /// The tappable ones among All().
    static std::vector<UiElement> Tappable(World& world);
    /// Elements whose object name or label is `name`; tappable ones only when asked.
    static std::vector<UiElement> Named(World& world, const std::string& name, bool tappableOnly);
    /// The one element named `name` that is shown (active in the hierarchy); nothing, with
    /// `problem` set, when none is shown or several are (the problem lists them).
    static std::optional<UiElement> FindShown(World& world, const std::string& name, bool tappableOnly,
                                              std::string& problem);
    /// Why a tap at the element's centre would not press it (not shown, disabled, not
    /// interactable, off the screen, covered by another element), or nothing when it would.
    static std::optional<std::string> TapBlocker(World& world, const GameObject& element);
    /// The element's label (see the top of this file).
    static std::string Label(const GameObject& element);
    /// Object names from the root down, joined by "/".
    static std::string Path(const GameObject& object);

    /// The names of ByPage's two groups that are not pages.
    static constexpr const char* EveryPage = "every page";
    static constexpr const char* Elsewhere = "elsewhere";
    /// The tappable elements of each page of the screen controller, each page shown in turn
    /// with SetPageState (pages with nothing to tap are left out). First, as the group
    /// EveryPage, those that every page shows (a pop-up over all of them, taken out of the
    /// pages); last, as the group Elsewhere, the tappable elements that no page shows (pop-ups
    /// and panels the game shows when needed). Leaves the world on the page it showed before;
    /// meant for a world that is thrown away afterwards. Empty when the scene has no screen
    /// controller.
    static std::vector<UiPage> ByPage(World& world);
};

}  // namespace starlane
