#pragma once
// The GUI's own mouse cursor: a 32 x 32 picture whose hotspot sits on the
// mouse position, drawn on top of every other screen item. The cursor
// manager holds the cursor to show; the last one constructed is the
// instance.
//
// Stream records, little-endian:
//   Cursor         hotspot x, y (2 x f32), picture path (string)
//   CursorManager  current cursor as an object reference (presence byte,
//                  then class name, identifier and record)

#include "Core_File.h"
#include "Core_Object.h"
#include "Engine_TextRenderContext.h"
#include "Math_Vector2D.h"
#include "Renderer_ITexture.h"

namespace GUI {

class Cursor : public Core::Object {
    CORE_DECLARE_CLASS(Cursor)

public:
    static constexpr float kSize = 32.0f;

    Cursor() : Cursor(Core::String()) {}
    explicit Cursor(const Core::String& fileName);

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetHotspot(const Math::Point2D& point) { hotspot = point; }
    const Math::Point2D& GetHotspot() const { return hotspot; }
    const Core::String& GetFileName() const { return fileName; }
    const Engine::TextRenderContext& GetItem() const { return *item; }

    // Draws the cursor with its hotspot on the position, cut at the screen.
    void Draw(const Math::Point2D& position);

private:
    void LoadTexture();

    Math::Point2D hotspot;
    Core::String fileName;
    Core::SmartPointer<Renderer::ITexture> texture;
    Core::SmartPointer<Engine::TextRenderContext> item;
};

class CursorManager : public Core::Object {
    CORE_DECLARE_CLASS(CursorManager)

public:
    // The new manager becomes the instance.
    CursorManager();
    ~CursorManager() override;

    static CursorManager* GetInstance();

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetCursor(Cursor* cursor) { current = cursor; }
    Cursor* GetCursor() const { return current; }
    // Draws the current cursor at the mouse position; dt is not used.
    void Draw(float dt);

private:
    Core::SmartPointer<Cursor> current;
};

}  // namespace GUI
