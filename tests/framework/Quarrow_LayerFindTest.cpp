// Finding an object of a layer by name and class: the first of that name, in
// order of insertion, whose class is the one asked for or derives from it.

#include <gtest/gtest.h>

#include "Quarrow_Layer.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_Text.h"

namespace {

using Core::SmartPointer;
using Quarrow::GameObject;
using Quarrow::Layer;
using Quarrow::Sprite;
using Quarrow::Text;

template <class T>
T* Add(Layer& layer, const std::string& name) {
    auto* object = new ("Quarrow_LayerFindTest", __LINE__) T();
    object->SetName(name);
    layer.AddGameObject(object);
    return object;
}

TEST(LayerFindGameObject, TakesTheFirstOfTheNameWhoseClassMatches) {
    SmartPointer<Layer> layer = new ("Quarrow_LayerFindTest", __LINE__) Layer();
    Text* text = Add<Text>(*layer, "shared");
    Sprite* first = Add<Sprite>(*layer, "shared");
    Add<Sprite>(*layer, "shared");

    // Still pending: the objects are found before the layer's next pass.
    EXPECT_EQ(layer->FindGameObject<Sprite>("shared"), first);
    EXPECT_EQ(layer->FindGameObject<Text>("shared"), text);
    // A derived class matches its base.
    EXPECT_EQ(layer->FindGameObject<GameObject>("shared"), text);
    EXPECT_EQ(layer->FindGameObject<Sprite>("other"), nullptr);

    layer->Update(0.1f);
    EXPECT_EQ(layer->FindGameObject<Sprite>("shared"), first);
}

TEST(LayerFindGameObject, FollowsRenamesAndForgetsDestroyedObjects) {
    SmartPointer<Layer> layer = new ("Quarrow_LayerFindTest", __LINE__) Layer();
    Sprite* renamed = Add<Sprite>(*layer, "before");
    Sprite* destroyed = Add<Sprite>(*layer, "gone");
    layer->Update(0.1f);

    renamed->SetName("after");
    EXPECT_EQ(layer->FindGameObject<Sprite>("before"), nullptr);
    EXPECT_EQ(layer->FindGameObject<Sprite>("after"), renamed);

    destroyed->Destroy();
    EXPECT_EQ(layer->FindGameObject<Sprite>("gone"), nullptr);
    layer->Update(0.1f);
    EXPECT_EQ(layer->FindGameObject<Sprite>("gone"), nullptr);
}

}  // namespace
