/*
 * Flies the inherited curve with its vertical part negated, so the steps lead downwards; firing,
 * facing and the exit check stay the base's.
 */
#include "Velmora_LeoNormal2.h"

CORE_DEFINE_CLASS(LeoNormal2, "LeoNormal2", "Velmora_LeoNormal2")

LeoNormal2::LeoNormal2(const std::vector<Quarrow::SpriteAnimation*>& animations) : LeoNormal(animations) {}

LeoNormal2::LeoNormal2(const LeoNormal2& source) : LeoNormal(source, Kind::LeoNormal2) {}

LeoNormal2* LeoNormal2::Clone() const { return new ("Velmora_LeoNormal2", __LINE__) LeoNormal2(*this); }

void LeoNormal2::Move() { Fly(-1.0f); }
