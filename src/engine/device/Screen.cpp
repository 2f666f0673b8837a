/*
 * Stores the screen size, raising zero or negative dimensions to 1.
 */
#include "engine/device/Screen.h"

namespace starlane {

void Screen::SetSize(int widthPixels, int heightPixels) {
    width = widthPixels < 1 ? 1 : widthPixels;
    height = heightPixels < 1 ? 1 : heightPixels;
}

}  // namespace starlane
