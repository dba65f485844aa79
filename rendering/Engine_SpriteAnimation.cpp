/*
 * Holds a sprite sheet's frame list and turns a frame index into the texture matrix for that
 * frame's cell. Load reads the frames, finds the sheet through the texture cache and clamps the
 * loop range; Save writes the same fields in the same order. The matrices are made on demand:
 * GetCellMatrix answers from the cached list while the sheet keeps its size, and otherwise goes
 * through RemakeCellMatrix to MakeCellMatrices. Load zeroes cellCount to close that short path.
 */
#include "Engine_SpriteAnimation.h"

#include <algorithm>
#include <string>

#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Renderer_TextureCache.h"

namespace Engine {

CORE_DEFINE_CLASS(SpriteAnimation, "Engine::SpriteAnimation", "Engine_Sprite")

namespace {

// A frame as streamed: two uint32 and a float, 4 bytes each.
constexpr uint64_t kFrameBytes = 12;
// Drawing uses the low 8 bits of a frame's column and row.
constexpr uint32_t kCellIndexMask = 0xFF;
const Math::Matrix4x4 kIdentity;

// The stored sheet name comes from a stream: only its last component is
// used, so that it cannot leave the animations folder.
Core::String SheetFileName(const Core::String& stored) {
    const std::string name = Core::ExtractFileName(std::string(stored.c_str()));
    if (name.empty() || name == "." || name == "..")
        return Core::String();
    return Core::String(name.c_str());
}

Core::SmartPointer<Renderer::ITexture> LoadSheet(const Core::String& fileName) {
    Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance();
    if (fileName.empty() || !cache)
        return nullptr;
    const RenderingApplication* application = RenderingApplication::GetInstance();
    const Core::String basePath = application ? application->resourceBasePath : Core::String();
    return cache->GetTexture((basePath + "\\" + fileName).c_str(), true);
}

}  // namespace

SpriteAnimation::SpriteAnimation(Renderer::ITexture* sheet, int32_t width, int32_t height, const FrameList& list)
    : frames(list), texture(sheet), frameWidth(width), frameHeight(height) {
    // The last valid index, not a count: five frames give 4.
    loopEnd = frames.empty() ? 0 : static_cast<int32_t>(frames.size() - 1);
}

void SpriteAnimation::Save(Core::File& file) const {
    file << static_cast<uint32_t>(frames.size());
    for (const SpriteFrame& frame : frames)
        file << frame.column << frame.row << frame.duration;
    file << name;
    file << Core::ExtractFileName(texture ? texture->GetFileName() : "");
    file << loopStart << loopEnd << frameWidth << frameHeight;
}

uint64_t SpriteAnimation::loadCount = 0;

void SpriteAnimation::Load(Core::File& file) {
    ++loadCount;
    uint32_t count = 0;
    file >> count;
    // The frames and the sheet change: the cell matrices are made again.
    cellCount = 0;
    // Checked before reserving, so that a damaged count cannot ask for a huge allocation. With 100
    // bytes left, 100 / 12 admits at most 8 frames. A refusal leaves the frames, name and sheet as
    // they were.
    if (file.HasFailed() || count > file.GetBytesLeft() / kFrameBytes) {
        file.SetFailed();
        return;
    }
    frames.reserve(frames.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        SpriteFrame frame;
        file >> frame.column >> frame.row >> frame.duration;
        frames.push_back(frame);
    }
    Core::String sheetName;
    file >> name >> sheetName;
    file >> loopStart >> loopEnd >> frameWidth >> frameHeight;
    texture = LoadSheet(SheetFileName(sheetName));
    ClampLoopRange();
}

const Math::Matrix4x4& SpriteAnimation::RemakeCellMatrix(uint32_t index) const {
    const Renderer::ITexture* sheet = texture.Get();
    if (!sheet || index >= frames.size())
        return kIdentity;
    const int32_t sheetWidth = sheet->GetWidth();
    const int32_t sheetHeight = sheet->GetHeight();
    // MakeCellMatrices divides by both sizes.
    if (sheetWidth <= 0 || sheetHeight <= 0)
        return kIdentity;
    if (cellMatrices.size() != frames.size() || sheetWidth != cellSheetWidth || sheetHeight != cellSheetHeight)
        MakeCellMatrices(sheetWidth, sheetHeight);
    return cellMatrices[index];
}

void SpriteAnimation::MakeCellMatrices(int32_t sheetWidth, int32_t sheetHeight) const {
    // The share of the sheet one cell takes. A 64 by 32 frame in a 256 by 128 sheet gives su = sv
    // = 0.25; column 3, row 1 then translates by (0.75, 0.25), so s runs from 0.75 to 1.
    const float su = static_cast<float>(frameWidth) / static_cast<float>(sheetWidth);
    const float sv = static_cast<float>(frameHeight) / static_cast<float>(sheetHeight);
    cellMatrices.assign(frames.size(), kIdentity);
    for (size_t i = 0; i < frames.size(); ++i) {
        const float column = static_cast<float>(frames[i].column & kCellIndexMask);
        const float row = static_cast<float>(frames[i].row & kCellIndexMask);
        // Translation (column × su, row × sv, 0) × Scaling (su, sv, 1),
        // written out.
        Math::Matrix4x4& cell = cellMatrices[i];
        cell.m[0] = su;
        cell.m[5] = sv;
        cell.m[12] = column * su;
        cell.m[13] = row * sv;
    }
    cellSheetWidth = sheetWidth;
    cellSheetHeight = sheetHeight;
    // A count above 0 reopens the short path in GetCellMatrix, which reads the texture without a
    // null test; RemakeCellMatrix has checked the sheet by now.
    cellCount = static_cast<uint32_t>(frames.size());
}

void SpriteAnimation::ClampLoopRange() {
    // Never negative, as std::clamp needs its low bound not above its high one. With four frames,
    // stored values -2 and 9 become 0 and 3.
    const int32_t last = frames.empty() ? 0 : static_cast<int32_t>(std::min<size_t>(frames.size() - 1, INT32_MAX));
    loopStart = std::clamp(loopStart, 0, last);
    loopEnd = std::clamp(loopEnd, 0, last);
}

}  // namespace Engine
