/*
 * Draws a textured square at the mouse position. CursorManager::Draw reads the mouse and passes
 * the point to the current Cursor, which submits its image to Graphics. Managers share one global
 * pointer, set on construction and read through GetInstance.
 */
#include "Gui_Cursor.h"

#include <limits>

#include "Gui_Graphics.h"
#include "Gui_Rectangle.h"
#include "Input_Mouse.h"
#include "Renderer_TextureCache.h"

namespace GUI {

CORE_DEFINE_CLASS(Cursor, "GUI::Cursor", "Gui_Cursor")
CORE_DEFINE_CLASS(CursorManager, "GUI::CursorManager", "Gui_Cursor")

namespace {

CursorManager* g_cursorManager = nullptr;

}  // namespace

Cursor::Cursor(const Core::String& fileName)
    : fileName(fileName), item(new ("Gui_Cursor", __LINE__) Engine::TextRenderContext()) {
    LoadTexture();
}

void Cursor::LoadTexture() {
    if (Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance())
        texture = cache->GetTexture(fileName.c_str(), true);
    else
        texture = nullptr;
}

void Cursor::Draw(const Math::Point2D& position) {
    Graphics* graphics = Graphics::GetInstance();
    if (!graphics)
        return;
    graphics->Reset();
    graphics->SetDepth(std::numeric_limits<float>::max());
    // Taking the hotspot off puts that point of the picture on the mouse: position (100, 80) with
    // hotspot (4, 2) gives a rectangle at (96, 78).
    const TRectangle rectangle(position.x - hotspot.x, position.y - hotspot.y, kSize, kSize);
    graphics->DrawImage(*item, rectangle, texture);
    graphics->SubmitImage(*item);
}

void Cursor::Save(Core::File& file) const { file << hotspot.x << hotspot.y << fileName; }

void Cursor::Load(Core::File& file) {
    file >> hotspot.x >> hotspot.y >> fileName;
    // The record holds the path, not the texture, so this must follow the read of fileName.
    LoadTexture();
    item = new ("Gui_Cursor", __LINE__) Engine::TextRenderContext();
}

CursorManager::CursorManager() { g_cursorManager = this; }

CursorManager::~CursorManager() {
    // When two managers exist, destroying the older one leaves the newer registered.
    if (g_cursorManager == this)
        g_cursorManager = nullptr;
}

CursorManager* CursorManager::GetInstance() { return g_cursorManager; }

void CursorManager::Draw(float) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!current || !mouse)
        return;
    int32_t x = 0;
    int32_t y = 0;
    mouse->GetPositionXY(x, y);
    current->Draw(Math::Point2D(float(x), float(y)));
}

void CursorManager::Save(Core::File& file) const { file << current; }

void CursorManager::Load(Core::File& file) { file >> current; }

}  // namespace GUI
