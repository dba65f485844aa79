#include "Velmora_LevelBase.h"

#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(LevelBase, "LevelBase", "Velmora_LevelBase")

uint8_t LevelBase::Paused = 0;

namespace {

int ResolutionHeight() {
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetResolutionHeight() : 0;
}

int ResolutionWidth() {
    const Velmora* game = Velmora::GetGame();
    return game ? game->GetResolutionWidth() : 0;
}

}  // namespace

LevelBase::LevelBase()
    : ScreenWidth(ResolutionWidth()),
      ScreenHeight(ResolutionHeight()),
      HalfScreenHeight(ScreenHeight / 2),
      ShipBoundY(HalfScreenHeight - 10) {}

LevelBase* LevelBase::GetCurrent() {
    const Velmora* game = Velmora::GetGame();
    return game ? dynamic_cast<LevelBase*>(game->GetCurrentLevel()) : nullptr;
}

void LevelBase::SetupHud() {}

void LevelBase::UpdatePlayerHpBar(double) {}

void LevelBase::AnimateHpBar() {}

void LevelBase::UpdateBossHpBar(float) {}

void LevelBase::UpdateBoss() {}

void LevelBase::DropCardPack(int, int, int) {}

void LevelBase::DropBossCardPack() {}

void LevelBase::ActivateSkill(Player*) {}
