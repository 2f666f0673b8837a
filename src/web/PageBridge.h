// What the page (and its browser test) may ask of the running game, answered as JSON text: the
// game's page, scene and clock, and where a tappable UI element is on the page and whether a
// finger there would press it (found as a script's tap finds it). Places are in the page's CSS
// pixels, the units of the browser's touch events.
#pragma once

#include <string>

namespace starlane {

class World;

class PageBridge {
public:
    /// {"page": "StartMenu", "scene": 0, "frames": 120, "seconds": 2.0}: the screen controller's
    /// page ("None" without one), the active scene's build index, frames drawn, game seconds.
    static std::string State(World& world, int frames);
    /// {"x", "y", "width", "height"} of the one shown tappable element named or labelled `name`, in CSS
    /// pixels from the page's top left, and "blocker": why a tap at its centre would not press it
    /// ("" when it would); {"problem": "..."} when no element or several are shown.
    /// `pixelsPerPoint`: the screen's pixels per CSS pixel.
    static std::string Find(World& world, const std::string& name, float pixelsPerPoint);
};

}  // namespace starlane
