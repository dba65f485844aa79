#pragma once
// A scene-graph leaf showing a string in a bitmap font. It hangs below the
// transformation group that places it; every time it renders it lays its
// characters out as one quad per character in its own mesh, culls the
// text's rectangle against the view frustum (unless it is a HUD object) and
// submits one item drawing the whole string with the font's page.
//
// Stream form (after the node's, see Engine_Node.h):
//   text            string
//   font name       string: the font's path without extension
//   color           4 floats
//   opacity         float
//   reservedPoint   2 floats
//   screenText      byte
//   reservedA, B    2 floats
//   reservedC, D    2 floats
// Loading makes a new, uncached font from the stored name when that name
// lies under the executable's Resources folder, else the default font.

#include <cstdint>

#include "Core_Memory.h"
#include "Engine_BitmapFont.h"
#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Renderer_Effect.h"

namespace Engine {

class Text : public Node {
    CORE_DECLARE_CLASS(Text)

public:
    // An empty, non-screen text, for Load to fill.
    Text();
    // A screen text uses the screen-text effect and the scene graph does not
    // draw it.
    Text(const Core::String& text, bool screenText);
    // Mesh cloned; font and effect shared.
    Text(const Text& other);
    ~Text() override;

    Text* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Only the update callback: a text is placed by its parent when it
    // renders.
    void Update(float dt) override;
    void Draw(const Math::Frustum*) override { Render(); }
    // Lays the string out and submits it; nothing while hidden, empty,
    // without a font or a screen text.
    void Render() override;
    void RenderSubtree() override { Render(); }

    void SetText(const Core::String& newText) { text = newText; }
    const Core::String& GetText() const { return text; }
    void SetFont(BitmapFont* newFont) { font = newFont; }
    Core::SmartPointer<BitmapFont> GetFont() const { return font; }
    // Red, green and blue of the text; the alpha is kept but not drawn.
    void SetColor(const Math::Color& newColor) { color = newColor; }
    const Math::Color& GetColor() const { return color; }
    // The alpha the text is drawn with.
    void SetOpacity(float newOpacity) { opacity = newOpacity; }
    float GetOpacity() const { return opacity; }
    bool IsScreenText() const { return screenText; }

    // The glyph quads of the last render: character i owns vertices 6i to
    // 6i + 5.
    Core::SmartPointer<Mesh> GetMesh() const { return mesh; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const { return effect; }

private:
    // The lowest and highest corners of the laid-out glyph quads.
    struct Bounds {
        float minX;
        float minY;
        float maxX;
        float maxY;
    };

    void LayOut(Bounds& bounds);
    bool IsOutsideFrustum(const Bounds& bounds) const;
    // Where the text stands: its parent's world matrix.
    const Math::Matrix4x4& PlacementMatrix() const;

    Core::String text;
    Core::SmartPointer<Mesh> mesh;
    Core::SmartPointer<BitmapFont> font;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    // Copied and streamed; read by nothing.
    Math::Point2D reservedPoint;
    bool screenText = false;
    float reservedA = 0.0f;
    float reservedB = 0.0f;
    Core::SmartPointer<Renderer::Effect> effect;
    float reservedC = 1.0f;
    float reservedD = 0.0f;
};

}  // namespace Engine
