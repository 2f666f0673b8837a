// Paper confetti over the results page after a win: Burst() throws its pieces that are not in the
// air up from the top edge of its area (the others fall on, so bursts in a row make a shower); each falls under gravity
// with a little drag, drifts sideways and flips (its width swings), and is hidden once it has fallen out of the bottom.
// Drawn as UI, over the page's panel, so it shows at any window shape.
//
// The pieces are made at the first burst, as children of this component's element (which should
// fill the page and let touches through). The throws come from a generator of the confetti's own,
// so a burst draws nothing from the world's random numbers and changes no race.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"

namespace starlane {

namespace ui {
class Image;
}

class ResultsConfetti : public Component {
public:
    /// Pieces thrown by one burst.
    static constexpr int PieceCount = 50;
    /// Size of a piece (canvas units).
    static constexpr float PieceWidth = 18.0f;
    static constexpr float PieceHeight = 28.0f;
    /// Downward pull (units per second squared) and the share of speed kept per second.
    static constexpr float Gravity = 900.0f;
    static constexpr float DragPerSecond = 0.35f;
    /// The colours the pieces take in turn.
    static constexpr std::array<ui::Color, 5> Palette{
        ui::Color::FromBytes(255, 205, 60), ui::Color::FromBytes(235, 70, 80), ui::Color::FromBytes(110, 255, 127),
        ui::Color::FromBytes(90, 170, 255), ui::Color::FromBytes(230, 120, 240)};

    /// Throws every piece that is not in the air from the top edge.
    void Burst();
    /// Hides every piece at once.
    void Clear();
    /// Whether any piece is still in the air.
    bool IsPlaying() const;
    /// Bursts since the scene started.
    int Bursts() const { return bursts; }

    /// Moves the pieces by the frame's game time.
    void Update() override;

private:
    struct Piece {
        Ref<ui::Image> image;
        Vec2 position{0.0f};
        Vec2 velocity{0.0f};
        float flip = 0.0f;
        float flipSpeed = 0.0f;
        bool flying = false;
    };
    void MakePieces();

    std::vector<Piece> pieces;
    std::minstd_rand random{20261224u};
    int bursts = 0;
};

}  // namespace starlane
