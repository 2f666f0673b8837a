#include "engine/device/Application.h"

#include "engine/scene/World.h"

namespace starlane {

void Application::SetFocus(bool hasFocus) {
    if (hasFocus == focused) return;
    focused = hasFocus;
    world.SendApplicationFocus(hasFocus);
}

}  // namespace starlane
