// Draws the UI's draw commands with OpenGL ES 3.0 over a frame: tinted rectangles and sprites
// (SpriteShapes), horizontal, vertical and radial fills, and text set with SDL2_ttf in DejaVu Sans
// Bold, rendered to textures.
//
// Text textures are cached by string, size and wrap width, and freed once a text has not been
// drawn for TextKeepDraws calls, so changing counters do not pile up textures. Text wider than
// its rectangle wraps at spaces. Without the DejaVu font (package fonts-dejavu-core) texts are
// skipped, with one error on the log; everything else still draws.
//
// Traps:
// - Create it with a GL context current (a Window or an OffscreenContext) and destroy it before
//   that context; every call needs the context current on the calling thread.
// - Draw() expects the frame already drawn (the 3D renderer clears); it only blends over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "engine/core/Math.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/DrawCommand.h"

namespace starlane {
class Log;
}

namespace starlane::ui {

class UiRenderer {
public:
    /// Draws a text texture may go undrawn before it is freed.
    static constexpr int TextKeepDraws = 120;

    /// Compiles the program in the current GL context; null (with the reason on the log) when the
    /// context cannot run it.
    static std::unique_ptr<UiRenderer> Create(Log& log);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Blends the commands over the target, in order. `screenPixels` is the size the UI was laid
    /// out for; a target of another size gets the drawing scaled to fit.
    void Draw(const std::vector<DrawCommand>& commands, Vec2 screenPixels, const RenderTarget& target);

    /// GL draw calls of the last Draw.
    int LastDrawCalls() const { return drawCalls; }
    /// Text textures held now.
    int TextTextureCount() const { return static_cast<int>(texts.size()); }

private:
    struct Texture {
        std::uint32_t id = 0;
        int width = 0;
        int height = 0;
        int border = 0;
    };
    struct TextEntry {
        Texture texture;
        int lastUsed = 0;
    };
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };

    explicit UiRenderer(Log& log);
    bool Initialise();
    const Texture& SpriteTexture(const std::string& name);
    const TextEntry* TextTexture(const std::string& text, int pixelSize, int wrapWidth);
    TTF_Font* Font(int pixelSize);
    void DrawImage(const DrawCommand& command, Vec2 scale);
    void DrawText(const DrawCommand& command, Vec2 scale);
    void Quad(const Texture& texture, Vec2 low, Vec2 high, Vec2 uvLow, Vec2 uvHigh, const Color& color);
    void Sliced(const Texture& texture, Vec2 low, Vec2 high, const Color& color);
    void Radial(const Texture& texture, const DrawCommand& command, Vec2 low, Vec2 high);
    void Use(const Texture& texture);
    void Flush();
    void FreeStaleTexts();

    Log& log;
    std::uint32_t program = 0;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::size_t bufferCapacity = 0;
    int scaleUniform = -1;
    Texture white;
    std::unordered_map<std::string, Texture> sprites;
    std::unordered_map<std::string, TextEntry> texts;
    std::unordered_map<int, TTF_Font*> fonts;
    std::string fontPath;
    bool fontMissingReported = false;
    bool ttfStarted = false;
    std::vector<Vertex> vertices;
    std::uint32_t boundTexture = 0;
    int drawCalls = 0;
    int drawCount = 0;
};

}  // namespace starlane::ui
