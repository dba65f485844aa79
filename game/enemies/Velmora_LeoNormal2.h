#pragma once
// The mirror of LeoNormal: enters at a side and curves downwards; its exit
// above y 400 is never reached once it has flown out at the bottom.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_LeoNormal.h"

class LeoNormal2 : public LeoNormal {
    CORE_DECLARE_CLASS(LeoNormal2)
public:
    // The registry's factory: no animations until loaded.
    LeoNormal2() = default;
    // The template the level content builds.
    explicit LeoNormal2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    LeoNormal2(const LeoNormal2& source);

    LeoNormal2* Clone() const override;

private:
    void Move() override;
};
