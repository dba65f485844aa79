#pragma once
// The clickable area of a menu or option button and the mouse in the same
// frame: screen pixels from the screen centre, x to the right, y upwards.

#include <cstdint>

#include "Quarrow_Sprite.h"

struct ScreenRectangle {
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t top = 0;

    // Every edge belongs to the area.
    bool Contains(int32_t x, int32_t y) const { return left <= x && x <= right && bottom <= y && y <= top; }

    // Frame 0 of the sprite's first animation around its position, each half
    // scaled by (scaleX, scaleY) and the bottom and top pulled in by inset;
    // computed in double precision and truncated toward zero.
    static ScreenRectangle AroundSprite(const Quarrow::Sprite& sprite, double scaleX, double scaleY, int32_t inset);
};

// The mouse from the screen centre, with the game's resolution halved in
// integers; (0, 0) less the halves when there is no game or mouse.
void MouseFromScreenCentre(int32_t& x, int32_t& y);
// The left button went down this frame.
bool LeftButtonPressed();
