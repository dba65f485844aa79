#pragma once
// The interface of node controllers: objects a node runs in every update.
// The engine defines no concrete controller.

#include "Core_Object.h"

namespace Engine {

class Node;

class Controller : public Core::Object {
public:
    // Stores the node (or null) and lets the controller react.
    void SetNode(Node* controlledNode) {
        node = controlledNode;
        OnNodeChanged(controlledNode);
    }
    Node* GetNode() const { return node; }

    Controller* Clone() const override = 0;
    virtual void OnNodeChanged(Node* newNode) = 0;
    // Advances the controller by the frame's time step in seconds.
    virtual void Update(float dt) = 0;

private:
    Node* node = nullptr;
};

}  // namespace Engine
