// The pieces the HUD and menu pages are made of, for a canvas laid out in reference units
// (LevelHud's 1080 x 1920 portrait screen): anchored rectangles, labels and panels that let
// touches through, buttons with a label, switches with a label, and the game's colours.
//
// Every element gets a stable object name; the label of a button is the visible text a player (or
// a script) knows it by.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace starlane {

class World;

namespace HudColours {
inline constexpr ui::Color Panel = ui::Color::FromBytes(16, 20, 40, 210);
inline constexpr ui::Color Card = ui::Color::FromBytes(24, 30, 62, 245);
inline constexpr ui::Color Dim = ui::Color::FromBytes(4, 6, 16, 170);
inline constexpr ui::Color BarBack = ui::Color::FromBytes(30, 36, 70, 220);
inline constexpr ui::Color Blue = ui::Color::FromBytes(90, 170, 255);
inline constexpr ui::Color DeepBlue = ui::Color::FromBytes(60, 110, 210);
inline constexpr ui::Color Leader = ui::Color::FromBytes(255, 205, 60);
inline constexpr ui::Color Green = ui::Color::FromBytes(110, 255, 127);
inline constexpr ui::Color DarkGreen = ui::Color::FromBytes(40, 170, 90);
inline constexpr ui::Color Diamond = ui::Color::FromBytes(90, 230, 255);
inline constexpr ui::Color Red = ui::Color::FromBytes(235, 70, 80);
inline constexpr ui::Color Ink = ui::Color::FromBytes(20, 24, 48);
inline constexpr ui::Color Muted = ui::Color::FromBytes(170, 180, 215);
/// Secondary figures on a white row (the results' gaps).
inline constexpr ui::Color Gap = ui::Color::FromBytes(80, 90, 130);
}  // namespace HudColours

struct HudWidgets {
    /// A button and its label.
    struct LabelledButton {
        ui::Button& button;
        ui::Text& label;
        ui::Image& image;
    };
    /// A switch with its label beside it.
    struct LabelledToggle {
        ui::Toggle& toggle;
        ui::Text& label;
    };

    /// The root canvas of a scene's pages, laid out for `reference` units: that whole area fits any
    /// screen (a landscape window shows a portrait design at full height).
    static ui::RectTransform& Canvas(World& world, Vec2 reference);
    /// A rectangle anchored at one point of its parent.
    static ui::RectTransform& Element(World& world, const std::string& name, ui::RectTransform& parent, Vec2 anchor,
                                      Vec2 position, Vec2 size);
    /// An element stretched over its whole parent.
    static ui::RectTransform& Filling(World& world, const std::string& name, ui::RectTransform& parent);
    /// A text that lets touches through.
    static ui::Text& Label(World& world, const std::string& name, ui::RectTransform& parent, Vec2 anchor, Vec2 position,
                           Vec2 size, const std::string& text, float fontSize,
                           ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);
    /// A tinted sprite that lets touches through.
    static ui::Image& Panel(World& world, const std::string& name, ui::RectTransform& parent, Vec2 anchor,
                            Vec2 position, Vec2 size, ui::Color colour, const std::string& sprite = "card");
    /// A full-screen dim layer that takes every touch (under a pop-up) and fades in whenever the
    /// pop-up shows (FadeIn), as the root of the pop-up.
    static ui::RectTransform& Modal(World& world, const std::string& name, ui::RectTransform& parent);
    /// A button with a centred label; `name` is its object's name.
    static LabelledButton Button(World& world, const std::string& name, ui::RectTransform& parent, Vec2 anchor,
                                 Vec2 position, Vec2 size, const std::string& text, ui::Color colour,
                                 float fontSize = 60.0f);
    /// A row with a label on the left and a switch (on at first) on the right.
    static LabelledToggle Toggle(World& world, const std::string& name, ui::RectTransform& parent, Vec2 anchor,
                                 Vec2 position, float width, const std::string& text);
};

}  // namespace starlane
