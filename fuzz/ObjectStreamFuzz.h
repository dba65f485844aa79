#pragma once
// What the object-stream targets share: the reads a loader makes of a stream
// (untyped objects, typed nodes, lists of counted and of plain references)
// and what is done with the result (scene trees updated, searched and saved
// again), and seeds saved by the engine's own writers.
//
// Input: byte 0 chooses the read, the rest is the stream.

#include <cstdint>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Engine_Group.h"
#include "Engine_Node.h"
#include "Engine_TransformationGroup.h"
#include "FuzzSupport.h"
#include "Math_Matrix4x4.h"

namespace ObjectStreamFuzz {

enum Read : uint8_t { kUntyped, kTypedNode, kCountedList, kPlainList, kReadCount };

// A loaded tree is walked as a game would: updated, searched and saved.
inline void Use(Core::Object* object) {
    auto* node = dynamic_cast<Engine::Node*>(object);
    if (!node)
        return;
    node->Update(0.016f);
    node->FindByName("leaf");
    Core::MemoryFile again;
    again.WriteObject(node);
}

inline void ReadFrom(Core::File& file, uint8_t read) {
    std::vector<Core::SmartPointer<Core::Object>> kept;
    switch (read % kReadCount) {
        case kUntyped:
            while (!file.HasFailed() && file.GetBytesLeft() > 0) {
                Core::Object* object = file.ReadObject();
                if (!object)
                    break;
                kept.emplace_back(object);
            }
            break;
        case kTypedNode: {
            Core::SmartPointer<Engine::Node> node;
            file >> node;
            kept.emplace_back(node.Get());
            break;
        }
        case kCountedList: {
            std::vector<Core::SmartPointer<Engine::Node>> nodes;
            file >> nodes;
            kept.assign(nodes.begin(), nodes.end());
            break;
        }
        case kPlainList: {
            // The caller of a plain read hands each object on to a counted
            // reference, as the scene graph's loaders do.
            std::vector<Engine::Node*> nodes;
            Core::ReadObjectVector(file, nodes);
            kept.assign(nodes.begin(), nodes.end());
            break;
        }
    }
    for (const Core::SmartPointer<Core::Object>& object : kept)
        Use(object.Get());
}

inline std::vector<uint8_t> Saved(const std::vector<Core::Object*>& objects) {
    Core::MemoryFile file;
    for (const Core::Object* object : objects)
        file.WriteObject(object);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

inline std::vector<uint8_t> SavedList(const std::vector<Core::SmartPointer<Engine::Node>>& nodes) {
    Core::MemoryFile file;
    file << nodes;
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// A root group holding a leaf, a transformation group with a child of its
// own, and a plain group; saved whole, from a leaf, and as a list.
inline void WriteSeeds(const std::string& corpus) {
    Core::SmartPointer<Engine::Group> root = new Engine::Group();
    root->SetName("root");
    Core::SmartPointer<Engine::Node> leaf = new Engine::Node();
    leaf->SetName("leaf");
    leaf->SetVisible(false, false);
    Core::SmartPointer<Engine::TransformationGroup> moved = new Engine::TransformationGroup();
    moved->SetName("moved");
    moved->SetTransformation(Math::Matrix4x4::Translation(3.0f, -2.0f, 0.5f));
    Core::SmartPointer<Engine::Node> inner = new Engine::Node();
    inner->SetName("inner");
    moved->AddChild(inner);
    Core::SmartPointer<Engine::Group> empty = new Engine::Group();
    root->AddChild(leaf);
    root->AddChild(moved);
    root->AddChild(empty);
    root->Update(0.0f);

    FuzzSupport::WriteSeed(corpus, "tree", FuzzSupport::Prefixed(kUntyped, Saved({root.Get()})));
    FuzzSupport::WriteSeed(corpus, "tree-twice", FuzzSupport::Prefixed(kUntyped, Saved({root.Get(), leaf.Get()})));
    FuzzSupport::WriteSeed(corpus, "subtree", FuzzSupport::Prefixed(kTypedNode, Saved({moved.Get()})));
    FuzzSupport::WriteSeed(corpus, "leaf", FuzzSupport::Prefixed(kTypedNode, Saved({inner.Get()})));
    FuzzSupport::WriteSeed(corpus, "counted-list", FuzzSupport::Prefixed(kCountedList, SavedList({leaf, moved, root})));
    FuzzSupport::WriteSeed(corpus, "plain-list", FuzzSupport::Prefixed(kPlainList, SavedList({inner, empty})));
    FuzzSupport::WriteSeed(corpus, "null", FuzzSupport::Prefixed(kUntyped, Saved({nullptr})));
}

}  // namespace ObjectStreamFuzz
