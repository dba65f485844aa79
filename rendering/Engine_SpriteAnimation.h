#pragma once
// A sprite sheet cut into equal frames, with the frames to play in order, a
// duration per frame and a loop range. Sprites share their animations; an
// animation is never copied.
//
// Stream form:
//   frame count     uint32
//   per frame       column uint32, row uint32, duration float
//   name            string
//   texture file    string: the sheet's file name without directories
//   loopStart       int32
//   loopEnd         int32
//   frameWidth      int32
//   frameHeight     int32
// Loading finds the sheet in the rendering application's resource base path
// (the animations folder), under the stored name's last path component; a
// name that is empty, "." or ".." loads no sheet. The loop range is clamped
// into the frames.

#include <cstdint>
#include <vector>

#include "Core_Memory.h"
#include "Core_Object.h"
#include "Math_Matrix4x4.h"
#include "Renderer_ITexture.h"

namespace Engine {

struct SpriteFrame {
    // The frame's cell in the sheet; drawing uses the low 8 bits of each.
    uint32_t column = 0;
    uint32_t row = 0;
    // Seconds.
    float duration = 0.0f;
};

class SpriteAnimation : public Core::Object {
    CORE_DECLARE_CLASS(SpriteAnimation)

public:
    using FrameList = std::vector<SpriteFrame, Core::PoolAllocator<SpriteFrame>>;

    SpriteAnimation() = default;
    // Loops over every frame.
    SpriteAnimation(Renderer::ITexture* texture, int32_t frameWidth, int32_t frameHeight, const FrameList& frames);

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetName(const Core::String& newName) { name = newName; }
    const Core::String& GetName() const { return name; }
    void SetLoopStartingFrame(int32_t frame) { loopStart = frame; }
    int32_t GetLoopStartingFrame() const { return loopStart; }
    void SetLoopEndingFrame(int32_t frame) { loopEnd = frame; }
    int32_t GetLoopEndingFrame() const { return loopEnd; }
    int32_t GetFrameWidth() const { return frameWidth; }
    int32_t GetFrameHeight() const { return frameHeight; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const { return texture; }
    // The sheet without a reference of its own, for the per-frame drawing.
    Renderer::ITexture* PeekTexture() const { return texture.Get(); }
    uint32_t GetFramesCount() const { return static_cast<uint32_t>(frames.size()); }
    bool HasFrames() const { return !frames.empty(); }
    // Null for an index past the frames.
    const SpriteFrame* GetFrame(uint32_t index) const { return index < frames.size() ? &frames[index] : nullptr; }
    // The texture matrix under which the unit quad's coordinates 0 to 1 cover
    // exactly the frame's cell; the identity past the frames or for a sheet
    // without a size. Either way only the scales and the translation of s
    // and t differ from the identity. Every sprite showing the animation
    // reads these each frame, so they are worked out once for the sheet's
    // size.
    const Math::Matrix4x4& GetCellMatrix(uint32_t index) const {
        if (index < cellCount && texture->GetWidth() == cellSheetWidth && texture->GetHeight() == cellSheetHeight)
            return cellMatrices[index];
        return RemakeCellMatrix(index);
    }

    // Counts the loads of any animation: a load is what changes an
    // animation's frames, size or sheet, so a reader that kept the count
    // knows no animation changed while it is the same.
    static uint64_t GetLoadCount() { return loadCount; }

private:
    // Keeps loopStart and loopEnd on existing frames (0 without frames).
    void ClampLoopRange();
    // GetCellMatrix when the cell matrices are not known to be current.
    const Math::Matrix4x4& RemakeCellMatrix(uint32_t index) const;
    void MakeCellMatrices(int32_t sheetWidth, int32_t sheetHeight) const;

    FrameList frames;
    Core::String name;
    Core::SmartPointer<Renderer::ITexture> texture;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // One for each frame, for a sheet of the size they were made for. While
    // cellCount is not 0 it counts them, and the sheet and the frames are
    // those they were made from.
    mutable std::vector<Math::Matrix4x4> cellMatrices;
    mutable uint32_t cellCount = 0;
    mutable int32_t cellSheetWidth = 0;
    mutable int32_t cellSheetHeight = 0;

    static uint64_t loadCount;
};

}  // namespace Engine
