// Shared by the render tests that need GL: an offscreen context, a renderer and a quiet log.
// A test skips (with the reason) only when no GL context can be created at all.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"

namespace starlane {

class OffscreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetEchoToStderr(false);
        context = OffscreenContext::Create(Width, Height, log);
        if (context == nullptr) {
            GTEST_SKIP() << "no GL ES 3.0 context can be created here: "
                         << (log.History().empty() ? "unknown reason" : log.History().back().text);
        }
        renderer = Renderer::Create(log);
        ASSERT_NE(renderer, nullptr) << "context exists but the renderer failed: "
                                     << (log.History().empty() ? "" : log.History().back().text);
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
    }

    static constexpr int Width = 160;
    static constexpr int Height = 120;
    Log log;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace starlane
