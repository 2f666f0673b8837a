// A page that shows every kind of UI element at once: texts, buttons (one disabled), a toggle, a
// text field, a horizontal and a radial filled bar, a scroll view and the joystick. For
// screenshots of the UI's drawing and for tests that drive a whole page.
#pragma once

#include "engine/scene/Ref.h"

namespace starlane {
class World;
}

namespace starlane::ui {

class Button;
class Canvas;
class Image;
class InputField;
class Joystick;
class ScrollRect;
class Text;
class Toggle;

struct UiTestPage {
    Ref<Canvas> canvas;
    Ref<Text> title;
    Ref<Button> playButton;
    Ref<Button> shopButton;
    Ref<Button> disabledButton;
    Ref<Toggle> vibrationToggle;
    Ref<InputField> nameField;
    Ref<Image> progressFill;
    Ref<Text> progressLabel;
    Ref<Image> radialFill;
    Ref<ScrollRect> scrollView;
    Ref<Joystick> joystick;
};

/// Builds the page on a new canvas (designed for 1080 x 1920, matching the width) in `world`.
UiTestPage BuildUiTestPage(World& world);

}  // namespace starlane::ui
