/*
 * Puts a button's click area and the mouse into one coordinate system, so that the menu and option
 * buttons can test one against the other with Contains.
 */
#include "Velmora_ScreenRectangle.h"

#include "Input_Mouse.h"
#include "Velmora_Velmora.h"

ScreenRectangle ScreenRectangle::AroundSprite(const Quarrow::Sprite& sprite, double scaleX, double scaleY,
                                              int32_t inset) {
    // Integer halving drops the odd pixel: a frame 101 wide gives 50, so at x = 10 and scale 1 the
    // area runs from -40 to 60.
    const int32_t halfWidth = sprite.GetFrameWidth(0) / 2;
    const int32_t halfHeight = sprite.GetFrameHeight(0) / 2;
    const double x = sprite.GetPositionX();
    const double y = sprite.GetPositionY();
    ScreenRectangle area;
    area.left = static_cast<int32_t>(x - scaleX * halfWidth);
    area.right = static_cast<int32_t>(x + scaleX * halfWidth);
    area.bottom = static_cast<int32_t>(y - scaleY * halfHeight + inset);
    area.top = static_cast<int32_t>(y + scaleY * halfHeight - inset);
    return area;
}

void MouseFromScreenCentre(int32_t& x, int32_t& y) {
    x = 0;
    y = 0;
    if (const Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->GetPositionXY(x, y);
    // At 1024 x 768 a mouse at (512, 384) becomes (0, 0).
    if (const Velmora* game = Velmora::GetGame()) {
        x -= game->GetResolutionWidth() / 2;
        y -= game->GetResolutionHeight() / 2;
    }
}

bool LeftButtonPressed() {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsTriggered(0);
}
