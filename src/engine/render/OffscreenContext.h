// A GL ES 3.0 context with no window and no display: EGL on Mesa's surfaceless platform, drawing
// into a framebuffer object of a chosen size. For headless screenshots, tests and benchmarks.
//
// Traps:
// - The context is made current on the creating thread. Another thread must call MakeCurrent()
//   first (and the creating thread must not use it meanwhile).
// - Destroy every Renderer that used it before the context.
// - EGL's display is shared by the process; it is not terminated here, so that other contexts on
//   other threads keep working.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"

namespace starlane {

class Log;

class OffscreenContext {
public:
    /// Creates the context and a target of this size (pixels, > 0); null with the reason on the
    /// log when no GL ES 3.0 context can be had.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, Log& log);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes the context current on the calling thread; false if EGL refuses.
    bool MakeCurrent();
    /// Reallocates the target (pixels, > 0); its old contents are lost.
    void Resize(int width, int height);
    /// The framebuffer to draw into and read back from.
    RenderTarget Target() const { return {framebuffer, width, height}; }
    /// GL renderer and version strings, for logs.
    const std::string& Description() const { return description; }

private:
    OffscreenContext() = default;
    bool CreateFramebuffer(int newWidth, int newHeight);
    void DestroyFramebuffer();

    void* display = nullptr;
    void* context = nullptr;
    std::uint32_t framebuffer = 0;
    std::uint32_t colourBuffer = 0;
    std::uint32_t depthBuffer = 0;
    int width = 0;
    int height = 0;
    std::string description;
};

}  // namespace starlane
