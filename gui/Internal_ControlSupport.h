#pragma once
// Small helpers the controls, forms and HUD share.

#include <algorithm>

#include "Gui_HUD.h"
#include "Input_Mouse.h"
#include "Math_Vector2D.h"

namespace GUI {

// While the HUD loads a page, controls neither react nor draw.
inline bool Loading() {
    const HUD* hud = HUD::GetInstance();
    return hud && hud->IsLoading();
}

// The mouse in client pixels, or the origin without a mouse.
inline Math::Point2D MousePosition() {
    int32_t x = 0;
    int32_t y = 0;
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->GetPositionXY(x, y);
    return Math::Point2D(float(x), float(y));
}

template <class List>
void RemoveAll(List& list, const Control* control) {
    list.erase(std::remove_if(list.begin(), list.end(), [control](const auto& entry) { return entry == control; }),
               list.end());
}

}  // namespace GUI
