/*
 * Turns a string into textured glyph quads and submits them as one render item. Render drives the
 * work: LayOut rebuilds the mesh and measures the text's rectangle, IsOutsideFrustum tests that
 * rectangle unless the text is a HUD object, and the item then goes to the render queue. The test
 * and the item both take their matrix from PlacementMatrix, so the text is culled where it is
 * drawn. Load replaces the font and the effect, accepting a stored font path only below the
 * Resources folder.
 */
#include "Engine_Text.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "Core_File.h"
#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "Internal_RenderQueue.h"
#include "Math_BoundingBox.h"
#include "Math_Constants.h"
#include "PAL_Platform.h"

namespace Engine {

CORE_DEFINE_CLASS(Text, "Engine::Text", "Engine_Text")

namespace {

constexpr int32_t kVerticesPerCharacter = 6;
constexpr float kTabSpaces = 4.0f;

Core::SmartPointer<Renderer::Effect> EffectFor(bool screenText) {
    return screenText ? Renderer::Effect::CreateScreenTextEffect() : Renderer::Effect::CreateTexturedEffect();
}

// Spans the vertices of all characters as one part. The last index is inclusive: three characters
// give 17, and an empty text gives -1.
MeshPart GlyphPart(size_t characterCount) {
    MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = static_cast<int32_t>(characterCount * kVerticesPerCharacter) - 1;
    part.reserved = -1;
    part.blended = true;
    return part;
}

void AddEmptyQuad(Mesh& mesh) {
    // Six equal points form two triangles without area, which cover no pixels.
    for (int32_t i = 0; i < kVerticesPerCharacter; ++i) {
        mesh.AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        mesh.AddTexCoord(TexCoord{0.0f, 0.0f});
    }
}

std::filesystem::path Normalised(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PAL::ResolvePath(path), error);
    if (error)
        return std::filesystem::path();
    // Resolves links and dot components for as much of the path as exists, so that a path cannot
    // pass the prefix test and then lead elsewhere through "..".
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// Font paths come from streams: only fonts inside the Resources folder
// beside the executable may be opened.
bool IsUnderResources(const Core::String& fontPath) {
    if (fontPath.empty())
        return false;
    const std::string resources = Normalised(std::string(PAL::GetExecutableDirectory()) + "/Resources").string();
    const std::string candidate = Normalised(std::string(fontPath.c_str())).string();
    // The character after the prefix must be a separator, or a sibling such as "Resources2/font"
    // would match. The size test runs first: it keeps that index in range and asks for at least
    // one character after the separator.
    return !resources.empty() && candidate.size() > resources.size() + 1 &&
           candidate.compare(0, resources.size(), resources) == 0 && candidate[resources.size()] == '/';
}

}  // namespace

Text::Text() : Text(Core::String(), false) {}

Text::Text(const Core::String& initialText, bool isScreenText)
    : text(initialText),
      mesh(new ("Engine_Text", __LINE__) Mesh()),
      screenText(isScreenText),
      effect(EffectFor(isScreenText)) {
    mesh->AddPart(GlyphPart(text.size()));
    mesh->AddEffect(effect);
}

// The mesh is cloned because LayOut refills it in place: with a shared mesh, rendering one text
// would replace the other's glyphs.
Text::Text(const Text& other)
    : Node(other),
      text(other.text),
      mesh(other.mesh->Clone()),
      font(other.font),
      color(other.color),
      opacity(other.opacity),
      reservedPoint(other.reservedPoint),
      screenText(other.screenText),
      reservedA(other.reservedA),
      reservedB(other.reservedB),
      effect(other.effect),
      reservedC(other.reservedC),
      reservedD(other.reservedD) {}

Text::~Text() = default;

Text* Text::Clone() const { return new ("Engine_Text", __LINE__) Text(*this); }

void Text::Save(Core::File& file) const {
    Node::Save(file);
    file << text;
    // A text without a font stores an empty name; Load then gives it the default font.
    file << (font ? font->GetName() : Core::String());
    Math::WriteColor(file, color);
    file << opacity;
    Math::WritePoint2D(file, reservedPoint);
    file << screenText << reservedA << reservedB << reservedC << reservedD;
}

void Text::Load(Core::File& file) {
    Node::Load(file);
    Core::String fontPath;
    file >> text >> fontPath;
    Math::ReadColor(file, color);
    file >> opacity;
    Math::ReadPoint2D(file, reservedPoint);
    file >> screenText >> reservedA >> reservedB >> reservedC >> reservedD;

    // Up to an embedded zero byte: the part a file system would open.
    const Core::String openable(fontPath.c_str());
    font = new ("Engine_Text", __LINE__) BitmapFont(IsUnderResources(openable) ? openable : Core::String());
    // Chosen again here because screenText has just been read and may differ from the value the
    // constructor used.
    effect = EffectFor(screenText);
}

void Text::Update(float dt) { RunUpdateCallback(dt); }

void Text::Render() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!visible || text.empty() || screenText || !font || !queue)
        return;

    Bounds bounds;
    // Has to precede the frustum test, which needs the bounds measured here. A culled text has
    // therefore still had its mesh rebuilt.
    LayOut(bounds);
    if (!hudObject && IsOutsideFrustum(bounds))
        return;

    // The blended part sends the item to the blended list, or to the
    // overlay for a HUD text.
    RenderItem item;
    item.worldMatrix = PlacementMatrix();
    item.color = Math::Color(color.r, color.g, color.b, opacity);
    item.effect = effect;
    item.mesh = mesh;
    // The one part that LayOut adds after clearing the mesh.
    item.meshPart = 0;
    item.primitiveType = 4;
    item.overlay = hudObject;
    queue->SubmitItem(item);
}

// One quad per character, the text running along +x with lines stacked
// downwards. A glyph's quad covers its whole cell; where the glyph sits in
// the cell is drawn in the page picture. Characters that draw nothing keep
// an empty quad so that character i always owns vertices 6i to 6i + 5.
void Text::LayOut(Bounds& bounds) {
    const size_t count = text.size();
    mesh->Clear();
    // The part is sized from the character count before any quad exists, so each path through the
    // loop below must add exactly six vertices, drawn or empty.
    mesh->AddPart(GlyphPart(count));
    effect->SetTexture(Renderer::Effect::kUnit0TextureSlot, font->GetTexture());
    mesh->ReserveVertices(count * kVerticesPerCharacter);
    mesh->ReserveTexCoords(count * kVerticesPerCharacter);

    const float cell = static_cast<float>(font->GetCellSize());
    Glyph space;
    font->GetGlyph(' ', space);
    float x = 0.0f;
    float y = 0.0f;
    // The maxima start at the smallest positive float, not the most negative.
    bounds = Bounds{FLT_MAX, FLT_MAX, FLT_MIN, FLT_MIN};

    for (const char byte : text) {
        // Makes the value the same whether or not the platform's plain char is signed: byte 0xE9
        // reaches the font as -23.
        const auto character = static_cast<signed char>(byte);
        switch (character) {
            case '\n':
                y -= font->GetLineHeight();
                // Zero also marks the start of a line for the offset and spacing rules below.
                x = 0.0f;
                AddEmptyQuad(*mesh);
                continue;
            case ' ':
                x += static_cast<float>(space.advance);
                AddEmptyQuad(*mesh);
                continue;
            case '\t':
                // A fixed step, not a tab stop: with a space advance of 5, a tab moves x by 20
                // wherever it stands.
                x += kTabSpaces * static_cast<float>(space.advance);
                AddEmptyQuad(*mesh);
                continue;
            case '\r':
                // Moves nothing, so "\r\n" breaks the line once but owns two empty quads.
                AddEmptyQuad(*mesh);
                continue;
            default:
                break;
        }

        Glyph glyph;
        font->GetGlyph(character, glyph);
        float cellCoordinates[8];
        font->GetGlyphTexCoords(character, cellCoordinates);
        // A glyph that starts a line keeps its exact offset.
        float offset = glyph.xOffset;
        // Spacing goes between glyphs: it is added back here and taken off after each advance.
        // With spacing 1, advance 8 and xOffset 2.3, a first glyph has its quad start at -2.3 and
        // leaves x at 7; an equal second one gets left = 8 and offset 3, so its quad starts at 5,
        // and leaves x at 15.
        if (x != 0.0f) {
            x += static_cast<float>(glyph.spacing);
            offset = std::ceil(glyph.xOffset);
        }
        const float left = x;
        x = left + static_cast<float>(glyph.advance);
        if (x != 0.0f)
            x -= static_cast<float>(glyph.spacing);

        // The quad is as wide as the cell, whatever the advance, so neighbouring quads can
        // overlap.
        const Math::Vector3D bottomLeft(left - offset, y, 0.0f);
        const Math::Vector3D bottomRight(left - offset + cell, y, 0.0f);
        const Math::Vector3D topRight(left - offset + cell, y + cell, 0.0f);
        const Math::Vector3D topLeft(left - offset, y + cell, 0.0f);
        bounds.minX = std::fmin(bounds.minX, topLeft.x);
        bounds.maxY = std::fmax(bounds.maxY, topLeft.y);
        bounds.maxX = std::fmax(bounds.maxX, bottomRight.x);
        bounds.minY = std::fmin(bounds.minY, bottomRight.y);

        // Two triangles sharing the diagonal from bottom left to top right. The order must stay in
        // step with the pairs below, or the picture is torn across the quad.
        const Math::Vector3D corners[kVerticesPerCharacter] = {bottomLeft, bottomRight, topRight,
                                                               topRight,   topLeft,     bottomLeft};
        // Pairs 0, 1, 2, 2, 3, 0 of the cell.
        const int pairs[kVerticesPerCharacter] = {0, 1, 2, 2, 3, 0};
        for (int32_t i = 0; i < kVerticesPerCharacter; ++i) {
            mesh->AddVertex(corners[i]);
            mesh->AddTexCoord(TexCoord{cellCoordinates[2 * pairs[i]], cellCoordinates[2 * pairs[i] + 1]});
        }
    }
}

// The rectangle as a box one unit deep, placed by the parent's matrix. The
// node's own bounding volume is left alone.
bool Text::IsOutsideFrustum(const Bounds& bounds) const {
    const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
    // Without a scene graph there is no frustum to test against, so the text counts as visible.
    if (!sceneGraph)
        return false;
    const Math::Vector3D corners[Math::BoundingBox::kCornerCount] = {
        {bounds.maxX, bounds.maxY, 0.0f},  {bounds.minX, bounds.maxY, 0.0f}, {bounds.minX, bounds.maxY, -1.0f},
        {bounds.maxX, bounds.maxY, -1.0f}, {bounds.maxX, bounds.minY, 0.0f}, {bounds.minX, bounds.minY, 0.0f},
        {bounds.minX, bounds.minY, -1.0f}, {bounds.maxX, bounds.minY, -1.0f},
    };
    Math::BoundingBox box;
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        Math::Matrix4x4::TransformPoint(box.corners[i], PlacementMatrix(), corners[i]);
    const Math::Frustum frustum = sceneGraph->GetFrustum();
    // A box that only crosses the frustum's edge is not Outside, so partly visible text is still
    // drawn.
    return frustum.ClassifyBox(box) == Math::Code::Outside;
}

const Math::Matrix4x4& Text::PlacementMatrix() const {
    // A text without a parent falls back to its own world matrix.
    return parent ? parent->GetStoredWorldMatrix() : worldMatrix;
}

}  // namespace Engine
