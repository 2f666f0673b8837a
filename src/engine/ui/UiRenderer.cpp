/*
 * Draws a list of UI commands with GL as batches of tinted, textured triangles. Draw sets the GL
 * state and walks the commands in order; Quad, Sliced and Radial queue vertices, and Flush sends
 * them when the texture or the clip changes and at the end. Sprite textures and fonts stay cached
 * until the destructor, rendered texts until they go unused for a while. The GL context must be
 * current from Create to destruction.
 */
#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/SpriteShapes.h"

namespace starlane::ui {

namespace {

// Positions arrive in target pixels from the bottom left, and uScale is 2 / target size: on a
// target 200 wide, x = 150 becomes 150 * 0.01 - 1 = 0.5.
constexpr const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
}
)";

constexpr const char* FragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * vColour; }
)";

constexpr const char* FontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};

// Segments of a full radial fill; a partial one uses its share, at least one.
constexpr int RadialSegments = 96;

// The text as drawn: control characters other than the line break (a '\r' of a file with Windows
// line ends, a tab) have no glyph and would show as boxes.
std::string DrawnText(const std::string& text) {
    std::string drawn;
    drawn.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Testing single bytes keeps UTF-8 whole: the bytes of a multi-byte character are all 0x80
        // or above, so none is dropped.
        if (c == '\n' || (byte >= 0x20 && byte != 0x7F)) drawn += c;
    }
    return drawn;
}

// Creates a clamped texture without mipmaps; the caller owns the id. rowPixels is the length of a
// source row in pixels, which exceeds width when the rows are padded.
std::uint32_t Upload(const std::uint8_t* rgba, int width, int height, int rowPixels, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return a + (b - a) * t; }

// GL takes attribute offsets as pointers.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

UiRenderer::UiRenderer(Log& owner) : log(owner) {}

// Returns null when the shader does not build or GL reports an error. A missing font only logs,
// and the UI then draws without texts.
std::unique_ptr<UiRenderer> UiRenderer::Create(Log& log) {
    std::unique_ptr<UiRenderer> renderer(new UiRenderer(log));
    if (!renderer->Initialise()) return nullptr;
    return renderer;
}

bool UiRenderer::Initialise() {
    program = ShaderProgram::Build(VertexSource, FragmentSource, "ui", log);
    if (program == 0) return false;
    scaleUniform = glGetUniformLocation(program, "uScale");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The attribute numbers match the shader's layout locations. The vertex array remembers them
    // together with the buffer, so Draw only binds the array.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, r)));
    glBindVertexArray(0);

    const std::uint8_t opaque[4] = {255, 255, 255, 255};
    // One white pixel samples as 1 everywhere, so a plain rectangle comes out in its vertex colour
    // through the same shader.
    white.id = Upload(opaque, 1, 1, 1, false);
    white.width = white.height = 1;

    if (TTF_Init() == 0) {
        ttfStarted = true;
    } else {
        log.Error(std::string("ui: SDL_ttf does not start, texts are not drawn: ") + TTF_GetError());
    }
    for (const char* file : FontFiles) {
        std::error_code ignored;
        if (std::filesystem::exists(file, ignored)) {
            fontPath = file;
            break;
        }
    }
    return glGetError() == GL_NO_ERROR;
}

UiRenderer::~UiRenderer() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
    for (auto& [key, entry] : texts) glDeleteTextures(1, &entry.texture.id);
    for (auto& [name, texture] : sprites) {
        // Names without a picture share the white texture's id, which is deleted once below.
        if (texture.id != white.id) glDeleteTextures(1, &texture.id);
    }
    glDeleteTextures(1, &white.id);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

// Names without a picture are cached too, as a copy of the white texture, so each is looked up and
// logged once.
const UiRenderer::Texture& UiRenderer::SpriteTexture(const std::string& name) {
    if (name.empty()) return white;
    auto found = sprites.find(name);
    if (found != sprites.end()) return found->second;
    Texture texture = white;
    if (std::optional<SpriteShape> shape = SpriteShapes::Make(name)) {
        texture.id = Upload(shape->rgba.data(), shape->size, shape->size, shape->size, true);
        texture.width = texture.height = shape->size;
        texture.border = shape->border;
    } else {
        log.Info("ui: no picture for sprite \"" + name + "\"; drawn as a plain rectangle");
    }
    return sprites.emplace(name, texture).first->second;
}

// A failed open is cached as null, so a size is tried once; the error is logged once for all
// sizes.
TTF_Font* UiRenderer::Font(int pixelSize) {
    auto found = fonts.find(pixelSize);
    if (found != fonts.end()) return found->second;
    TTF_Font* font = nullptr;
    if (ttfStarted && !fontPath.empty()) font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font && !fontMissingReported) {
        fontMissingReported = true;
        log.Error("ui: the DejaVu font cannot be opened (install fonts-dejavu-core); texts are not drawn");
    }
    fonts.emplace(pixelSize, font);
    return font;
}

// Returns the cached texture of a text or renders it now; null when no font opens or rendering
// fails. wrapWidth is in pixels, 0 for no wrapping. The two numbers lead the key, so a '/' inside
// the text cannot make two keys clash.
const UiRenderer::TextEntry* UiRenderer::TextTexture(const std::string& text, int pixelSize, int wrapWidth) {
    const std::string key = std::to_string(pixelSize) + '/' + std::to_string(wrapWidth) + '/' + text;
    auto found = texts.find(key);
    if (found != texts.end()) {
        found->second.lastUsed = drawCount;
        return &found->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    const SDL_Color opaque{255, 255, 255, 255};
    const std::string drawn = DrawnText(text);
    // Only the wrapping renderer breaks lines (a wrap width of 0 breaks at line breaks alone); the
    // single-line one draws a line break as a box.
    const bool lines = drawn.find('\n') != std::string::npos;
    SDL_Surface* rendered =
        wrapWidth > 0 || lines
            ? TTF_RenderUTF8_Blended_Wrapped(font, drawn.c_str(), opaque, static_cast<Uint32>(std::max(wrapWidth, 0)))
            : TTF_RenderUTF8_Blended(font, drawn.c_str(), opaque);
    if (!rendered) return nullptr;  // an empty or undrawable string
    // Fixes the byte order to the R, G, B, A that Upload expects, whatever format SDL_ttf
    // produced.
    SDL_Surface* bytes = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!bytes) return nullptr;
    TextEntry entry;
    entry.texture.id =
        Upload(static_cast<const std::uint8_t*>(bytes->pixels), bytes->w, bytes->h, bytes->pitch / 4, true);
    entry.texture.width = bytes->w;
    entry.texture.height = bytes->h;
    entry.lastUsed = drawCount;
    SDL_FreeSurface(bytes);
    return &texts.emplace(key, entry).first->second;
}

// Queued vertices belong to the old texture, so they are drawn before the switch. The GL bind
// waits for Flush, because an upload in between changes GL's own binding.
void UiRenderer::Use(const Texture& texture) {
    if (texture.id == boundTexture) return;
    Flush();
    boundTexture = texture.id;
}

void UiRenderer::Flush() {
    if (vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, boundTexture);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const std::size_t bytes = vertices.size() * sizeof(Vertex);
    // Growing to at least double avoids a new allocation for each small increase: a 10,000-byte
    // buffer that must hold 12,000 becomes 20,000.
    if (bytes > bufferCapacity) {
        bufferCapacity = std::max(bytes, bufferCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls;
    vertices.clear();
}

// Queues two triangles for a rectangle in target pixels. Empty or inverted rectangles are dropped,
// which Sliced relies on when its middle vanishes.
void UiRenderer::Quad(const Texture& texture, Vec2 low, Vec2 high, Vec2 uvLow, Vec2 uvHigh, const Color& color) {
    if (high.x <= low.x || high.y <= low.y) return;
    Use(texture);
    // Picture rows run from the top: the top edge samples v = uvLow.y.
    const Vertex a{low.x, low.y, uvLow.x, uvHigh.y, color.r, color.g, color.b, color.a};
    const Vertex b{high.x, low.y, uvHigh.x, uvHigh.y, color.r, color.g, color.b, color.a};
    const Vertex c{high.x, high.y, uvHigh.x, uvLow.y, color.r, color.g, color.b, color.a};
    const Vertex d{low.x, high.y, uvLow.x, uvLow.y, color.r, color.g, color.b, color.a};
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

// Draws up to nine quads: corners keep their size, sides stretch along one axis, the middle along
// both. The border shrinks to half of a small rectangle: 20 in a 100 x 30 one becomes 15, which
// leaves the middle row no height.
void UiRenderer::Sliced(const Texture& texture, Vec2 low, Vec2 high, const Color& color) {
    const Vec2 size = high - low;
    const float border = std::min({static_cast<float>(texture.border), size.x / 2.0f, size.y / 2.0f});
    // The share of the picture stays the same when the drawn border shrinks: 20 of 64 pixels is
    // 0.3125.
    const float edge = static_cast<float>(texture.border) / static_cast<float>(texture.width);
    const float xs[4] = {low.x, low.x + border, high.x - border, high.x};
    const float ys[4] = {low.y, low.y + border, high.y - border, high.y};
    const float us[4] = {0.0f, edge, 1.0f - edge, 1.0f};
    const float vs[4] = {1.0f, 1.0f - edge, edge, 0.0f};  // picture rows from the top
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Quad(texture, Vec2(xs[column], ys[row]), Vec2(xs[column + 1], ys[row + 1]), Vec2(us[column], vs[row + 1]),
                 Vec2(us[column + 1], vs[row]), color);
        }
    }
}

// Draws the filled share as triangles around the centre. A clockwise sweep reverses their winding,
// which works because Draw turns face culling off.
void UiRenderer::Radial(const Texture& texture, const DrawCommand& command, Vec2 low, Vec2 high) {
    if (command.fillAmount <= 0.0f) return;
    Use(texture);
    const Vec2 centre = (low + high) * 0.5f;
    const Vec2 half = (high - low) * 0.5f;
    // Start direction: bottom, right, top, left; angles counter-clockwise from +x.
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = starts[std::clamp(command.fillOrigin, 0, 3)] * Math::Deg2Rad;
    // A clockwise quarter fill from origin 2 (top) sweeps from 90 to 0 degrees, in 96 * 0.25 = 24
    // segments.
    const float sweep = command.fillAmount * 2.0f * Math::Pi * (command.fillClockwise ? -1.0f : 1.0f);
    const int segments = std::max(1, static_cast<int>(std::ceil(RadialSegments * command.fillAmount)));
    auto vertexAt = [&](Vec2 point) {
        const Vec2 uv = (point - low) / (high - low);
        const Color& c = command.color;
        return Vertex{point.x, point.y, uv.x, 1.0f - uv.y, c.r, c.g, c.b, c.a};
    };
    // Each ray meets the rectangle's edge, so a full fill covers the whole rectangle.
    auto edgePoint = [&](float angle) {
        const Vec2 direction(std::cos(angle), std::sin(angle));
        // Distances along the ray to the left or right side and to the top or bottom; the nearer
        // one is the edge. The huge value stands in for a division by almost zero: at 0 degrees
        // with half = (50, 25), tx = 50 wins.
        const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f;
        const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f;
        return centre + direction * std::min(tx, ty);
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
        vertices.insert(vertices.end(), {vertexAt(centre), vertexAt(edgePoint(a0)), vertexAt(edgePoint(a1))});
    }
}

// Radial is tested first, so a radially filled sprite is stretched whole even when it has a
// border. Otherwise the border decides between slices and a single quad.
void UiRenderer::DrawImage(const DrawCommand& command, Vec2 scale) {
    const Texture& texture = SpriteTexture(command.sprite);
    const Vec2 low = command.rect.Min() * scale;
    const Vec2 high = command.rect.Max() * scale;
    if (command.filled && command.fillMethod == FillMethod::Radial360) {
        Radial(texture, command, low, high);
        return;
    }
    const Rect visible = command.VisibleRect();
    const Vec2 visibleLow = visible.Min() * scale;
    const Vec2 visibleHigh = visible.Max() * scale;
    if (texture.border > 0) {
        // A sliced sprite keeps its rounded ends on the visible part of a fill.
        Sliced(texture, visibleLow, visibleHigh, command.color);
        return;
    }
    // A whole picture is cut, not squeezed, by a fill.
    const Vec2 extent = high - low;
    // The visible part as a share of the whole rectangle: if the left 100 of 200 pixels show, u
    // runs from 0 to 0.5. Picture rows run down, hence the 1 - y below.
    const Vec2 uvLow = (visibleLow - low) / extent;
    const Vec2 uvHigh = (visibleHigh - low) / extent;
    Quad(texture, visibleLow, visibleHigh, Vec2(uvLow.x, 1.0f - uvHigh.y), Vec2(uvHigh.x, 1.0f - uvLow.y),
         command.color);
}

void UiRenderer::DrawText(const DrawCommand& command, Vec2 scale) {
    // Glyphs are rendered at the target's resolution and drawn one to one: size 32 at scale 1.5
    // gives a 48-pixel font.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(command.fontSize * scale.y)));
    const Vec2 low = command.rect.Min() * scale;
    const Vec2 high = command.rect.Max() * scale;
    const float width = high.x - low.x;
    // The unwrapped texture serves as the measure; only a text wider than its rectangle is
    // rendered again with wrapping. Both versions are cached.
    const TextEntry* entry = TextTexture(command.text, pixelSize, 0);
    if (entry && width >= 1.0f && static_cast<float>(entry->texture.width) > width) {
        entry = TextTexture(command.text, pixelSize, static_cast<int>(width));
    }
    if (!entry) return;
    const Vec2 size(static_cast<float>(entry->texture.width), static_cast<float>(entry->texture.height));
    const int anchor = static_cast<int>(command.alignment);
    // Relies on TextAnchor counting row by row from the upper left: 4 gives column 1, row 1 and
    // along = (0.5, 0.5), the centre.
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const Vec2 along(static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f);
    // A text larger than its rectangle still keeps its anchor: a centred one sticks out equally on
    // both sides.
    Vec2 corner = Lerp(low, high - size, along);
    corner = glm::round(corner);  // whole pixels keep the glyphs sharp
    Quad(entry->texture, corner, corner + size, Vec2(0.0f), Vec2(1.0f), command.color);
}

// A text that changes often leaves a texture for each value it had; those not drawn for more than
// TextKeepDraws draws are deleted here.
void UiRenderer::FreeStaleTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
        if (drawCount - it->second.lastUsed > TextKeepDraws) {
            glDeleteTextures(1, &it->second.texture.id);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Blends the commands over what the target already holds, without clearing it. Later commands
// cover earlier ones, so their order must be kept even where grouping by texture would save draw
// calls.
void UiRenderer::Draw(const std::vector<DrawCommand>& commands, Vec2 screenPixels, const RenderTarget& target) {
    ++drawCount;
    drawCalls = 0;
    if (target.width <= 0 || target.height <= 0 || screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return;
    const Vec2 scale(static_cast<float>(target.width) / screenPixels.x,
                     static_cast<float>(target.height) / screenPixels.y);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors, as GL_SRC_ALPHA would multiply it by itself: 0.5 over an opaque
    // target stays 0.5 + 0.5 = 1 instead of 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(scaleUniform, 2.0f / static_cast<float>(target.width), 2.0f / static_cast<float>(target.height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    boundTexture = white.id;

    bool scissor = false;
    Rect scissorRect;
    for (const DrawCommand& command : commands) {
        // Skipped before the clip test, so an invisible command cannot end a batch.
        if (command.color.a <= 0.0f) continue;
        // A clip change ends the batch: the scissor applies to whole draw calls.
        if (command.clipped != scissor || (command.clipped && !(command.clip == scissorRect))) {
            Flush();
            scissor = command.clipped;
            scissorRect = command.clip;
            if (scissor) {
                glEnable(GL_SCISSOR_TEST);
                // Rounds outwards to keep partly covered pixels: 10.3 to 20.6 becomes 10 to 21.
                const Vec2 low = glm::floor(scissorRect.Min() * scale);
                const Vec2 high = glm::ceil(scissorRect.Max() * scale);
                glScissor(static_cast<GLint>(low.x), static_cast<GLint>(low.y), static_cast<GLsizei>(high.x - low.x),
                          static_cast<GLsizei>(high.y - low.y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        if (command.kind == DrawKind::Image) {
            DrawImage(command, scale);
        } else {
            DrawText(command, scale);
        }
    }
    // The last batch must go out while its scissor is still set.
    Flush();
    // A scissor left on would also limit the next clear of the frame, and depth writes left off
    // would keep a clear from resetting the depth buffer.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    FreeStaleTexts();
}

}  // namespace starlane::ui
