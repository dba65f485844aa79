/*
 * Draws a skin as nine pieces cut from one frame of a picture. The frame file and texture are read
 * first, ComputeSizes then derives borders, piece sizes and texture coordinates, and
 * ComputePositions places the pieces from those borders, so the two run in that order. A changed
 * size, position, frame or colour sets the dirty flag; Draw refills the render items only when
 * that flag is set or the clip rectangle differs, then submits them. Load restores the stored
 * pieces instead of computing them.
 */
#include "Gui_GuiImage.h"

#include "Renderer_TextureCache.h"

namespace GUI {

CORE_DEFINE_CLASS(GuiImage, "GUI::GuiImage", "Gui_GuiImage")

namespace {

// Eight floats of four bytes each; it has to follow ReadFrame and WriteFrame, since both loaders
// check the announced count against it.
constexpr uint32_t kFrameBytes = 32;

bool SameColor(const Math::Color& a, const Math::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// m when v is above it, v when not negative, else 0.
float Clamp(float v, float m) {
    if (v > m)
        return m;
    return v >= 0.0f ? v : 0.0f;
}

void ReadFrame(Core::File& file, SkinFrame& frame) {
    file >> frame.x >> frame.y >> frame.width >> frame.height >> frame.leftBorder >> frame.rightLine >>
        frame.bottomBorder >> frame.topLine;
}

void WriteFrame(Core::File& file, const SkinFrame& frame) {
    file << frame.x << frame.y << frame.width << frame.height << frame.leftBorder << frame.rightLine
         << frame.bottomBorder << frame.topLine;
}

}  // namespace

GuiImage::GuiImage(const Core::String& name, const Math::Point2D& size) : name(name) {
    // Without a name the size is ignored too and no render items are made, so Draw returns early
    // until Load creates them.
    if (name.empty())
        return;
    width = size.x;
    height = size.y;
    ReadSkinFiles();
    ComputeSizes();
    dirty = 1;
    CreateRenderItems();
    ComputePositions();
}

GuiImage::GuiImage(const Core::String& name, const GuiImage& model) : name(name) {
    visible = model.visible;
    opacity = model.opacity;
    width = model.width;
    height = model.height;
    depth = model.depth;
    modulationColor = model.modulationColor;
    if (!name.empty())
        ReadSkinFiles();
    // Checked against this skin's own frames, so it must come after ReadSkinFiles: a model on
    // frame 3 gives frame 0 when this skin has only two.
    selectedFrame = model.selectedFrame < frames.size() ? model.selectedFrame : 0;
    ComputeSizes();
    dirty = 1;
    CreateRenderItems();
    ComputePositions();
}

GuiImage* GuiImage::CreateFrom(const Core::String& name, const GuiImage& model) {
    return new ("Gui_GuiImage", __LINE__) GuiImage(name, model);
}

std::vector<SkinFrame> GuiImage::ReadFrames(Core::File& file) {
    std::vector<SkinFrame> result;
    int32_t count = 0;
    file >> count;
    // Checked before the resize, so a wild count allocates nothing. The product is taken in 64
    // bits and cannot wrap; a count of 3 needs 96 bytes left, and 95 give no frames.
    if (file.HasFailed() || count <= 0 || count > kMaxFrames ||
        file.GetBytesLeft() < uint64_t(count) * kFrameBytes)
        return result;
    result.resize(size_t(count));
    for (SkinFrame& frame : result)
        ReadFrame(file, frame);
    if (file.HasFailed())
        result.clear();
    return result;
}

void GuiImage::ReadSkinFiles() {
    Core::DiskFile file((name + ".gui").c_str(), Core::DiskFile::kRead);
    frames = ReadFrames(file);
    LoadTexture();
}

void GuiImage::LoadTexture() {
    // Cleared first, so an early return leaves no texture and zero sizes, for which ComputeSizes
    // divides by 1.
    texture = nullptr;
    textureWidth = 0.0f;
    textureHeight = 0.0f;
    Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance();
    if (!cache || name.empty())
        return;
    texture = cache->GetTexture((name + ".png").c_str(), false);
    textureWidth = static_cast<float>(texture->GetWidth());
    textureHeight = static_cast<float>(texture->GetHeight());
}

void GuiImage::CreateRenderItems() {
    for (Core::SmartPointer<ImageRenderContext>& item : renderItems)
        item = new ("Gui_GuiImage", __LINE__) ImageRenderContext();
}

void GuiImage::ComputeSizes() {
    if (selectedFrame >= frames.size()) {
        // No frame to show: every piece is empty.
        leftBorder = rightBorder = topBorder = bottomBorder = 0.0f;
        for (TRectangle& piece : pieces)
            piece = TRectangle();
        return;
    }
    const SkinFrame& f = frames[selectedFrame];
    leftBorder = f.leftBorder;
    // The file measures this line from the left edge; the border is its distance to the right
    // edge. A frame 64 wide with its right line at 48 has a right border of 16.
    rightBorder = f.width - f.rightLine;
    topBorder = f.height - f.topLine;
    bottomBorder = f.bottomBorder;

    // Borders keep their size and the middle takes the rest: with borders of 16, a width of 100
    // gives 16, 68, 16. A width of 20 leaves -12 for the middle, which becomes 0, and the outer
    // columns overlap.
    const float columnWidths[3] = {Clamp(leftBorder, width), Clamp(width - leftBorder - rightBorder, width),
                                   Clamp(rightBorder, width)};
    // Rows from the top, as the pieces are numbered.
    const float rowHeights[3] = {Clamp(topBorder, height), Clamp(height - topBorder - bottomBorder, height),
                                 Clamp(bottomBorder, height)};
    const float tw = textureWidth != 0.0f ? textureWidth : 1.0f;
    const float th = textureHeight != 0.0f ? textureHeight : 1.0f;
    const float uLines[4] = {f.x / tw, (f.x + f.leftBorder) / tw, (f.x + f.rightLine) / tw, (f.x + f.width) / tw};
    // Lower lines first; row r from the top spans vLines[2 - r] to vLines[3 - r].
    const float vLines[4] = {f.y / th, (f.y + f.bottomBorder) / th, (f.y + f.topLine) / th, (f.y + f.height) / th};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            TRectangle& piece = pieces[3 * row + column];
            piece.width = columnWidths[column];
            piece.height = rowHeights[row];
            const float u0 = uLines[column], u1 = uLines[column + 1];
            const float v0 = vLines[2 - row], v1 = vLines[3 - row];
            piece.texCoords[0] = {u0, v0};
            piece.texCoords[1] = {u1, v0};
            piece.texCoords[2] = {u1, v1};
            piece.texCoords[3] = {u0, v1};
        }
    }
}

void GuiImage::ComputePositions() {
    const float columnX[3] = {position.x, position.x + leftBorder, position.x + width - rightBorder};
    // The position is the lower left corner and y grows upward. With y 100, height 50 and borders
    // of 10, the rows start at 140, 110 and 100.
    const float rowY[3] = {position.y + height - topBorder, position.y + bottomBorder, position.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pieces[3 * row + column].x = columnX[column];
            pieces[3 * row + column].y = rowY[row];
        }
    }
}

void GuiImage::SetPosition(const Math::Point2D& point) {
    if (point.x == position.x && point.y == position.y)
        return;
    position = point;
    ComputePositions();
    dirty = 1;
}

void GuiImage::SetWidth(float value) {
    if (value == width)
        return;
    width = value;
    ComputeSizes();
    ComputePositions();
    dirty = 1;
}

void GuiImage::SetHeight(float value) {
    if (value == height)
        return;
    height = value;
    ComputeSizes();
    ComputePositions();
    dirty = 1;
}

void GuiImage::SetFrame(uint32_t index) {
    if (index >= frames.size() || index == selectedFrame)
        return;
    selectedFrame = index;
    ComputeSizes();
    ComputePositions();
    dirty = 1;
}

void GuiImage::Refresh() {
    ComputeSizes();
    ComputePositions();
    dirty = 1;
}

void GuiImage::SetDepth(float value) {
    if (value == depth)
        return;
    // Depth, like opacity and colour, goes only into the render items, so the pieces need no new
    // geometry.
    depth = value;
    dirty = 1;
}

void GuiImage::SetOpacity(float value) {
    if (value == opacity)
        return;
    opacity = value;
    dirty = 1;
}

void GuiImage::SetModulationColor(const Math::Color& value) {
    if (SameColor(value, modulationColor))
        return;
    modulationColor = value;
    dirty = 1;
}

void GuiImage::Draw(const NRectangle& clip) {
    Graphics* graphics = Graphics::GetInstance();
    // The dirty flag is left alone here, so changes made while hidden are picked up at the next
    // visible draw.
    if (!visible || !graphics || !renderItems[0] || frames.empty())
        return;
    if (clip != lastClip) {
        lastClip = clip;
        dirty = 1;
    }
    if (dirty) {
        // Graphics is shared and holds what its last user set. Reset also widens the clip
        // rectangle to the screen, so it must come before SetClipRectangle.
        graphics->Reset();
        graphics->SetClipRectangle(clip);
        graphics->SetDepth(depth);
        graphics->SetOpacity(opacity);
        graphics->SetColor(modulationColor);
        for (int i = 0; i < kPieceCount; ++i)
            graphics->DrawImage(*renderItems[i], pieces[i], texture);
        dirty = 0;
    }
    // Runs with or without a refill; SubmitImage passes over pieces that DrawImage found outside
    // the clip rectangle.
    for (int i = 0; i < kPieceCount; ++i) {
        if (pieces[i].IsValid())
            graphics->SubmitImage(*renderItems[i]);
    }
}

void GuiImage::Save(Core::File& file) const {
    file << name;
    for (const TRectangle& piece : pieces)
        WriteTRectangle(file, piece);
    file << leftBorder << rightBorder << topBorder << bottomBorder << textureWidth << textureHeight << visible;
    file << modulationColor.r << modulationColor.g << modulationColor.b << modulationColor.a;
    file << opacity << width << height << depth << position.x << position.y << selectedFrame;
    file << static_cast<uint32_t>(frames.size());
    for (const SkinFrame& frame : frames)
        WriteFrame(file, frame);
    WriteNRectangle(file, lastClip);
}

void GuiImage::Load(Core::File& file) {
    file >> name;
    for (TRectangle& piece : pieces)
        ReadTRectangle(file, piece);
    file >> leftBorder >> rightBorder >> topBorder >> bottomBorder >> textureWidth >> textureHeight >> visible;
    file >> modulationColor.r >> modulationColor.g >> modulationColor.b >> modulationColor.a;
    file >> opacity >> width >> height >> depth >> position.x >> position.y >> selectedFrame;
    uint32_t count = 0;
    file >> count;
    frames.clear();
    // Each frame takes 32 bytes: a count the stream cannot hold is refused.
    if (!file.HasFailed() && count <= uint32_t(kMaxFrames) && file.GetBytesLeft() >= uint64_t(count) * kFrameBytes) {
        frames.resize(count);
        for (SkinFrame& frame : frames)
            ReadFrame(file, frame);
    } else {
        // Marks the stream as failed, so the caller sees it too and the check below empties the
        // frames.
        file.SetFailed();
    }
    ReadNRectangle(file, lastClip);
    if (file.HasFailed())
        frames.clear();
    if (selectedFrame >= frames.size())
        selectedFrame = 0;
    const float savedTextureWidth = textureWidth;
    const float savedTextureHeight = textureHeight;
    LoadTexture();
    // The stored sizes stand: the pieces' coordinates were made with them.
    textureWidth = savedTextureWidth;
    textureHeight = savedTextureHeight;
    // The new items are empty, so the dirty flag has to be set for the next Draw to fill them.
    CreateRenderItems();
    dirty = 1;
}

}  // namespace GUI
