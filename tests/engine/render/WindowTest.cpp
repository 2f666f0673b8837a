/*
 * Runs a real window, its GL context and a renderer on SDL's offscreen driver and checks drawing,
 * resizing and event handling. The fixture makes the window first and the renderer on top of it,
 * and takes them down in the opposite order. Events reach the window in two ways: through SDL's
 * queue, which PumpEvents drains, or straight into HandleEvent. The last test needs no window and
 * asks just whether a display would be found.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "support/ScopedEnvironment.h"

namespace starlane {
namespace {

// The window path through SDL's offscreen video driver: same code as a desktop window, no display.
class WindowTest : public ::testing::Test {
protected:
    // A machine without a GL ES 3.0 context skips these tests instead of failing them, with the
    // last log line as the reason.
    void SetUp() override {
        log.SetEchoToStderr(false);
        WindowSettings settings;
        settings.driver = VideoDriver::Offscreen;
        settings.width = 108;
        settings.height = 192;
        settings.vsync = false;
        window = Window::Create(settings, log);
        if (window == nullptr) {
            GTEST_SKIP() << "no GL ES 3.0 context can be created here: "
                         << (log.History().empty() ? "unknown reason" : log.History().back().text);
        }
        renderer = Renderer::Create(log);
        ASSERT_NE(renderer, nullptr);
    }
    // The renderer goes first because releasing GL objects needs the context that belongs to the
    // window.
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    Log log;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(WindowTest, PortraitByDefaultDrawsIntoTheBackBufferAndFollowsResizes) {
    EXPECT_EQ(window->DriverName(), "offscreen");
    EXPECT_EQ(window->Width(), 108);
    EXPECT_EQ(window->Height(), 192);
    EXPECT_EQ(window->Target().framebuffer, 0u);
    EXPECT_GE(window->PixelScale(), 1.0f);

    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(1.0f)));
    RenderQueue queue;
    // The box sits 5 units along +z, so under the default view it covers the centre pixel read
    // below.
    queue.Add(box, Material::Glow({1, 0, 0, 1}), glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 5.0f}));
    renderer->Render(queue, CameraView{}, Environment{}, window->Target());
    // The pixels are read before Present, as the back buffer's content is undefined after a swap.
    Image image = ReadPixels(window->Target());
    ASSERT_EQ(image.width, window->Target().width);
    EXPECT_EQ(image.At(image.width / 2, image.height / 2), glm::u8vec4(255, 0, 0, 255));
    window->Present();

    window->Resize(192, 108);  // landscape
    window->PumpEvents();
    EXPECT_EQ(window->Width(), 192);
    EXPECT_EQ(window->Height(), 108);
    // Target sizes are in pixels and may exceed the window size when PixelScale is above 1, so
    // just the shape is compared.
    EXPECT_GT(window->Target().width, window->Target().height);
    EXPECT_FALSE(window->CloseRequested());
}

TEST_F(WindowTest, CloseAndQuitEventsAreSeenAndOtherEventsForwarded) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&key);
    int forwarded = 0;
    // Counts key presses alone, since the queue may also hold the window's own events.
    window->PumpEvents([&](const SDL_Event& event) { forwarded += event.type == SDL_KEYDOWN ? 1 : 0; });
    EXPECT_EQ(forwarded, 1);
    EXPECT_FALSE(window->CloseRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(window->HandleEvent(quit));
    EXPECT_TRUE(window->CloseRequested());
}

TEST_F(WindowTest, F11TogglesFullScreen) {
    ASSERT_FALSE(window->IsFullscreen());
    for (bool expected : {true, false}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&key);
        window->PumpEvents();
        EXPECT_EQ(window->IsFullscreen(), expected);
    }
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_F11;
    // SDL sets repeat on the key-down events it generates while a key is held.
    repeat.key.repeat = 1;
    EXPECT_FALSE(window->HandleEvent(repeat)) << "a held key toggles once";
    EXPECT_FALSE(window->IsFullscreen());
}

// The system driver counts as a display only when SDL finds a screen; a driver the user names
// is their choice.
TEST(WindowDisplay, FoundOnlyWithAScreenOrAnExplicitDriver) {
    const struct {
        std::optional<std::string> driver;
        bool found;
    } cases[] = {{std::nullopt, false}, {"offscreen", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver.value_or("(none)"));
        testing::ScopedEnvironment environment;
        // Both display variables are removed, so a desktop session running the test cannot supply
        // a screen to the first case.
        environment.Set("DISPLAY", std::nullopt);
        environment.Set("WAYLAND_DISPLAY", std::nullopt);
        environment.Set("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(Window::DisplayFound(), c.found);
    }
}

}  // namespace
}  // namespace starlane
