// An offscreen picture of a world with its UI: the 3D frame and the UI over it, as a PNG.
// For docs/ui-test-page.png and for checking pages by eye; the world's game logic runs as usual.
#pragma once

#include "engine/render/Screenshot.h"

namespace starlane::ui {

/// Sets the world's screen to the picture's size, runs warmupFrames + 1 frames drawing them
/// offscreen (the 3D world through its RenderSystem, the UI through a UiDrawSystem) and writes the
/// last as a PNG; with options.sequenceCount > 1 it goes on and writes that many pictures, one
/// every options.sequenceEvery frames, to SequencePath(options.output, i). False (with the reason on the log) when no
/// GL context can be made or the file cannot be written. Call on a thread with no other GL context current.
bool RenderUiScreenshot(World& world, const ScreenshotOptions& options, Log& log);

}  // namespace starlane::ui
