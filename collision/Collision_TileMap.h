#pragma once
// Tile maps: a rectangular grid of square cells, each of which may carry an
// animated tile whose current frame gives the collision id the cell reports.
// Cell (c, r) covers x from position.x + c d to position.x + (c + 1) d and y
// likewise with r, d the cell dimension; position is the lower-left corner
// of cell (0, 0).
//
// Stream form (little-endian):
//   int32 kind (6)
//   int32 the tile-map id counter, int32 id
//   localRectangle (top, left, right, bottom: float32), position (x, y:
//   float32), uint8 zCollision
//   int32 cellDimension, width, height, rowCount, columnCount, tileCount
//   every tile: int32 frameCount; per frame int32 image, float32 frame time,
//     uint8 id; then int32 currentFrameIndex, float32 frameTimer,
//     uint8 isActivated
//   every cell, column by column and row by row within a column:
//     int32 myTileIndex, uint8 isUsed
// The offset and the current rectangle are not stored.
//
// Text form read by ReadInformation (fixed-width prefixes, not examined):
//   3 characters, the column count, a line end
//   3 characters, the row count, a line end
//   5 characters, the cell dimension, a line end
//   12 characters, the tile count, a line end
//   1 character
//   per tile: a line of any length; 5 characters, the frame count, a line
//     end; 11 characters, the frame times separated by blanks; 13
//     characters, the images; 4 characters, the ids; 1 character
//   12 characters, the number of cell entries, a line end
//   per entry: 1 character, "column,row,tile)", 1 character
// A header number must end with its line end within 12 characters.

#include <cstddef>
#include <cstdint>

#include <lua5.1/lua.hpp>

#include "Collision_Containers.h"
#include "Collision_ObjectId.h"
#include "Collision_QwRect.h"
#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObject;
struct ScriptPropertyEntry;

// The id a cell reports when it has no tile, or its tile no frame.
constexpr uint8_t kNoTileId = 255;

class Tile final : public Core::Base {
public:
    static constexpr const char* kScriptName = "Tile";
    // Methods "CurrentId", "CurrentImage".
    static const ScriptMethodEntry scriptMethods[];
    // Property "isActivated".
    static const ScriptPropertyEntry scriptProperties[];

    Tile() = default;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;
    ~Tile() = default;

    // Copies n frames and restarts the animation; the tile becomes activated.
    void SetFrames(int32_t n, const int32_t* images, const float* frameTimes, const uint8_t* ids);
    // Every member, each frame array its own copy.
    void CopyFrom(const Tile& source);

    // Advances at most one frame; the time beyond the frame's is dropped.
    void Update(float dt);

    int32_t GetFrameCount() const { return static_cast<int32_t>(images.size()); }
    int32_t GetCurrentFrameIndex() const { return currentFrameIndex; }
    float GetFrameTimer() const { return frameTimer; }
    bool IsActivated() const { return isActivated != 0; }
    void SetActivated(bool flag) { isActivated = flag ? 1 : 0; }
    int32_t GetImage(int32_t frame) const;
    float GetFrameTime(int32_t frame) const;
    uint8_t GetId(int32_t frame) const;
    // The current frame's id, 255 without frames.
    uint8_t GetCurrentId() const;
    // The current frame's image, 0 without frames.
    int32_t GetCurrentImage() const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    // Reads into a tile without frames. False when the stream ran out or
    // holds more frames than it carries.
    bool Load(Core::File& file);

    static int GetActivatedProperty(lua_State* state);
    static int SetActivatedProperty(lua_State* state);

private:
    PoolVector<int32_t> images;
    PoolVector<float> frameTimes;
    PoolVector<uint8_t> ids;
    int32_t currentFrameIndex = 0;
    float frameTimer = 0.0f;
    unsigned char isActivated = 0;
};

class Cell final : public Core::Base {
public:
    static constexpr const char* kScriptName = "Cell";
    // Methods "Id", "MyImage".
    static const ScriptMethodEntry scriptMethods[];
    // Properties "MyTile", "isUsed", "myTileIndex".
    static const ScriptPropertyEntry scriptProperties[];

    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    ~Cell() = default;

    // The tile is one of the map's and is not owned.
    Tile* GetTile() const { return myTile; }
    void SetTile(Tile* tile, int32_t index) {
        myTile = tile;
        myTileIndex = index;
    }
    int32_t GetTileIndex() const { return myTileIndex; }
    bool IsUsed() const { return isUsed != 0; }
    void SetUsed(bool flag) { isUsed = flag ? 1 : 0; }

    // The tile's current id, 255 without a tile.
    uint8_t GetTileId() const;
    // The tile's current image, 0 without a tile.
    int32_t GetImage() const;

    void PushToScript(lua_State* state) override;

    static int GetTileProperty(lua_State* state);
    static int SetTileProperty(lua_State* state);
    static int GetUsedProperty(lua_State* state);
    static int SetUsedProperty(lua_State* state);
    static int GetTileIndexProperty(lua_State* state);
    static int SetTileIndexProperty(lua_State* state);

private:
    Tile* myTile = nullptr;
    unsigned char isUsed = 0;
    int myTileIndex = -1;
};

class TileMap final : public MainCollisionObject, public Core::Base {
public:
    static constexpr const char* kScriptName = "CollisionTileMap";
    static const ScriptMethodEntry scriptMethods[];
    // Side codes of tile-map entries.
    enum Side : int32_t {
        kSideNone = 0,
        kSideFromLeft = 1,   // moving toward +x
        kSideFromRight = 2,  // moving toward -x
        kSideFromBelow = 3,  // moving toward +y
        kCornerUpRight = 4,
        kCornerUpLeft = 5,
        kSideFromAbove = 6,  // moving toward -y
        kCornerDownRight = 7,
        kCornerDownLeft = 8,
    };

    TileMap();
    // The source's size, place and group, with a new id, tiles without
    // frames and unused cells.
    TileMap(const TileMap& source);
    TileMap& operator=(const TileMap&) = delete;
    ~TileMap();

    TileMap* Clone() const;

    void PushToScript(lua_State* state) override;

    // ---- Place ----------------------------------------------------------------
    // position = point - offset.
    void SetPosition(const Math::Point2D& point);
    // Keeps position + offset where it was.
    void SetOffset(const Math::Point2D& point);
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetOffset() const { return offset; }

    int32_t GetId() const { return id; }
    uint8_t GetZCollision() const { return zCollision; }
    void SetZCollision(uint8_t z) { zCollision = z; }

    // The rectangle relative to the position.
    QwRect GetBoundingRectangle() const { return localRectangle; }
    void SetBoundingRectangle(const QwRect& rectangle) { localRectangle = rectangle; }
    // The rectangle the layer pass tests: the local one placed by the last
    // Update, or the value written since.
    const QwRect& GetCurrentRectangle() const { return currentRectangle; }
    void SetCurrentRectangle(const QwRect& rectangle) { currentRectangle = rectangle; }

    // ---- Cells and tiles --------------------------------------------------------------
    int32_t GetCellDimension() const { return cellDimension; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetRowCount() const { return rowCount; }
    int32_t GetColumnCount() const { return columnCount; }
    int32_t GetTileCount() const { return tileCount; }
    // Null outside the tiles.
    Tile* GetTile(int32_t index) const;
    // Null outside the map.
    Cell* GetCell(int32_t column, int32_t row) const;
    bool IsInside(int32_t column, int32_t row) const;
    bool IsCellUsed(int32_t column, int32_t row) const;
    // The id a cell reports; 255 outside the map or without a tile.
    uint8_t GetCellId(int32_t column, int32_t row) const;
    // Replaces the tiles and cells with tileCount tiles without frames and
    // columns x rows unused cells; width and height follow the dimension.
    void Resize(int32_t columns, int32_t rows, int32_t dimension, int32_t tiles);
    // Gives the cell the tile and marks it used. False outside the map or
    // the tiles.
    bool UseCell(int32_t column, int32_t row, int32_t tileIndex);

    // Animates the tiles and places the current rectangle.
    void Update(float dt);

    // ---- Files and streams ----------------------------------------------------------------
    // Reads the text form. False, changing nothing, when the file cannot be
    // opened.
    bool ReadInformation(const char* path);
    // The same from text in memory.
    void ReadInformationText(const char* text, size_t length);

    void Save(Core::File& file) const;
    // Reads into a map made by the default constructor; the id counter takes
    // the stored value. False when the stream ran out or holds sizes it
    // cannot carry.
    bool Load(Core::File& file);

    // The next id a construction takes.
    static int32_t GetIdCounter();
    // Restarts the ids at 1 (the collision engine does so with its layers).
    static void ResetIdCounter();
    static void SetIdCounter(int32_t value);
    // For a collision engine that numbers the maps it is given with counters
    // of its own (Collision_Engine.h): the id goes back to the counter when
    // it was the last one taken, and a new one is taken.
    void ReturnId();
    void TakeNewId();

    // ---- Tests against dynamic objects (Collision_TileMapTests.cpp) -----------------------
    // Fills the object's current tile-map record and commits it when any
    // entry was added.
    void TestObject(DynamicObject& object, uint8_t layerIndex);
    // The rectangle and hot-spot tests; true when they added an entry.
    bool TestRectangle(DynamicObject& object);
    bool TestHotSpots(DynamicObject& object);
    // Static entries of one edge of the object's rectangle (side 1 right,
    // 2 left, 3 top, 6 bottom); returns the hit flag, set when an entry was added.
    bool AddEdgeEntries(DynamicObject& object, int32_t side, bool hit);
    // The static entry of one hot spot at its clamped cell.
    bool AddHotSpotEntry(DynamicObject& object, int32_t hotSpotIndex, bool hit);

    // Queries. Directions: 1 up, 2 down, 3 left, 4 right, 5 up-right,
    // 6 down-right, 7 up-left, 8 down-left.
    uint8_t GetNeighbourCellId(const Math::Point2D& point, int32_t direction) const;
    void CollectEdgeCellIds(const DynamicObject& object, int32_t direction, PoolVector<uint8_t>& ids) const;
    void CollectHotSpotNeighbourIds(const DynamicObject& object, int32_t direction, PoolVector<uint8_t>& ids) const;

private:
    void ReleaseContent();
    // Entries of the rectangle test along one column or row of cells.
    bool AddColumnEntries(DynamicObject& object, int32_t column, int32_t firstRow, int32_t lastRow, int32_t side,
                          float x);
    bool AddRowEntries(DynamicObject& object, int32_t row, int32_t firstColumn, int32_t lastColumn, int32_t side,
                       float y);
    // Records an edge entry for the cell when it is used; false when it is not.
    bool AddEdgeEntry(DynamicObject& object, int32_t column, int32_t row, int32_t side, const Math::Point2D& position);
    // One new entry of the hot-spot test when the cell is used.
    bool AddHotSpotCrossing(DynamicObject& object, int32_t column, int32_t row, int32_t side, int32_t hotSpotIndex,
                            const Math::Point2D& position);

    PoolVector<Tile*> tiles;
    QwRect currentRectangle;
    int32_t id;
    QwRect localRectangle;
    Math::Point2D position;
    Math::Point2D offset;
    uint8_t zCollision = 0;
    int32_t cellDimension = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t tileCount = 0;
    // cells[c * rowCount + r] is the cell of column c and row r.
    PoolVector<Cell> cells;
};

}  // namespace Collision2D
