#pragma once
// Helpers shared by the scene tests: expected call blocks of an effect's
// technique and pass, recorded on the renderer itself, and small builders.

#include <functional>
#include <string>
#include <vector>

#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Engine_RenderItem.h"
#include "Internal_RenderQueue.h"
#include "RecordingRenderer.h"
#include "Renderer_Effect.h"

namespace SceneTest {

using Calls = std::vector<std::string>;

// The calls an action makes, leaving the log empty.
inline Calls RecordedBy(RecordingRenderer& renderer, const std::function<void()>& action) {
    renderer.ClearLog();
    action();
    Calls calls = renderer.calls;
    renderer.ClearLog();
    return calls;
}

// Technique 0's save followed by pass 0's apply, as the queue does them.
inline Calls SaveAndApply(RecordingRenderer& renderer, Renderer::Effect& effect) {
    return RecordedBy(renderer, [&effect] {
        effect.GetTechnique(0)->SaveStates();
        effect.GetTechnique(0)->GetPass(0)->Apply();
    });
}

inline Calls Restore(RecordingRenderer& renderer, Renderer::Effect& effect) {
    return RecordedBy(renderer, [&effect] { effect.GetTechnique(0)->RestoreStates(); });
}

inline void Append(Calls& calls, const Calls& more) { calls.insert(calls.end(), more.begin(), more.end()); }

// The matrix, array and draw calls of one quad or screen object.
inline Calls QuadGeometry(int32_t primitiveType, int32_t indexCount) {
    Calls calls = {"SetWorldMatrix",
                   "SetTextureMatrix(0)",
                   "SetColorArray(null)",
                   "SetSecondaryColorArray(null)",
                   "SetNormalArray(null)",
                   "SetVertexArray(set)",
                   "SetIndexArray16(set)",
                   "SetTexCoordArray(0, set)",
                   "SetCurrentColor",
                   "SetPrimitiveType(" + std::to_string(primitiveType) + ")"};
    if (indexCount > 0)
        calls.push_back("DrawRange(0, " + std::to_string(indexCount - 1) + ")");
    Append(calls, {"SetColorArray(null)", "SetSecondaryColorArray(null)", "SetNormalArray(null)",
                   "SetVertexArray(null)", "SetIndexArray16(null)", "SetTexCoordArray(0, null)"});
    return calls;
}

// A batched sprite item at a position, as sprites submit them.
inline Engine::RenderItem SpriteItem(Renderer::ITexture* texture, float x, float y, float z) {
    Engine::RenderItem item;
    item.batched = true;
    item.meshPart = 0;
    item.texture = texture;
    item.worldMatrix = Math::Matrix4x4::Translation(x, y, z);
    return item;
}

// A leaf that submits a copy of its item whenever it renders.
class ItemNode : public Engine::Node {
public:
    explicit ItemNode(const Engine::RenderItem& item) : item(item) {}
    void RenderSubtree() override {
        Engine::RenderItem submitted = item;
        Engine::RenderQueue::GetInstance()->SubmitItem(submitted);
    }
    Engine::RenderItem item;
};

}  // namespace SceneTest
