// The OpenGL renderer's held draws. Consecutive draws of triangles from
// client arrays that differ only in matrices and current colour are held and
// drawn as one: corners go through the model-view matrix and texture
// coordinates through unit 0's texture matrix on the CPU, the current colour
// becomes a vertex colour, and the driver draws the run with identity
// matrices. Runs of sprites go into the held run directly. The states a run
// sets back and forth wait while draws are held and go to the driver with
// them.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Internal_DriverArithmetic.h"
#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

namespace {

// Held runs of at least this many vertices (about 200 KB of corners and
// coordinates) go to the driver through a buffer object.
constexpr int32_t kLongHeldRun = 8192;

// Held corners are named by 16-bit indices. A draw is held only while it
// fits beside a run just short of kHeldRunVertices; sprites are held
// together only with at most kMostPlannedCorners elements each.
constexpr int32_t kMostHeldElements = 65536 - kHeldRunVertices;

// The four channels compared as floats at once.
inline bool SameColor(const Math::Color& a, const Math::Color& b) {
#if defined(__SSE__)
    const __m128 same = _mm_cmpeq_ps(_mm_setr_ps(a.r, a.g, a.b, a.a), _mm_setr_ps(b.r, b.g, b.b, b.a));
    return _mm_movemask_ps(same) == 0xF;
#else
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
#endif
}

// Sprites the held run can take go straight into it; any other sprite, or
// one while nothing is held, is drawn alone through the four calls.
template <typename Sprite, typename Hold, typename DrawAlone>
void DrawHoldingWhatFits(const Sprite* sprites, size_t spriteCount, Hold&& hold, DrawAlone&& drawAlone) {
    size_t next = 0;
    while (next < spriteCount) {
        const size_t held = hold(sprites + next, std::min(spriteCount - next, OGLRenderer::kSpritesHeldAtOnce));
        next += held;
        if (held == 0) {
            drawAlone(sprites + next);
            ++next;
        }
    }
}

}  // namespace

// Triangles whose every vertex comes from the client arrays and whose
// shading needs nothing the CPU transform loses: no lighting (normals), no
// coordinate generation (eye or object positions) and no projective
// model-view or texture matrix.
bool OGLRenderer::CanHoldDraw() const { return CanHoldArrays(count) && worldIsAffine && textureMatrix0IsAffine; }

bool OGLRenderer::CanHoldArrays(int32_t elementCount) const {
    if (!coalescing || primitiveType != kPrimitiveTriangles || elementCount < 3 || elementCount > kMostHeldElements ||
        !positionArray || normalArray || colorArray || secondaryColorArray || !texCoordArrays[0] || lighting->enabled)
        return false;
    if (textureUnits[0]->coordinateGeneration == 1 ||
        ((driverKnown & kHeldUnit0State) && driverUnit0State.coordinateGeneration == 1))
        return false;
    return viewIsAffine && otherTexCoordUnits == 0 && !indexBuffer && vertexBufferCount == 0;
}

void OGLRenderer::DrawRangeForEach(const SpriteInstance* sprites, size_t spriteCount, int32_t firstElement,
                                   int32_t lastElement) {
    DrawHoldingWhatFits(
        sprites, spriteCount,
        [&](const SpriteInstance* run, size_t runCount) { return HoldSprites(run, runCount, firstElement, lastElement); },
        [&](const SpriteInstance* sprite) { IRenderer::DrawRangeForEach(sprite, 1, firstElement, lastElement); });
}

void OGLRenderer::DrawPlanarSprites(const PlanarSprite* sprites, size_t spriteCount, int32_t firstElement,
                                    int32_t lastElement) {
    DrawHoldingWhatFits(
        sprites, spriteCount,
        [&](const PlanarSprite* run, size_t runCount) {
            return HoldPlanarSprites(run, runCount, firstElement, lastElement);
        },
        [&](const PlanarSprite* sprite) { IRenderer::DrawPlanarSprites(sprite, 1, firstElement, lastElement); });
}

// While draws are held, with only the values the vertices carry waiting and
// unit 0 active, the four calls of a sprite would send nothing: they would
// mark its colour and matrices as waiting and hold its triangles. So the
// triangles are held directly, and the last sprite's values become the
// current ones at the end, as its calls would have left them.
bool OGLRenderer::CanHoldSprites(int32_t elementCount) {
    if (heldVertexCount >= kHeldRunVertices)
        DrawHeldVertices();
    return heldVertexCount != 0 && !(heldChanges & ~kHeldInVertices) && activeUnit == 0 &&
           !(multitexture && driverActiveUnit != 0) && elementCount <= kMostPlannedCorners &&
           CanHoldArrays(elementCount);
}

// The elements of each sprite become the current draw's, and the held run
// makes room for the sprites' corners.
bool OGLRenderer::BeginHeldSprites(HeldCorners& corners, size_t spriteCount, int32_t firstElement,
                                   int32_t lastElement) {
    const int32_t elementCount = lastElement - firstElement + 1;
    if (!CanHoldSprites(elementCount))
        return false;
    first = firstElement;
    count = elementCount;
    BeginHeldCorners(corners, spriteCount);
    return true;
}

size_t OGLRenderer::HoldSprites(const SpriteInstance* sprites, size_t spriteCount, int32_t firstElement,
                                int32_t lastElement) {
    HeldCorners corners;
    if (!BeginHeldSprites(corners, spriteCount, firstElement, lastElement))
        return 0;
    // A planar world is affine, and its model-view matrix is formed the
    // short way.
    const PlanarModelView planarModelView(view.m);
    std::array<HeldDrawMatrices, kSpritesHeldAtOnce> draws;
    size_t held = 0;
    bool lastTextureIsIdentity = false;
    for (; held < spriteCount; ++held) {
        const SpriteInstance& sprite = sprites[held];
        float* const modelView = heldModelViews[held].m;
        // The identity is affine: its last row needs no second look.
        const bool textureIsIdentity = IsIdentity(*sprite.textureMatrix);
        if (!textureIsIdentity && !IsAffine(*sprite.textureMatrix))
            break;
        const float* wholeModelView = modelView;
        if (viewIsIdentity || !planarModelView.Form(sprite.world->m, modelView)) {
            if (!IsAffine(*sprite.world))
                break;
            wholeModelView = HeldModelView(*sprite.world, held);
        }
        lastTextureIsIdentity = textureIsIdentity;
        draws[held] = {wholeModelView, sprite.textureMatrix->m, !textureIsIdentity};
    }
    first = 0;
    count = 0;
    if (held == 0)
        return 0;
    const int32_t base = heldVertexCount;
    HoldSpriteColors(sprites, held, base, EndHeldCorners(corners, draws.data(), held));

    const SpriteInstance& lastSprite = sprites[held - 1];
    world = *lastSprite.world;
    textureMatrices[0] = *lastSprite.textureMatrix;
    TakeLastSpriteValues(*lastSprite.color, lastTextureIsIdentity);
    return held;
}

// As HoldSprites, for sprites in short form, which every held run takes:
// each sprite's corners are transformed straight from its kept entries.
size_t OGLRenderer::HoldPlanarSprites(const PlanarSprite* sprites, size_t spriteCount, int32_t firstElement,
                                      int32_t lastElement) {
    HeldCorners corners;
    if (!BeginHeldSprites(corners, spriteCount, firstElement, lastElement))
        return 0;
    first = 0;
    count = 0;
    // Under the identity view the model-view matrix is the world matrix
    // itself, written out whole.
    const PlanarModelView planarModelView(view.m);
    Math::Matrix4x4* scratch = nullptr;
    if (viewIsIdentity)
        scratch = heldModelViews.data();
    else
        corners.planarView = &planarModelView;
    const int32_t base = heldVertexCount;
    const int32_t cornersPerDraw =
        CountHeldCorners(corners, g_holdPlanarCorners(corners, sprites, spriteCount, scratch), spriteCount);
    HoldSpriteColors(sprites, spriteCount, base, cornersPerDraw);

    const PlanarSprite& lastSprite = sprites[spriteCount - 1];
    lastSprite.ExpandWorld(world);
    lastSprite.ExpandTexture(textureMatrices[0]);
    TakeLastSpriteValues(lastSprite.color, IsIdentityTexture(lastSprite));
    return spriteCount;
}

// The last held sprite's values become the current ones, waiting as its
// calls would have left them.
void OGLRenderer::TakeLastSpriteValues(const Math::Color& color, bool textureIsIdentity) {
    worldIsAffine = true;
    modelViewStale = true;
    textureMatrix0IsAffine = true;
    textureMatrix0IsIdentity = textureIsIdentity;
    currentColor = color;
    heldChanges |= kHeldModelView | kHeldTextureMatrix0;
    HoldChange(kHeldColor, (driverKnown & kHeldColor) && SameColor(driverColor, currentColor));
}

// Corners (x, y, z) and coordinates (s, t) as the driver would transform
// them, w and q staying 1, each distinct corner of a draw once, and the
// draw's triangles as indices into them: the driver then shades a quad's
// four corners, not six. A run of one colour keeps it as the current
// colour; the first other colour gives every vertex its own.
void OGLRenderer::HoldDraw(const Math::Matrix4x4& worldMatrix, const Math::Matrix4x4& textureMatrix,
                           bool textureIsIdentity, const Math::Color& color) {
    HeldCorners corners;
    BeginHeldCorners(corners, 1);
    const int32_t base = heldVertexCount;
    const HeldDrawMatrices draw{HeldModelView(worldMatrix, 0), textureMatrix.m, !textureIsIdentity};
    HoldColor(base, EndHeldCorners(corners, &draw, 1), color);
}

void OGLRenderer::BeginHeldCorners(HeldCorners& corners, size_t drawCount) {
    // A trailing part of a triangle is not drawn.
    corners.count = count - count % 3;
    // At most one corner for each element.
    const size_t elementTotal = size_t(heldIndexCount) + size_t(corners.count) * drawCount;
    const size_t vertexTotal = size_t(heldVertexCount) + size_t(corners.count) * drawCount;
    if (heldPositions.size() < vertexTotal * 4) {
        const size_t grown = std::max(vertexTotal, heldPositions.size() / 4 * 2);
        heldPositions.resize(grown * 4);
        heldTexCoords.resize(grown * 2);
    }
    if (heldIndices.size() < elementTotal + kIndexSlack)
        heldIndices.resize(std::max(elementTotal + kIndexSlack, heldIndices.size() * 2));
    corners.projection = projection.m;
    corners.positionArray = positionArray;
    corners.texCoords = texCoordArrays[0];
    corners.indexArray = indexArray;
    corners.indices16Bit = indices16Bit;
    corners.first = first;
    corners.positions = heldPositions.data() + size_t(heldVertexCount) * 4;
    corners.coordinates = heldTexCoords.data() + size_t(heldVertexCount) * 2;
    corners.indices = heldIndices.data() + heldIndexCount;
    corners.firstVertex = uint32_t(heldVertexCount);
    corners.planarView = nullptr;
}

// Corners go all the way to clip space, as the driver would take them
// through its combined matrix. Under the identity view the model-view matrix
// is the world matrix itself.
inline const float* OGLRenderer::HeldModelView(const Math::Matrix4x4& worldMatrix, size_t slot) {
    if (viewIsIdentity)
        return worldMatrix.m;
    view.Multiply(heldModelViews[slot], worldMatrix);
    return heldModelViews[slot].m;
}

inline void OGLRenderer::HoldColor(int32_t base, int32_t cornerCount, const Math::Color& color) {
    if (base == 0) {
        heldColor = color;
        heldColorsPerVertex = false;
    } else if (!heldColorsPerVertex && !SameColor(color, heldColor)) {
        heldColorsPerVertex = true;
        FillHeldColors(0, base, heldColor);
    }
    if (heldColorsPerVertex)
        FillHeldColors(base, base + cornerCount, color);
}

inline const Math::Color& ColorOf(const SpriteInstance& sprite) { return *sprite.color; }
inline const Math::Color& ColorOf(const PlanarSprite& sprite) { return sprite.color; }

// The sprites' corners follow one another from base on. While they keep the
// run's one colour nothing is written per vertex, so only that is compared.
template <class Sprite>
void OGLRenderer::HoldSpriteColors(const Sprite* sprites, size_t spriteCount, int32_t base, int32_t cornerCount) {
    size_t next = 0;
    if (!heldColorsPerVertex) {
        const Math::Color runColor = heldColor;
        while (next < spriteCount && SameColor(ColorOf(sprites[next]), runColor))
            ++next;
    }
    for (; next < spriteCount; ++next)
        HoldColor(base + int32_t(next) * cornerCount, cornerCount, ColorOf(sprites[next]));
}

int32_t OGLRenderer::EndHeldCorners(const HeldCorners& corners, const HeldDrawMatrices* draws, size_t drawCount) {
    return CountHeldCorners(corners, g_holdCorners(corners, draws, drawCount), drawCount);
}

int32_t OGLRenderer::CountHeldCorners(const HeldCorners& corners, int32_t cornersPerDraw, size_t drawCount) {
    heldVertexCount += cornersPerDraw * int32_t(drawCount);
    heldIndexCount += corners.count * int32_t(drawCount);
    return cornersPerDraw;
}

void OGLRenderer::FillHeldColors(int32_t from, int32_t to, const Math::Color& color) {
    if (heldColors.size() < size_t(to) * 4)
        heldColors.resize(std::max(size_t(to), heldColors.size() / 4 * 2) * 4);
    for (float* out = heldColors.data() + size_t(from) * 4; out < heldColors.data() + size_t(to) * 4; out += 4) {
        out[0] = color.r;
        out[1] = color.g;
        out[2] = color.b;
        out[3] = color.a;
    }
}

void OGLRenderer::DrawHeldVertices() {
    const int32_t vertexCount = heldVertexCount;
    const int32_t indexCount = heldIndexCount;
    heldVertexCount = 0;
    heldIndexCount = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseDriverUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (heldColorsPerVertex) {
        // The colour array leaves the current colour undefined.
        driverKnown &= ~kHeldColor;
    } else if (!(driverKnown & kHeldColor) || !SameColor(driverColor, heldColor)) {
        glColor4f(heldColor.r, heldColor.g, heldColor.b, heldColor.a);
        driverColor = heldColor;
        driverKnown |= kHeldColor;
    }
    SendHeldArrays(vertexCount);
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertexCount - 1), indexCount, GL_UNSIGNED_SHORT, heldIndices.data());
    // The matrices and the caller's colour go back.
    heldChanges |= kHeldProjection | kHeldModelView | kHeldTextureMatrix0;
    if (!SameColor(driverColor, currentColor) || !(driverKnown & kHeldColor))
        heldChanges |= kHeldColor;
}

// Client arrays of a long run cost Mesa an upload buffer of the run's size,
// made and freed for every draw. Long runs go through one buffer object
// instead, given new storage for every run so the driver never waits for the
// last one. Short runs fit the driver's own upload buffer, which is cheaper
// than a buffer object's storage.
void OGLRenderer::SendHeldArrays(int32_t vertexCount) {
    ArraySet arrays;
    arrays.vertices = heldPositions.data();
    arrays.vertexSize = 4;
    arrays.texCoords[0] = heldTexCoords.data();
    if (heldColorsPerVertex)
        arrays.colors = heldColors.data();
    // Every array the run does not use goes off.
    SendClientArrays(arrays);

    const ExtensionEntryPoints& entryPoints = GetExtensionEntryPoints();
    if (vertexCount < kLongHeldRun || !entryPoints.genBuffers || !entryPoints.bindBuffer || !entryPoints.bufferData ||
        !entryPoints.bufferSubData)
        return;
    if (streamBuffer == 0)
        entryPoints.genBuffers(1, &streamBuffer);
    const size_t positionBytes = size_t(vertexCount) * 4 * sizeof(float);
    const size_t coordinateBytes = size_t(vertexCount) * 2 * sizeof(float);
    const size_t colorBytes = heldColorsPerVertex ? size_t(vertexCount) * 4 * sizeof(float) : 0;
    entryPoints.bindBuffer(GL_ARRAY_BUFFER_ARB, streamBuffer);
    entryPoints.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(positionBytes + coordinateBytes + colorBytes), nullptr,
                           GL_STREAM_DRAW_ARB);
    entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, 0, GLsizeiptrARB(positionBytes), heldPositions.data());
    entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, GLintptrARB(positionBytes), GLsizeiptrARB(coordinateBytes),
                              heldTexCoords.data());
    if (colorBytes > 0)
        entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, GLintptrARB(positionBytes + coordinateBytes),
                                  GLsizeiptrARB(colorBytes), heldColors.data());
    // Pointers given while the buffer is bound are offsets into it, and the
    // arrays keep the buffer after it is unbound.
    glVertexPointer(4, GL_FLOAT, 0, nullptr);
    UseDriverClientUnit(0);
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(positionBytes));
    if (colorBytes > 0)
        glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(positionBytes + coordinateBytes));
    entryPoints.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    // No client pointer matches these arrays now.
    driverVertices.known = false;
    driverTexCoords[0].known = false;
    driverColors.known = false;
}

void OGLRenderer::SubmitHeldDraws() {
    if (heldVertexCount > 0)
        DrawHeldVertices();
    if (heldChanges != 0)
        SendHeldChanges();
}

// Unit 0's state goes to the texture it was set for before unit 0 is bound
// to its own texture again.
void OGLRenderer::SendHeldChanges() {
    const uint32_t changes = heldChanges;
    heldChanges = 0;
    if (changes & kHeldDepthBuffer)
        SendDepthBufferState();
    if (changes & kHeldAlphaBlending)
        SendAlphaBlendingState();
    if (changes & kHeldAlphaTesting)
        SendAlphaTestingState();
    if (changes & kHeldLighting)
        SendLightingState();
    if (changes & kHeldCulling)
        SendCullingState();
    if (changes & kHeldUnit0State)
        SendUnit0State();
    if (changes & (kHeldUnit0State | kHeldUnit0Texture))
        BindOnDriverUnit(0, textures[0].Get());
    if (changes & kHeldProjection)
        LoadProjection();
    if (changes & kHeldModelView)
        LoadModelView();
    if (changes & kHeldTextureMatrix0)
        LoadTextureMatrix0();
    if (changes & kHeldColor)
        SendCurrentColor();
    // The texture unit the caller chose stays the driver's active one.
    ChooseActiveUnit(activeUnit);
}

void OGLRenderer::SetDrawCoalescing(bool on) {
    SubmitHeldDraws();
    coalescing = on;
}

}  // namespace Renderer
