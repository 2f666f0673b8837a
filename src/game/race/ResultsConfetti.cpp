/*
 * Keeps a fixed pool of small UI rectangles and moves them by hand, without physics. Burst makes
 * the pool when it is missing and relaunches the idle pieces; Update then moves each flying piece
 * and retires it below the area. The flying flag is the state they share: a piece that has it set
 * belongs to Update, and one without it is free for the next burst.
 */
#include "game/race/ResultsConfetti.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace starlane {

void ResultsConfetti::MakePieces() {
    ui::RectTransform* area = GetComponent<ui::RectTransform>();
    // A non-empty pool means the work is done. Without a rect on this object nothing is made, and
    // the next burst tries again.
    if (!area || !pieces.empty()) return;
    for (int i = 0; i < PieceCount; ++i) {
        ui::RectTransform& rect = ui::RectTransform::Create(GetWorld(), "Piece" + std::to_string(i + 1), area);
        // Anchored at the area's top left corner, so positions run right (x) and up (y) from there.
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetSizeDelta({PieceWidth, PieceHeight});
        ui::Image& image = rect.GetGameObject().AddComponent<ui::Image>();
        image.SetColor(Palette[static_cast<std::size_t>(i) % Palette.size()]);
        image.SetRaycastTarget(false);
        rect.GetGameObject().SetActive(false);
        pieces.push_back(Piece{&image});
    }
}

void ResultsConfetti::Burst() {
    MakePieces();
    const ui::RectTransform* area = GetComponent<ui::RectTransform>();
    const float width = area ? area->GetRect().width : 0.0f;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (Piece& piece : pieces) {
        if (piece.flying) continue;
        // Y counts upward from the top edge, so the start lies 40 to 200 units below it.
        piece.position = {unit(random) * width, -40.0f - 160.0f * unit(random)};
        // Sideways speed runs from -250 to 250 and upward speed from 150 to 600.
        piece.velocity = {(unit(random) - 0.5f) * 500.0f, 150.0f + 450.0f * unit(random)};
        piece.flip = unit(random) * 2.0f * Math::Pi;
        piece.flipSpeed = 4.0f + 8.0f * unit(random);
        piece.flying = true;
        if (ui::Image* image = piece.image.Get()) image->GetGameObject().SetActive(true);
    }
    ++bursts;
    // Puts the relaunched pieces in place at once, so they don't show for a frame where they last
    // were. Pieces already in the air move one extra step.
    Update();
}

void ResultsConfetti::Clear() {
    for (Piece& piece : pieces) {
        piece.flying = false;
        if (ui::Image* image = piece.image.Get()) image->GetGameObject().SetActive(false);
    }
}

bool ResultsConfetti::IsPlaying() const {
    for (const Piece& piece : pieces) {
        if (piece.flying) return true;
    }
    return false;
}

void ResultsConfetti::Update() {
    const ui::RectTransform* area = GetComponent<ui::RectTransform>();
    const float height = area ? area->GetRect().height : 0.0f;
    const float dt = GetWorld().GetTime().DeltaTime();
    // The power makes drag independent of frame rate: one second keeps 0.35 of the speed, and two
    // half seconds keep about 0.59 each, again 0.35.
    const float keep = std::pow(DragPerSecond, dt);
    for (Piece& piece : pieces) {
        ui::Image* image = piece.image.Get();
        if (!piece.flying || !image) continue;
        piece.velocity.y -= Gravity * dt;
        piece.velocity *= keep;
        piece.position += piece.velocity * dt;
        piece.flip += piece.flipSpeed * dt;
        // The bottom edge is at -height; the extra PieceHeight lets a piece leave fully. In an
        // area 1000 high it flies on until y is below -1028.
        if (piece.position.y < -height - PieceHeight) {
            piece.flying = false;
            image->GetGameObject().SetActive(false);
            continue;
        }
        ui::RectTransform* rect = image->GetComponent<ui::RectTransform>();
        rect->SetAnchoredPosition({piece.position.x, piece.position.y - PieceHeight});
        // A flip shows the piece edge-on now and then; it never turns inside out.
        image->GetTransform().SetLocalScale(Vec3(std::max(0.15f, std::abs(std::cos(piece.flip))), 1.0f, 1.0f));
    }
}

}  // namespace starlane
