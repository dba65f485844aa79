#pragma once
// A skin: a picture cut into frames (one per visual state of a control),
// drawn as nine slices. Corners keep their texel size, edges stretch along
// one axis and the centre along both. The nine quads are cached in render
// items and rebuilt only after a change.
//
// "<name>.gui" frame file, little-endian, no header:
//   0        i32  frame count n (a negative count reads as 0)
//   4 + 32k  frame k, eight f32:
//              x, y           lower-left corner of the frame in the picture (texels)
//              width, height  size of the frame (texels)
//              left border    left slicing line, from the frame's left edge
//              right line     right slicing line, from the frame's left edge
//              bottom border  lower slicing line, from the frame's lower edge
//              top line       upper slicing line, from the frame's lower edge
// A count larger than the file holds reads as no frames. Without frames the
// pieces have zero size and nothing is drawn.
//
// Stream record (Save/Load), little-endian:
//   name                         string (u32 length, bytes)
//   pieces                       9 x TRectangle (48 bytes each)
//   left, right, top, bottom     4 x f32 borders
//   textureWidth, textureHeight  2 x f32
//   visible                      u8
//   modulationColor              4 x f32
//   opacity, width, height, depth 4 x f32
//   position                     2 x f32
//   selectedFrame                u32
//   frame count                  u32, then count x 32-byte frames
//   lastClip                     NRectangle (16 bytes)

#include <cstdint>
#include <vector>

#include "Core_File.h"
#include "Core_Object.h"
#include "Gui_Graphics.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Renderer_ITexture.h"

namespace GUI {

struct SkinFrame {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float leftBorder = 0.0f;
    float rightLine = 0.0f;
    float bottomBorder = 0.0f;
    float topLine = 0.0f;
};

class GuiImage : public Core::Object {
    CORE_DECLARE_CLASS(GuiImage)

public:
    static constexpr int kPieceCount = 9;
    // Largest frame count a file may announce.
    static constexpr int32_t kMaxFrames = 1 << 16;

    GuiImage() : GuiImage(Core::String(), Math::Point2D(32.0f, 32.0f)) {}
    GuiImage(const Core::String& name, const Math::Point2D& size);
    // Takes over the model's look; its frame only when this skin has it.
    GuiImage(const Core::String& name, const GuiImage& model);
    static GuiImage* CreateFrom(const Core::String& name, const GuiImage& model);

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Reads a frame file; a bad or cut file gives no frames.
    static std::vector<SkinFrame> ReadFrames(Core::File& file);

    void SetPosition(const Math::Point2D& point);
    void SetWidth(float value);
    void SetHeight(float value);
    void SetFrame(uint32_t index);
    void SetDepth(float value);
    void SetOpacity(float value);
    float GetOpacity() const { return opacity; }
    void SetModulationColor(const Math::Color& value);
    void SetVisible(bool value) { visible = value; }
    // Recomputes the pieces from the current frame and size.
    void Refresh();

    // Fills the render items when needed and submits the valid pieces.
    void Draw(const NRectangle& clip);

    const Core::String& GetName() const { return name; }
    const TRectangle& GetPiece(int index) const { return pieces[index]; }
    const ImageRenderContext& GetRenderItem(int index) const { return *renderItems[index]; }
    uint32_t GetSelectedFrame() const { return selectedFrame; }
    size_t GetFrameCount() const { return frames.size(); }
    bool IsDirty() const { return dirty; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    const Math::Point2D& GetPosition() const { return position; }

private:
    void ReadSkinFiles();
    void LoadTexture();
    void CreateRenderItems();
    void ComputeSizes();
    void ComputePositions();

    Core::String name;
    TRectangle pieces[kPieceCount];
    float leftBorder = 0.0f;
    float rightBorder = 0.0f;
    float topBorder = 0.0f;
    float bottomBorder = 0.0f;
    Core::SmartPointer<Renderer::ITexture> texture;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    uint8_t visible = 1;
    Math::Color modulationColor{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    float depth = 0.0f;
    Math::Point2D position;
    uint32_t selectedFrame = 0;
    std::vector<SkinFrame> frames;
    Core::SmartPointer<ImageRenderContext> renderItems[kPieceCount];
    uint8_t dirty = 0;
    NRectangle lastClip;
};

}  // namespace GUI
