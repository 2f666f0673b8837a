// Cuts the drawing and the pointer hits of this object's children to its rectangle (the
// viewport of a scroll view). The object's own graphic is not cut.
#pragma once

#include "engine/scene/Component.h"

namespace starlane::ui {

class RectMask final : public Component {
public:
    RectMask() = default;
};

}  // namespace starlane::ui
