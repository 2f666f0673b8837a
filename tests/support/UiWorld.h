// A quiet world with a screen of a chosen size, a root canvas and helpers that drive fingers
// through Input the way a player would: each call queues events and runs one frame.
#pragma once

#include <cstdint>
#include <string>

#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace starlane::testing {

inline WorldSettings QuietWorldSettings() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

class UiWorld {
public:
    explicit UiWorld(int widthPixels = 1080, int heightPixels = 1920) : world(QuietWorldSettings()) {
        world.GetSystem<Screen>().SetSize(widthPixels, heightPixels);
        input = &world.GetSystem<Input>();
        canvas = &MakeCanvas("Canvas", 0);
    }

    /// A root canvas (one unit per pixel) with a sort order.
    ui::RectTransform& MakeCanvas(const std::string& name, int sortOrder) {
        ui::RectTransform& rect = ui::RectTransform::Create(world, name);
        rect.GetGameObject().AddComponent<ui::Canvas>().SetSortOrder(sortOrder);
        return rect;
    }

    /// An image element pinned by its bottom-left corner at `corner` (pixels) of the parent.
    ui::RectTransform& MakeBox(const std::string& name, ui::RectTransform* parent, Vec2 corner, Vec2 size) {
        ui::RectTransform& rect = ui::RectTransform::Create(world, name, parent ? parent : canvas);
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        rect.GetGameObject().AddComponent<ui::Image>();
        return rect;
    }

    void Down(Vec2 at, std::int64_t finger = 1) {
        input->Inject(InputEvent::FingerDown(finger, at));
        world.Frame();
    }
    void MoveTo(Vec2 at, std::int64_t finger = 1) {
        input->Inject(InputEvent::FingerMove(finger, at));
        world.Frame();
    }
    void Up(Vec2 at, std::int64_t finger = 1) {
        input->Inject(InputEvent::FingerUp(finger, at));
        world.Frame();
    }
    void Tap(Vec2 at, std::int64_t finger = 1) {
        Down(at, finger);
        Up(at, finger);
    }

    World world;
    Input* input = nullptr;
    ui::RectTransform* canvas = nullptr;
};

}  // namespace starlane::testing
