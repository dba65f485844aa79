#include "Engine_LineListNode.h"

#include "Engine_RenderItem.h"
#include "Internal_RenderQueue.h"

namespace Engine {

void LineListNode::Update(float) { TakeParentWorldMatrix(); }

// No culling: the queue sends mesh-less line items to the blended list and
// draws them with its line effect.
void LineListNode::Render() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!visible || points.empty() || !queue)
        return;
    RenderItem item;
    item.worldMatrix = worldMatrix;
    item.color = Math::Color(color.r, color.g, color.b, opacity);
    item.vertexArray = &points.front().x;
    item.vertexCount = static_cast<int32_t>(points.size());
    item.primitiveType = 1;
    item.overlay = hudObject;
    queue->SubmitItem(item);
}

}  // namespace Engine
