// The drawing passes of the render queue. Every pass draws an element with
// pass 0 of technique 0 of its effect: the technique saves the renderer's
// states, the pass applies its own, the element is drawn, and the technique
// restores what was saved. Every pass leaves the renderer as it found it.

#include <algorithm>
#include <array>
#include <cmath>

#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"
#include "Renderer_ScissorState.h"

namespace Engine {

// Named, not anonymous: RenderQueue::EffectPassCache holds one.
namespace QueuePasses {

// Technique 0 and its pass 0 of an effect; either may be missing.
struct EffectPass {
    Core::SmartPointer<Renderer::Technique> technique;
    Core::SmartPointer<Renderer::Pass> pass;
};

}  // namespace QueuePasses

namespace {

using QueuePasses::EffectPass;

EffectPass FirstPassOf(const Renderer::Effect* effect) {
    EffectPass result;
    if (effect && effect->GetTechniqueCount() > 0) {
        result.technique = effect->GetTechnique(0);
        if (result.technique->GetPassCount() > 0)
            result.pass = result.technique->GetPass(0);
    }
    return result;
}


// What a screen-space element binds: compared between neighbouring
// background quads so that runs sharing them bind and save once.
struct QuadBinding {
    Core::SmartPointer<Renderer::Technique> technique;
    Core::SmartPointer<Renderer::Pass> pass;
    Core::SmartPointer<Renderer::ITexture> texture;
};

QuadBinding BindingOf(const ScreenObject& object) {
    const Core::SmartPointer<Renderer::Effect> effect = object.GetEffect();
    const EffectPass effectPass = FirstPassOf(effect);
    return QuadBinding{effectPass.technique, effectPass.pass, object.GetTexture()};
}

Renderer::ScissorState FullScreenScissor(int32_t width, int32_t height) {
    Renderer::ScissorState scissor;
    scissor.x = 0;
    scissor.y = 0;
    scissor.width = width;
    scissor.height = height;
    scissor.enabled = false;
    return scissor;
}

Renderer::ViewportParameters FullScreenViewport(int32_t width, int32_t height) {
    Renderer::ViewportParameters viewport;
    viewport.x = 0;
    viewport.y = 0;
    viewport.width = width;
    viewport.height = height;
    viewport.nearDepth = 0.0f;
    viewport.farDepth = 1.0f;
    return viewport;
}

// Orthographic over a viewport's own pixels.
Math::Matrix4x4 PixelProjection(const Renderer::ViewportParameters& viewport) {
    return Math::Matrix4x4::Orthographic(0.0f, static_cast<float>(viewport.width), 0.0f,
                                         static_cast<float>(viewport.height));
}

}  // namespace

struct RenderQueue::EffectPassCache {
    const Renderer::Effect* effect = nullptr;
    QueuePasses::EffectPass effectPass;
};

RenderQueue::ItemList& RenderQueue::Settled(ItemList& items, Order& order) {
    if (order.empty())
        return items;
    Reorder(items, order);
    order.clear();
    return items;
}

Renderer::ITexture* RenderQueue::Unit0TextureOf(const Renderer::Effect& effect) {
    Core::Object* object = effect.PeekTexture(Renderer::Effect::kUnit0TextureSlot);
    if (object != unit0SlotObject.Get()) {
        unit0SlotObject = object;
        unit0SlotTexture = dynamic_cast<Renderer::ITexture*>(object);
    }
    return unit0SlotTexture;
}

void RenderQueue::Flush() {
    if (!renderer)
        return;
    DrawBackgroundQuads();
    Settled(opaqueItems, opaqueOrder);
    StableOrder(opaqueItems.size(), opaqueOrder, sortScratch, [this](uint32_t a, uint32_t b) {
        return CompareItemState(opaqueItems[a], opaqueItems[b]);
    });
    DrawsInOrder(opaqueItems, opaqueOrder, drawList);
    DrawItems(drawList);
    DrawLineItems();
    DrawPointItems();
    // With the camera looking down the negative z axis the farthest items
    // come first.
    blendedItems.Sort(drawList);
    DrawItems(drawList);
    DrawSortedQuads();
    DrawViewportScreenObjects();
    if (IsLastViewport())
        DrawOverlay();
    renderer->SubmitHeldDraws();
}

// Items are drawn through their addresses, so that none moves while sorted;
// the renderer gets what it held back at the end of the pass. Where the
// renderer allows it, a run of like sprites shares one save, apply and
// restore; otherwise each copy of a draw is drawn on its own.
void RenderQueue::DrawItems(const DrawList& items) {
    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    const bool shareRuns = renderer->SharesPassAcrossSprites();
    EffectPassCache cache;
    for (size_t i = 0; i < items.size(); ++i) {
        const QueuedDraw& draw = items[i];
        const RenderItem& item = *draw.item;
        bool ranOn = false;
        for (uint32_t copy = 0; copy < draw.count && !ranOn; ++copy) {
            if (item.identityView)
                renderer->SetViewMatrix(Math::Matrix4x4::Identity());
            if (BeginItem(item, cache)) {
                // A run starts at a draw's first copy and takes whole draws.
                ranOn = shareRuns && CanShareRun(item);
                if (ranOn)
                    i = DrawSpriteRun(items, i);
                else
                    DrawItemGeometry(item, draw.values ? draw.values + copy : nullptr);
                EndItem(item, cache);
            }
            if (item.identityView)
                renderer->SetViewMatrix(savedView);
        }
    }
    renderer->SubmitHeldDraws();
}

// Everything but the colour and the matrices the same: one pass, texture,
// mesh part and view serve both. The first can share a run, so the other can
// when it is a batched item without particle factors, or a short copy of the
// same whole item.
inline bool RenderQueue::LikeSprites(const QueuedDraw& first, const QueuedDraw& other) {
    if (other.item == first.item)
        return true;
    const RenderItem& a = *first.item;
    const RenderItem& b = *other.item;
    return b.batched && !b.particle && b.effect.Get() == a.effect.Get() && b.mesh.Get() == a.mesh.Get() &&
           b.meshPart == a.meshPart && b.texture.Get() == a.texture.Get() && b.primitiveType == a.primitiveType &&
           b.identityView == a.identityView;
}

// The run that starts at first goes to the renderer a few sprites at a time,
// while their copies are still in the cache: short copies as they are kept,
// whole items through their values. Returns where the run ends.
size_t RenderQueue::DrawSpriteRun(const DrawList& items, size_t first) {
    const QueuedDraw* const draws = items.data();
    const size_t drawCount = items.size();
    const QueuedDraw& firstSprite = draws[first];
    const MeshPart* part = firstSprite.item->mesh->GetPart(firstSprite.item->meshPart);
    std::array<Renderer::SpriteInstance, kSpritesPerCall> sprites;
    size_t spriteCount = 0;
    for (size_t i = first;; ++i) {
        const QueuedDraw& draw = draws[i];
        if (const ShortCopy* copies = draw.values) {
            for (size_t done = 0; done < draw.count; done += kSpritesPerCall) {
                renderer->DrawPlanarSprites(copies + done, std::min<size_t>(draw.count - done, kSpritesPerCall),
                                            part->firstIndex, part->lastIndex);
            }
        } else {
            const RenderItem& item = *draw.item;
            sprites[spriteCount] = {&item.color, &item.worldMatrix, &item.textureMatrix};
            ++spriteCount;
        }
        const bool runGoesOn = i + 1 < drawCount && LikeSprites(firstSprite, draws[i + 1]);
        // Whole items wait while short copies follow; they go first when one
        // does.
        const bool copiesNext = runGoesOn && draws[i + 1].values;
        if (spriteCount > 0 && (spriteCount == kSpritesPerCall || !runGoesOn || copiesNext)) {
            renderer->DrawRangeForEach(sprites.data(), spriteCount, part->firstIndex, part->lastIndex);
            spriteCount = 0;
        }
        if (!runGoesOn)
            return i;
    }
}

// Sprites whose pass stays the same from one to the next: no particle
// factors, and a part of a mesh drawn from client arrays.
bool RenderQueue::CanShareRun(const RenderItem& item) {
    return item.batched && !item.particle && item.effect && item.mesh && !item.mesh->HasVertexBuffer() &&
           item.mesh->GetPart(item.meshPart);
}

// Everything before the item's own colour and matrices: its effect's pass is
// saved and applied, its texture bound and its mesh part's arrays set. False
// when the item has no effect to draw with.
bool RenderQueue::BeginItem(const RenderItem& item, EffectPassCache& cache) {
    if ((item.batched || item.particle) && item.effect)
        item.effect->SetTexture(Renderer::Effect::kUnit0TextureSlot, item.texture);

    Renderer::Effect* effect = item.effect;
    if (item.primitiveType == 1)
        effect = lineEffect;
    else if (item.primitiveType == 0)
        effect = pointEffect;
    // Only points and lines may come without an effect of their own.
    if (!effect)
        return false;
    if (effect != cache.effect) {
        cache.effect = effect;
        cache.effectPass = FirstPassOf(effect);
    }
    const EffectPass& effectPass = cache.effectPass;

    renderer->SetPrimitiveType(item.primitiveType);
    renderer->SetTexture(0, Unit0TextureOf(*effect));

    if (item.particle) {
        if (auto* particle = dynamic_cast<Renderer::ParticleEffect*>(effect))
            particle->SetFactors(item.blendSource, item.blendDestination);
        effect->Prepare();
    }

    if (effectPass.technique)
        effectPass.technique->SaveStates();
    if (effectPass.pass)
        effectPass.pass->Apply();

    if (const Mesh* mesh = item.mesh) {
        if (!mesh->HasVertexBuffer())
            mesh->Bind(*renderer, item.meshPart);
        else
            mesh->BindBuffers(*renderer, item.meshPart);
    }
    return true;
}

void RenderQueue::DrawItemGeometry(const RenderItem& item, const ShortCopy* values) {
    if (values) {
        values->ExpandWorld(expandedWorld);
        values->ExpandTexture(expandedTexture);
    }
    const Math::Color& color = values ? values->color : item.color;
    const Math::Matrix4x4& world = values ? expandedWorld : item.worldMatrix;
    const Math::Matrix4x4& texture = values ? expandedTexture : item.textureMatrix;
    if (const Mesh* mesh = item.mesh) {
        renderer->SetCurrentColor(color);
        renderer->SetWorldMatrix(world);
        renderer->SetTextureMatrix(0, texture);
        if (!mesh->HasVertexBuffer())
            mesh->DrawPart(*renderer, item.meshPart);
        else
            mesh->DrawPartBuffered(*renderer, item.meshPart);
    } else {
        renderer->SetWorldMatrix(world);
        renderer->SetVertexArray(item.vertexArray);
        renderer->SetCurrentColor(color);
        renderer->Draw(item.vertexCount);
        renderer->SetVertexArray(nullptr);
        renderer->SetColorArray(nullptr);
    }
}

// Undoes BeginItem, with the pass it saved and applied.
void RenderQueue::EndItem(const RenderItem& item, const EffectPassCache& cache) {
    const EffectPass& effectPass = cache.effectPass;
    if (const Mesh* mesh = item.mesh) {
        if (!mesh->HasVertexBuffer())
            mesh->Unbind(*renderer, item.meshPart);
        else
            mesh->UnbindBuffers(*renderer, item.meshPart);
    }
    if (effectPass.technique)
        effectPass.technique->RestoreStates();
    renderer->SetTexture(0, nullptr);
}

void RenderQueue::DrawBackgroundQuads() {
    const Renderer::ViewportParameters viewport = renderer->GetViewport();
    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer->GetProjectionMatrix();
    renderer->SetViewMatrix(Math::Matrix4x4::Identity());
    // The viewport's own pixels, its integers read as unsigned.
    renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(
        static_cast<float>(static_cast<uint32_t>(viewport.x)),
        static_cast<float>(static_cast<uint32_t>(viewport.x + viewport.width)),
        static_cast<float>(static_cast<uint32_t>(viewport.y)),
        static_cast<float>(static_cast<uint32_t>(viewport.y + viewport.height))));

    // Runs of quads sharing texture, technique and pass bind, save, apply and
    // restore once.
    QuadBinding previous;
    QuadBinding current;
    if (!backgroundQuads.empty())
        current = BindingOf(backgroundQuads.front());
    for (size_t i = 0; i < backgroundQuads.size(); ++i) {
        TextRenderContext& quad = backgroundQuads[i];
        const QuadBinding next = i + 1 < backgroundQuads.size() ? BindingOf(backgroundQuads[i + 1]) : QuadBinding();

        if (current.texture && current.texture != previous.texture)
            renderer->SetTexture(0, current.texture);
        if (current.technique && current.technique != previous.technique)
            current.technique->SaveStates();
        if (current.pass && current.pass != previous.pass)
            current.pass->Apply();

        DrawScreenObjectGeometry(quad, 4, nullptr);

        if (current.technique && current.technique != next.technique)
            current.technique->RestoreStates();
        if (current.texture && current.texture != next.texture)
            renderer->SetTexture(0, nullptr);

        previous = current;
        current = next;
    }

    renderer->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(savedProjection);
    renderer->SetViewMatrix(savedView);
}

void RenderQueue::DrawLineItems() { DrawSimpleItems(lineItems, *lineEffect, 1); }

void RenderQueue::DrawPointItems() { DrawSimpleItems(pointItems, *pointEffect, 0); }

// The effect's states are saved, applied and restored even for an empty list.
void RenderQueue::DrawSimpleItems(const ItemList& items, Renderer::Effect& effect, int32_t primitiveType) {
    const EffectPass effectPass = FirstPassOf(&effect);
    if (effectPass.technique)
        effectPass.technique->SaveStates();
    if (effectPass.pass)
        effectPass.pass->Apply();
    for (const RenderItem& item : items) {
        renderer->SetWorldMatrix(item.worldMatrix);
        renderer->SetPrimitiveType(primitiveType);
        renderer->SetVertexArray(item.vertexArray);
        if (primitiveType == 0)
            renderer->SetColorArray(item.colorArray);
        else
            renderer->SetCurrentColor(item.color);
        renderer->Draw(item.vertexCount);
        renderer->SetVertexArray(nullptr);
        renderer->SetColorArray(nullptr);
    }
    if (effectPass.technique)
        effectPass.technique->RestoreStates();
}

void RenderQueue::DrawSortedQuads() {
    std::stable_sort(sortedQuads.begin(), sortedQuads.end(), CompareQuadDepth);
    const Renderer::ViewportParameters viewport = renderer->GetViewport();
    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer->GetProjectionMatrix();
    renderer->SetViewMatrix(Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(PixelProjection(viewport));

    for (TextRenderContext& quad : sortedQuads) {
        const QuadBinding binding = BindingOf(quad);
        if (binding.texture)
            renderer->SetTexture(0, binding.texture);
        if (binding.technique)
            binding.technique->SaveStates();
        if (binding.pass)
            binding.pass->Apply();
        DrawScreenObjectGeometry(quad, 4, nullptr);
        if (binding.technique)
            binding.technique->RestoreStates();
        if (binding.texture)
            renderer->SetTexture(0, nullptr);
    }

    renderer->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(savedProjection);
    renderer->SetViewMatrix(savedView);
}

void RenderQueue::DrawViewportScreenObjects() {
    std::stable_sort(viewportScreenObjects.begin(), viewportScreenObjects.end(), CompareScreenObjectZ);
    const Renderer::ViewportParameters viewport = renderer->GetViewport();
    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer->GetProjectionMatrix();
    renderer->SetViewMatrix(Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(PixelProjection(viewport));

    for (const Core::SmartPointer<ScreenObject>& object : viewportScreenObjects)
        DrawScreenObject(*object);

    renderer->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(savedProjection);
    renderer->SetViewMatrix(savedView);
}

void RenderQueue::DrawOverlay() {
    const Renderer::RendererSettings settings = renderer->GetSettings();
    const int32_t width = settings.width;
    const int32_t height = settings.height;

    Renderer::ScissorState savedScissor;
    renderer->GetScissorState(savedScissor);
    renderer->SetScissorState(FullScreenScissor(width, height));
    const Renderer::ViewportParameters savedViewport = renderer->GetViewport();
    renderer->SetViewport(FullScreenViewport(width, height));

    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    const Math::Matrix4x4 savedProjection = renderer->GetProjectionMatrix();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    renderer->SetProjectionMatrix(Math::Matrix4x4::Perspective(45.0f, aspect, 1.0f, 10000.0f));
    // The distance at which a 45-degree view spans the screen height: at
    // z = 0 one unit is one pixel and the origin is the screen centre.
    const float halfAngleTangent = static_cast<float>(std::tan(0.39269908169872414));
    const float distance = static_cast<float>(height) / (2.0f * halfAngleTangent);
    renderer->SetViewMatrix(Math::Matrix4x4::Translation(0.0f, 0.0f, -distance));

    overlayItems.Sort(drawList);
    DrawItems(drawList);

    renderer->SetViewMatrix(savedView);
    renderer->SetProjectionMatrix(savedProjection);
    renderer->SetViewport(savedViewport);
    renderer->SetScissorState(savedScissor);
}

void RenderQueue::RenderScreenObjects() {
    if (!renderer) {
        screenObjects.clear();
        return;
    }
    std::stable_sort(screenObjects.begin(), screenObjects.end(), CompareScreenObjectZ);

    const Renderer::RendererSettings settings = renderer->GetSettings();
    Renderer::ScissorState savedScissor;
    renderer->GetScissorState(savedScissor);
    renderer->SetScissorState(FullScreenScissor(settings.width, settings.height));
    const Renderer::ViewportParameters savedViewport = renderer->GetViewport();
    renderer->SetViewport(FullScreenViewport(settings.width, settings.height));
    const Math::Matrix4x4 savedView = renderer->GetViewMatrix();
    renderer->SetViewMatrix(Math::Matrix4x4::Identity());
    const Math::Matrix4x4 savedProjection = renderer->GetProjectionMatrix();
    renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, static_cast<float>(settings.width), 0.0f,
                                                                static_cast<float>(settings.height)));

    for (const Core::SmartPointer<ScreenObject>& object : screenObjects)
        DrawScreenObject(*object);

    renderer->SetTextureMatrix(0, Math::Matrix4x4::Identity());
    renderer->SetProjectionMatrix(savedProjection);
    renderer->SetViewMatrix(savedView);
    renderer->SetViewport(savedViewport);
    renderer->SetScissorState(savedScissor);
    renderer->SubmitHeldDraws();
    screenObjects.clear();
}

void RenderQueue::DrawScreenObject(ScreenObject& object) {
    object.Prepare();
    const QuadBinding binding = BindingOf(object);
    if (binding.texture)
        renderer->SetTexture(0, binding.texture);
    if (binding.technique)
        binding.technique->SaveStates();
    if (binding.pass)
        binding.pass->Apply();

    const ScreenObject::LineStipple* stipple =
        object.GetType() == ScreenObject::kTypeLines ? object.GetLineStipple() : nullptr;
    DrawScreenObjectGeometry(object, object.GetPrimitiveType(), stipple);

    if (binding.technique)
        binding.technique->RestoreStates();
    if (binding.texture)
        renderer->SetTexture(0, nullptr);
}

void RenderQueue::DrawScreenObjectGeometry(const ScreenObject& object, int32_t primitiveType,
                                           const ScreenObject::LineStipple* stipple) {
    renderer->SetWorldMatrix(*object.GetWorldMatrix());
    renderer->SetTextureMatrix(0, *object.GetTextureMatrix());
    renderer->SetColorArray(nullptr);
    renderer->SetSecondaryColorArray(nullptr);
    renderer->SetNormalArray(nullptr);
    renderer->SetVertexArray(object.GetVertices());
    renderer->SetIndexArray16(object.GetIndices());
    renderer->SetTexCoordArray(0, object.GetTexCoords());
    Math::Color color;
    object.GetColor(color);
    renderer->SetCurrentColor(color);
    renderer->SetPrimitiveType(primitiveType);

    const int32_t indexCount = object.GetIndexCount();
    if (stipple) {
        renderer->SetLineStipple(true);
        renderer->SetLineStipplePattern(stipple->pattern);
        renderer->SetLineStippleFactor(stipple->factor);
    }
    if (indexCount > 0)
        renderer->DrawRange(0, indexCount - 1);
    if (stipple)
        renderer->SetLineStipple(false);

    renderer->SetColorArray(nullptr);
    renderer->SetSecondaryColorArray(nullptr);
    renderer->SetNormalArray(nullptr);
    renderer->SetVertexArray(nullptr);
    renderer->SetIndexArray16(nullptr);
    renderer->SetTexCoordArray(0, nullptr);
}

}  // namespace Engine
