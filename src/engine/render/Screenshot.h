// Offscreen screenshots: make a context, draw some frames, write the last one as a PNG.
//
// `starlane screenshot` calls these. They create their own OffscreenContext and Renderer, so
// call them on a thread that has no other GL context current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/RenderQueue.h"

namespace starlane {

class Log;
class Renderer;
class World;

struct ScreenshotOptions {
    /// Picture size (unit: pixels, > 0); portrait phone size by default.
    int width = 540;
    int height = 960;
    std::filesystem::path output = "screenshot.png";
    /// Frames drawn before the one kept, so that effects and trails are under way (>= 0).
    int warmupFrames = 90;
    /// Frame time given to each frame (unit: s).
    float frameSeconds = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    /// Pictures kept (>= 1; only ui::RenderUiScreenshot takes more than one). With more than one they form a sequence:
    /// the first after the warm-up, then one every `sequenceEvery` frames, written as output's stem + "-000", "-001",
    /// ... + its extension (see SequencePath).
    int sequenceCount = 1;
    /// Frames from one picture of a sequence to the next (>= 1).
    int sequenceEvery = 1;
};

/// File of picture `index` of a sequence written to `output`: "race.png", 3 -> "race-003.png".
std::filesystem::path SequencePath(const std::filesystem::path& output, int index);

/// What a screenshot shows. Made once the renderer exists and destroyed before it, so it may
/// own meshes of that renderer.
class ScreenshotSource {
public:
    virtual ~ScreenshotSource() = default;
    /// Advances by `deltaSeconds` (0 for the first frame), then fills the cleared queue and sets
    /// the camera and environment for this frame.
    virtual void Frame(float deltaSeconds, RenderQueue& queue, CameraView& camera, Environment& environment) = 0;
};

/// Makes the source for a renderer; may return null to give up (after logging why).
using ScreenshotSourceFactory = std::function<std::unique_ptr<ScreenshotSource>(Renderer& renderer)>;

/// Draws warmupFrames + 1 frames of the source and writes the last as a PNG. False (with the
/// reason on the log) when no GL context can be made, the source is null or the file cannot be
/// written.
bool RenderScreenshot(const ScreenshotOptions& options, const ScreenshotSourceFactory& makeSource, Log& log);

/// Runs warmupFrames + 1 frames of the world (its game logic included) with frameSeconds each,
/// drawing them offscreen through its RenderSystem, and writes the last as a PNG. The world's
/// render output is taken over for the call and cleared afterwards.
bool RenderWorldScreenshot(World& world, const ScreenshotOptions& options, Log& log);

}  // namespace starlane
