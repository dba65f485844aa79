#include "Velmora_MyLevelFactory.h"

#include "Renderer_TextureCache.h"
#include "Velmora_Level1.h"
#include "Velmora_Level2.h"
#include "Velmora_Level3.h"
#include "Velmora_LevelMainMenu.h"
#include "Velmora_Level_Intro.h"
#include "Velmora_TemplateRecipe.h"
#include "Velmora_Velmora.h"

namespace {

constexpr int32_t kGridCellSize = 100;
constexpr uint32_t kMaxLayers = 4;

// Layers by position: the HUD, the object layer with every template, the
// camera's layer and, in the first stage only, a fourth. The camera sits
// 384 / tan(22.5 degrees) in front of layer 1, where its 45-degree view
// shows 768 world units in 768 pixels.
const char* const kLayerNames[kMaxLayers] = {nullptr, "layer1", "layer2", "layer3"};
const float kLayerDepths[kMaxLayers] = {0.0f, 0.0f, 927.058f, 0.001f};

// The collision grid of one layer: the corner with the smallest x and y,
// then the size in world units.
struct GridRow {
    float left;
    float bottom;
    int32_t width;
    int32_t height;
};

struct LevelRow {
    const char* name;
    Quarrow::Level* (*create)();
    Math::Color clearColor;
    uint32_t layerCount;
    GridRow grids[kMaxLayers];
};

template <class LevelClass>
Quarrow::Level* MakeLevel() {
    return new ("Velmora_MyLevelFactory", __LINE__) LevelClass();
}

const Math::Color kGrey{0.2509804f, 0.2509804f, 0.2509804f, 1.0f};
const Math::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const GridRow kScreenGrid{-512.0f, -384.0f, 1024, 768};

// One row per level index.
const LevelRow kLevels[MyLevelFactory::kLevelCount] = {
    {"Level1", &MakeLevel<Level1>, kGrey, 4,
     {{-500.0f, -300.0f, 900, 666}, {-1583.0f, -1157.0f, 3557, 1880}, {-400.0f, -300.0f, 800, 600},
      {-400.0f, -300.0f, 800, 600}}},
    {"LevelMainMenu", &MakeLevel<LevelMainMenu>, kGrey, 3,
     {kScreenGrid, {-1557.0f, -384.0f, 2836, 1071}, kScreenGrid, {}}},
    {"Level2", &MakeLevel<Level2>, kGrey, 3, {kScreenGrid, {-1639.0f, -516.0f, 3047, 1260}, kScreenGrid, {}}},
    {"Level3", &MakeLevel<Level3>, kGrey, 3, {kScreenGrid, {-1665.0f, -548.0f, 3246, 1355}, kScreenGrid, {}}},
    {"LevelIntro", &MakeLevel<Level_Intro>, kBlack, 3,
     {kScreenGrid, {-1136.0f, -768.0f, 2160, 1520}, kScreenGrid, {}}},
};

}  // namespace

MyLevelFactory::MyLevelFactory()
    : collisionActors(), levelCameras(), viewport(nullptr), hudLayer(nullptr), layer1(nullptr),
      layer2(nullptr), layer3(nullptr), levels() {}

Quarrow::Level* MyLevelFactory::CreateLevel(uint32_t index) {
    CreateCollisionActors();
    if (index >= kLevelCount)
        return nullptr;
    return BuildLevel(index);
}

void MyLevelFactory::ResetLevelObjects() {
    for (Quarrow::Camera*& camera : levelCameras)
        camera = nullptr;
    viewport = nullptr;
    hudLayer = nullptr;
    layer1 = nullptr;
    layer2 = nullptr;
    layer3 = nullptr;
    for (Quarrow::Level*& level : levels)
        level = nullptr;
    for (std::vector<Quarrow::GameObject*>& levelTemplates : templates) {
        for (Quarrow::GameObject*& object : levelTemplates)
            object = nullptr;
    }
}

bool MyLevelFactory::GetLevelIndex(const std::string& name, uint32_t& index) {
    for (uint32_t candidate = 0; candidate < kLevelCount; ++candidate) {
        if (name == kLevels[candidate].name) {
            index = candidate;
            return true;
        }
    }
    return false;
}

std::string MyLevelFactory::GetLevelName(uint32_t index) { return index < kLevelCount ? kLevels[index].name : ""; }

Quarrow::Level* MyLevelFactory::BuildLevel(uint32_t index) {
    const LevelRow& row = kLevels[index];

    // The level object.
    Quarrow::Level* level = row.create();
    levels[index] = level;
    level->SetName(row.name);
    level->SetClearBackBuffer(false);

    // Its layers; every one but the HUD gets an explicit unit scale and no rotation.
    Quarrow::Layer* layers[kMaxLayers] = {};
    for (uint32_t position = 0; position < row.layerCount; ++position) {
        Quarrow::Layer* layer = new ("Velmora_MyLevelFactory", __LINE__) Quarrow::Layer(kLayerDepths[position]);
        layers[position] = layer;
        layer->SetName(position == 0 ? std::string(row.name) + "_HUD" : kLayerNames[position]);
        if (position != 0) {
            layer->SetScale(1.0f, 1.0f);
            layer->SetRotation(0.0f);
        }
        const GridRow& grid = row.grids[position];
        layer->SetCollisionProperties(Math::Point2D(grid.left, grid.bottom), grid.width, grid.height,
                                      kGridCellSize);
    }
    hudLayer = layers[0];
    layer1 = layers[1];
    layer2 = layers[2];
    if (row.layerCount > 3)
        layer3 = layers[3];

    // The camera in layer 2 and the one viewport through it.
    Quarrow::Camera* camera = new ("Velmora_MyLevelFactory", __LINE__) Quarrow::Camera(45.0f);
    levelCameras[index] = camera;
    camera->SetName("camera0");
    camera->SetPosition(Math::Point2D(0.0f, 0.0f));
    layer2->AddGameObject(camera, false, nullptr);
    viewport = new ("Velmora_MyLevelFactory", __LINE__) Quarrow::Viewport(0, 0, 1024, 768);
    viewport->SetClearColor(row.clearColor);
    viewport->SetCamera(camera);

    for (uint32_t position = 0; position < row.layerCount; ++position)
        level->AddLayer(layers[position]);
    level->AddViewport(viewport);

    // The layers' content in order: the HUD's collision is read before any
    // template exists, layer 2's after all of them.
    for (uint32_t position = 0; position < row.layerCount; ++position)
        CreateLayerContent(index, position);

    OnLevelCreated(index);
    return levels[index];
}

Quarrow::Layer* MyLevelFactory::LayerField(uint32_t position) const {
    switch (position) {
        case 0:
            return hudLayer;
        case 1:
            return layer1;
        case 2:
            return layer2;
        default:
            return layer3;
    }
}

void MyLevelFactory::CreateLayerContent(uint32_t index, uint32_t position) {
    if (position == 1)
        CreateTemplates(index);
    LoadLayerCollisions(index, position);
}

std::vector<Placement> MyLevelFactory::LevelComposition(uint32_t index) const { return Composition(index); }

void MyLevelFactory::CreateTemplates(uint32_t index) {
    const std::vector<Placement> composition = LevelComposition(index);
    const bool authority = HasCollisionAuthority();
    // The templates' sheets are decoded and scaled on worker threads while
    // the templates are made; each texture here only uploads its levels.
    Renderer::TextureCache* textures = Renderer::TextureCache::GetInstance();
    if (textures)
        textures->PrepareTextures(TemplatePictureFiles(composition), true);
    templates[index].assign(composition.size(), nullptr);
    for (size_t i = 0; i < composition.size(); ++i)
        templates[index][i] = CreateTemplate(*this, index, composition[i], authority);
    if (textures)
        textures->FinishPreparation();
}

std::string MyLevelFactory::CollisionFileName(uint32_t index, uint32_t position) {
    return "level" + std::to_string(index) + "_layer" + std::to_string(position) + ".txt";
}

void MyLevelFactory::LoadLayerCollisions(uint32_t index, uint32_t position) {
    ReadStaticCollision(LayerField(position), Quarrow::Game::GetDirectory() + "\\Resources\\Layers Collisions\\" +
                                                  CollisionFileName(index, position));
}

// A missing or malformed file leaves the layer without static geometry and
// the build goes on.
void MyLevelFactory::ReadStaticCollision(Quarrow::Layer* layer, const std::string& path) {
    layer->ReadInformation_StaticCollision(path);
}
