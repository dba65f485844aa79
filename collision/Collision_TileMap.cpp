#include "Collision_TileMap.h"

#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Core_File.h"

namespace Collision2D {

namespace {

int32_t nextTileMapId = 1;

}  // namespace

int32_t TileMap::GetIdCounter() { return nextTileMapId; }

void TileMap::ResetIdCounter() { nextTileMapId = 1; }

TileMap::TileMap() : MainCollisionObject(kTileMapKind), id(nextTileMapId++) {}

TileMap::TileMap(const TileMap& source)
    : MainCollisionObject(source),
      Core::Base(),
      id(nextTileMapId++),
      localRectangle(source.localRectangle),
      position(source.position),
      offset(source.offset),
      zCollision(source.zCollision) {
    Resize(source.columnCount, source.rowCount, source.cellDimension, source.tileCount);
    width = source.width;
    height = source.height;
}

TileMap::~TileMap() { ReleaseContent(); }

TileMap* TileMap::Clone() const { return new ("Collision_TileMap", __LINE__) TileMap(*this); }

void TileMap::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void TileMap::ReleaseContent() {
    for (Cell* cell : cells)
        delete cell;
    cells.clear();
    for (Tile* tile : tiles)
        delete tile;
    tiles.clear();
}

void TileMap::Resize(int32_t, int32_t, int32_t, int32_t) {}

bool TileMap::UseCell(int32_t, int32_t, int32_t) { return false; }

void TileMap::SetPosition(const Math::Point2D& point) { position = point.Subtract(offset); }

void TileMap::SetOffset(const Math::Point2D& point) {
    position = position.Add(offset).Subtract(point);
    offset = point;
}

Tile* TileMap::GetTile(int32_t) const { return nullptr; }

Cell* TileMap::GetCell(int32_t, int32_t) const { return nullptr; }

bool TileMap::IsInside(int32_t column, int32_t row) const {
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount;
}

bool TileMap::IsCellUsed(int32_t, int32_t) const { return false; }

uint8_t TileMap::GetCellId(int32_t, int32_t) const { return kNoTileId; }

void TileMap::Update(float) {}

bool TileMap::ReadInformation(const char*) { return false; }

void TileMap::ReadInformationText(const char*, size_t) {}

void TileMap::Save(Core::File&) const {}

bool TileMap::Load(Core::File&) { return false; }

void TileMap::TestObject(DynamicObject&, uint8_t) {}

bool TileMap::TestRectangle(DynamicObject&) { return false; }

bool TileMap::TestHotSpots(DynamicObject&) { return false; }

bool TileMap::AddEdgeEntries(DynamicObject&, int32_t, bool hit) { return hit; }

bool TileMap::AddHotSpotEntry(DynamicObject&, int32_t, bool hit) { return hit; }

uint8_t TileMap::GetNeighbourCellId(const Math::Point2D&, int32_t) const { return kNoTileId; }

void TileMap::CollectEdgeCellIds(const DynamicObject&, int32_t, PoolVector<uint8_t>& ids) const { ids.clear(); }

void TileMap::CollectHotSpotNeighbourIds(const DynamicObject&, int32_t, PoolVector<uint8_t>& ids) const {
    ids.clear();
}

}  // namespace Collision2D
