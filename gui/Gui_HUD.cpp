#include "Gui_HUD.h"

#include "Internal_RenderQueue.h"

namespace GUI {
namespace {

HUD* g_instance = nullptr;

}  // namespace

HUD::HUD() { g_instance = this; }

HUD::~HUD() {
    if (g_instance == this)
        g_instance = nullptr;
}

void HUD::Update(float) {}

void HUD::Render() {
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->RenderScreenObjects();
}

void HUD::Clear() {
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
}

HUD* HUD::GetInstance() { return g_instance; }

}  // namespace GUI
