// SDL events turned into the game's InputEvents. Pure: needs no window and no SDL_Init, so the
// mapping is tested with hand-made SDL_Events.
//
// SDL measures the mouse in window points from the top-left corner and touches as fractions of
// the window from the top-left; both become pixels from the bottom-left here. Mouse events that
// SDL synthesises from touches are dropped (the touch itself is reported), as are key repeats.
// Android's back key (SDLK_AC_BACK) becomes Escape. A game controller's d-pad becomes the arrow
// keys, A Space (a tap), B Escape (the back key), Start Pause; its left stick StickMove events.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/device/InputEvent.h"

union SDL_Event;

namespace starlane {

/// The InputEvent for an SDL event, or nothing when the event means nothing to the game.
/// `screenPixels` is the screen size in pixels, `pixelsPerPoint` the window's pixel scale.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 screenPixels, float pixelsPerPoint);

/// The game's key for an SDL key code (KeyCode::None for keys the game does not use).
KeyCode TranslateSdlKey(int sdlKeycode);

}  // namespace starlane
