// Runs a scripted game without a window: frames of 1/60 s on a screen of a chosen size, nothing
// drawn except the frames of shots, which are drawn offscreen (EGL surfaceless, no display
// needed) and written as PNGs. The GL context is made at the first shot and kept.
//
// Traps:
// - Use it on one thread, with no other GL context current there.
// - Destroy it before the world: its destructor takes the renderers back from the world's
//   drawing systems.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/sim/ScriptDriver.h"

namespace starlane {

class OffscreenContext;
class Renderer;
class World;
namespace ui {
class UiRenderer;
}

class HeadlessHost final : public ScriptHost {
public:
    /// Sets the world's screen to width x height pixels (> 0).
    HeadlessHost(World& world, int width, int height);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    bool Frame() override;
    bool Shot(const std::filesystem::path& file, std::string& error) override;

private:
    World& world;
    int width;
    int height;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ui::UiRenderer> uiRenderer;
};

}  // namespace starlane
