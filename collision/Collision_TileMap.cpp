/*
 * Holds a grid of cells over a shared set of animated tiles, built from text, from a binary stream
 * or by direct calls. The map owns the tiles, while a cell carries a bare pointer and an index
 * into them, so Resize replaces both together. The two readers check the sizes first, then call
 * Resize, fill the tiles and last the cells. Update advances the tiles, which changes the id and
 * image reported by the cells that share them, and moves the current rectangle to the present
 * position. Map ids come from one counter common to the maps.
 */
#include "Collision_TileMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Collision_StreamSupport.h"
#include "Core_File.h"
#include "PAL_Platform.h"

namespace Collision2D {

namespace {

// Construction and TakeNewId take this value and step it. A reset or a loaded value leaves the ids
// of living maps as they are.
int32_t nextTileMapId = 1;

// A map is a level's worth of cells, not a world: bounds that keep a damaged
// file or stream from asking for gigabytes.
constexpr int64_t kMaxCells = int64_t{1} << 20;
constexpr int32_t kMaxTiles = 1 << 16;
// The text reader cuts a larger frame count down to this, while the stream reader refuses the
// tile.
constexpr int32_t kMaxFrames = 1 << 16;
// Reading stops once this much text is held, and what was read by then is parsed.
constexpr long kMaxTextBytes = 64L << 20;

// Bytes of a tile's stream form without its frames, and of one frame.
constexpr uint64_t kTileRecordSize = 13;
// Image 4, time 4 and id 1 make 9 bytes; a tile's count 4, index 4, timer 4 and flag 1 make the 13
// above. These must change together with Tile::Save, since the loads measure the remaining bytes
// with them.
constexpr uint64_t kFrameRecordSize = 9;
constexpr uint64_t kCellRecordSize = 5;

// The leading decimal number of the text, as atoi reads it, held within
// 32 bits.
int32_t ParseInteger(const std::string& digits) {
    // Text without a leading number gives 0, and "12abc" gives 12. strtoll saturates at its own
    // limits, so the clamp also holds for digits beyond 64 bits.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Sequential reads of the text form. Reading past the end yields nothing and
// marks the reader exhausted, which ends the read.
class TextReader {
public:
    // The text is not copied and must outlive the reader.
    TextReader(const char* text, size_t length) : text(text), length(length) {}

    bool AtEnd() const { return position >= length; }

    void Skip(size_t count) { position = std::min(length, position + count); }

    // Up to 12 characters; converted when a line end comes among them.
    bool HeaderNumber(int32_t& value) { return Number(value, false); }
    // The same, a blank also ending the number.
    bool ListNumber(int32_t& value) { return Number(value, true); }
    // The value is left untouched when the field has no end mark, which ReadList relies on to
    // repeat the previous entry.
    bool ListFloat(float& value) {
        std::string digits;
        if (!Field(digits, true))
            return false;
        value = static_cast<float>(std::atof(digits.c_str()));
        return true;
    }

    // Characters up to the terminator, which is consumed. False when the
    // text ends first.
    bool CellField(char terminator, int32_t& value) {
        std::string digits;
        while (position < length) {
            const char c = text[position++];
            if (c == terminator) {
                value = ParseInteger(digits);
                return true;
            }
            // Characters past the 32nd are consumed but not kept, so a long field cannot grow the
            // string while the search for the terminator goes on.
            if (digits.size() < 32)
                digits.push_back(c);
        }
        return false;
    }

    // Reads and drops a whole line with its line end.
    void SkipLine() {
        while (position < length && text[position++] != '\n') {
        }
    }

private:
    bool Number(int32_t& value, bool blankEnds) {
        std::string digits;
        if (!Field(digits, blankEnds))
            return false;
        value = ParseInteger(digits);
        return true;
    }

    // The end mark counts among the 12 characters, so a number may have at most 11. "640\n"
    // consumes four characters and succeeds; 12 characters without an end mark are consumed and
    // fail, as does a field cut off by the end of the text.
    bool Field(std::string& digits, bool blankEnds) {
        for (int i = 0; i < 12 && position < length; ++i) {
            const char c = text[position++];
            if (c == '\n' || (blankEnds && c == ' '))
                return true;
            digits.push_back(c);
        }
        return false;
    }

    const char* text;
    size_t length;
    size_t position = 0;
};

// Gives exactly count values, which must not be negative. An entry that fails to convert repeats
// the one before it, or zero at the start. With count 3 and the text ending after "5 7", the 7 has
// no end mark, so the result is 5, 5, 5.
template <class T>
void ReadList(TextReader& reader, int32_t count, PoolVector<T>& values,
              bool (TextReader::*read)(T&)) {
    T previous{};
    for (int32_t i = 0; i < count && !reader.AtEnd(); ++i) {
        T value = previous;
        (reader.*read)(value);
        values.push_back(value);
        previous = value;
    }
    values.resize(static_cast<size_t>(count), previous);
}

// Cells times their dimension, held within 32 bits.
int32_t SizeOf(int32_t dimension, int32_t count) {
    // The product is formed in 64 bits, so it cannot overflow before the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{dimension} * count, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- Tile ---------------------------------------------------------------------------------

void Tile::SetFrames(int32_t n, const int32_t* newImages, const float* newFrameTimes, const uint8_t* newIds) {
    // A negative n counts as no frames. The three arrays must keep one length, because
    // GetFrameCount looks at the images alone and the other two are indexed by it.
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    images.assign(newImages, newImages + count);
    frameTimes.assign(newFrameTimes, newFrameTimes + count);
    ids.assign(newIds, newIds + count);
    currentFrameIndex = 0;
    frameTimer = 0.0f;
    isActivated = 1;
}

void Tile::CopyFrom(const Tile& source) {
    if (&source == this)
        return;
    images = source.images;
    frameTimes = source.frameTimes;
    ids = source.ids;
    currentFrameIndex = source.currentFrameIndex;
    frameTimer = source.frameTimer;
    isActivated = source.isActivated;
}

void Tile::Update(float dt) {
    const int32_t count = GetFrameCount();
    // With fewer than two frames there is nothing to advance to, and leaving here also keeps an
    // empty tile from being indexed or dividing by a zero count.
    if (!isActivated || count < 2)
        return;
    frameTimer += dt;
    // With three frames of 0.1 and dt 0.25, index 2 wraps to 0 and the timer restarts at 0, not at
    // 0.15.
    if (frameTimes[static_cast<size_t>(currentFrameIndex)] <= frameTimer) {
        currentFrameIndex = (currentFrameIndex + 1) % count;
        frameTimer = 0.0f;
    }
}

int32_t Tile::GetImage(int32_t frame) const {
    return frame >= 0 && frame < GetFrameCount() ? images[static_cast<size_t>(frame)] : 0;
}

float Tile::GetFrameTime(int32_t frame) const {
    return frame >= 0 && frame < GetFrameCount() ? frameTimes[static_cast<size_t>(frame)] : 0.0f;
}

uint8_t Tile::GetId(int32_t frame) const {
    return frame >= 0 && frame < GetFrameCount() ? ids[static_cast<size_t>(frame)] : kNoTileId;
}

uint8_t Tile::GetCurrentId() const { return GetId(currentFrameIndex); }

int32_t Tile::GetCurrentImage() const { return GetImage(currentFrameIndex); }

void Tile::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void Tile::Save(Core::File& file) const {
    file << GetFrameCount();
    for (size_t i = 0; i < images.size(); ++i)
        file << images[i] << frameTimes[i] << ids[i];
    file << currentFrameIndex << frameTimer << isActivated;
}

bool Tile::Load(Core::File& file) {
    int32_t count = 0;
    // The count is judged before the arrays are sized by it, and a refusal marks the stream failed
    // so that the caller's later checks see it.
    if (!ReadRecordCount(file, count, kFrameRecordSize) || count > kMaxFrames) {
        file.SetFailed();
        return false;
    }
    images.resize(static_cast<size_t>(count));
    frameTimes.resize(static_cast<size_t>(count));
    ids.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        file >> images[i] >> frameTimes[i] >> ids[i];
    file >> currentFrameIndex >> frameTimer >> isActivated;
    // A stored index outside the frames would read past them.
    currentFrameIndex = count == 0 ? 0 : std::clamp(currentFrameIndex, 0, count - 1);
    isActivated = isActivated ? 1 : 0;
    return !file.HasFailed();
}

// ---- Cell ---------------------------------------------------------------------------------

uint8_t Cell::GetTileId() const { return myTile ? myTile->GetCurrentId() : kNoTileId; }

int32_t Cell::GetImage() const { return myTile ? myTile->GetCurrentImage() : 0; }

void Cell::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// ---- TileMap ---------------------------------------------------------------------------------

int32_t TileMap::GetIdCounter() { return nextTileMapId; }

void TileMap::ResetIdCounter() { nextTileMapId = 1; }

void TileMap::SetIdCounter(int32_t value) { nextTileMapId = value; }

// Undoes the last construction: with id 7 and the counter at 8, the counter goes back to 7. If
// another map has taken an id since, nothing changes. The map keeps its own id until TakeNewId,
// and the INT32_MAX test keeps id + 1 from overflowing.
void TileMap::ReturnId() {
    if (id < INT32_MAX && nextTileMapId == id + 1)
        nextTileMapId = id;
}

void TileMap::TakeNewId() { id = nextTileMapId++; }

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
    // Resize derives these from the dimension, but a loaded map may carry stored sizes that
    // differ, so the source's values are put back afterwards.
    width = source.width;
    height = source.height;
}

TileMap::~TileMap() { ReleaseContent(); }

TileMap* TileMap::Clone() const { return new ("Collision_TileMap", __LINE__) TileMap(*this); }

void TileMap::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// The cells go first because they point at the tiles. The row and column counts stay as they were,
// so a caller that goes on using the map must set them anew, as Resize does, before a cell is
// looked up.
void TileMap::ReleaseContent() {
    cells.clear();
    cells.shrink_to_fit();
    for (Tile* tile : tiles)
        delete tile;
    tiles.clear();
}

// Pointers obtained earlier from GetTile or GetCell are invalid after this. Negative counts become
// 0. Ten columns, four rows and dimension 16 give width 160, height 64 and 40 cells.
void TileMap::Resize(int32_t columns, int32_t rows, int32_t dimension, int32_t tiles_) {
    ReleaseContent();
    columnCount = std::max(columns, 0);
    rowCount = std::max(rows, 0);
    cellDimension = dimension;
    tileCount = std::max(tiles_, 0);
    width = SizeOf(cellDimension, columnCount);
    height = SizeOf(cellDimension, rowCount);
    tiles.reserve(static_cast<size_t>(tileCount));
    for (int32_t i = 0; i < tileCount; ++i)
        tiles.push_back(new ("Collision_TileMap", __LINE__) Tile());
    cells.assign(static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount), Cell());
}

bool TileMap::UseCell(int32_t column, int32_t row, int32_t tileIndex) {
    // Both lookups come before the first write, so a refused call leaves the cell as it was.
    Cell* cell = GetCell(column, row);
    Tile* tile = GetTile(tileIndex);
    if (!cell || !tile)
        return false;
    cell->SetTile(tile, tileIndex);
    cell->SetUsed(true);
    return true;
}

void TileMap::SetPosition(const Math::Point2D& point) { position = point.Subtract(offset); }

// With position (8, 5) and offset (2, 0), a new offset of (3, 0) moves the position to (7, 5), and
// the sum stays (10, 5). The old offset must be added before it is overwritten.
void TileMap::SetOffset(const Math::Point2D& point) {
    position = position.Add(offset).Subtract(point);
    offset = point;
}

Tile* TileMap::GetTile(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < tiles.size() ? tiles[static_cast<size_t>(index)] : nullptr;
}

Cell* TileMap::GetCell(int32_t column, int32_t row) const {
    if (!IsInside(column, row))
        return nullptr;
    // Cells lie column after column: with four rows, column 2 and row 3 give 2 * 4 + 3 = 11. Save
    // and Load walk the array in this same order.
    const size_t index = static_cast<size_t>(column) * static_cast<size_t>(rowCount) + static_cast<size_t>(row);
    return const_cast<Cell*>(&cells[index]);
}

bool TileMap::IsInside(int32_t column, int32_t row) const {
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount;
}

bool TileMap::IsCellUsed(int32_t column, int32_t row) const {
    const Cell* cell = GetCell(column, row);
    return cell && cell->IsUsed();
}

// The used flag is not consulted here: an unused cell that has a tile still reports that tile's
// id.
uint8_t TileMap::GetCellId(int32_t column, int32_t row) const {
    const Cell* cell = GetCell(column, row);
    return cell ? cell->GetTileId() : kNoTileId;
}

void TileMap::Update(float dt) {
    // Each tile is advanced once however many cells share it, so those cells stay in step.
    for (Tile* tile : tiles)
        tile->Update(dt);
    // A change of position or local rectangle reaches the current rectangle here, not in the
    // setters.
    currentRectangle.top = localRectangle.top + position.y;
    currentRectangle.bottom = localRectangle.bottom + position.y;
    currentRectangle.left = localRectangle.left + position.x;
    currentRectangle.right = localRectangle.right + position.x;
}

// ---- Text form ---------------------------------------------------------------------------------

bool TileMap::ReadInformation(const char* path) {
    std::FILE* stream = path ? std::fopen(PAL::ResolvePath(path).c_str(), "rb") : nullptr;
    if (!stream)
        return false;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0 &&
           text.size() < static_cast<size_t>(kMaxTextBytes))
        text.append(buffer, got);
    std::fclose(stream);
    // Text mode: a Windows line end reads as one line end.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // The result of ReadInformation tells whether the file was opened; a text whose header is
    // refused also gives true.
    ReadInformationText(text.data(), text.size());
    return true;
}

void TileMap::ReadInformationText(const char* text, size_t length) {
    TextReader reader(text, length);
    // A header number that is not converted keeps the last value read.
    int32_t value = 0;
    reader.Skip(3);
    reader.HeaderNumber(value);
    const int32_t columns = value;
    reader.Skip(3);
    reader.HeaderNumber(value);
    const int32_t rows = value;
    reader.Skip(5);
    reader.HeaderNumber(value);
    const int32_t dimension = value;
    // Starts from the present count, so a tile count that does not convert keeps the number the
    // map already has.
    int32_t tilesRead = tileCount;
    reader.Skip(12);
    reader.HeaderNumber(tilesRead);
    // The checks precede Resize, so a refused header leaves the map unchanged. The product is
    // taken in 64 bits because two 32-bit counts could overflow it.
    if (reader.AtEnd() || columns < 0 || rows < 0 || dimension < 0 || tilesRead < 0 || tilesRead > kMaxTiles ||
        int64_t{columns} * rows > kMaxCells)
        return;

    Resize(columns, rows, dimension, tilesRead);
    reader.Skip(1);
    // Declared outside the loop so that a count that does not convert repeats the previous tile's.
    int32_t frameCount = 0;
    for (Tile* tile : tiles) {
        // Tiles not reached before the text ends stay without frames, and the cells stay unused.
        if (reader.AtEnd())
            return;
        reader.SkipLine();
        reader.Skip(5);
        reader.HeaderNumber(frameCount);
        // Every frame takes at least three characters of the text.
        const int32_t frames = std::clamp(frameCount, 0, std::min<int32_t>(kMaxFrames, static_cast<int32_t>(length)));
        PoolVector<float> times;
        PoolVector<int32_t> images;
        PoolVector<int32_t> ids;
        reader.Skip(11);
        ReadList(reader, frames, times, &TextReader::ListFloat);
        reader.Skip(13);
        ReadList(reader, frames, images, &TextReader::ListNumber);
        reader.Skip(4);
        ReadList(reader, frames, ids, &TextReader::ListNumber);
        // Ids are narrowed to their low eight bits, so 257 becomes 1.
        PoolVector<uint8_t> idBytes(ids.begin(), ids.end());
        tile->SetFrames(frames, images.data(), times.data(), idBytes.data());
        reader.Skip(1);
    }

    int32_t entries = 0;
    reader.Skip(12);
    if (!reader.HeaderNumber(entries))
        return;
    for (int32_t i = 0; i < entries && !reader.AtEnd(); ++i) {
        int32_t column = 0;
        int32_t row = 0;
        int32_t tileIndex = 0;
        reader.Skip(1);
        // A missing terminator ends the read, and the entries placed before it remain.
        if (!reader.CellField(',', column) || !reader.CellField(',', row) || !reader.CellField(')', tileIndex))
            return;
        reader.Skip(1);
        // Entries off the map or naming no tile are skipped.
        UseCell(column, row, tileIndex);
    }
}

// ---- Stream form ---------------------------------------------------------------------------------

void TileMap::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    file << nextTileMapId << id;
    localRectangle.Save(file);
    file << position.x << position.y << zCollision;
    file << cellDimension << width << height << rowCount << columnCount << tileCount;
    for (const Tile* tile : tiles)
        tile->Save(file);
    // The index stands in for the tile pointer, which has no meaning in a stream; Load turns it
    // back into a pointer.
    for (const Cell& cell : cells)
        file << static_cast<int32_t>(cell.GetTileIndex()) << static_cast<uint8_t>(cell.IsUsed() ? 1 : 0);
}

bool TileMap::Load(Core::File& file) {
    MainCollisionObject::Load(file);
    // The counter and id wait in locals until the sizes have passed, so a refused stream does not
    // disturb the numbering shared with other maps.
    int32_t counter = 0;
    int32_t readId = 0;
    file >> counter >> readId;
    localRectangle.Load(file);
    file >> position.x >> position.y >> zCollision;
    int32_t dimension = 0;
    int32_t readWidth = 0;
    int32_t readHeight = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t readTiles = 0;
    file >> dimension >> readWidth >> readHeight >> rows >> columns >> readTiles;
    // The sizes must fit the bytes still in the stream before memory is taken for them: two tiles
    // and 3 x 4 cells need at least 2 * 13 + 12 * 5 = 86. The limits are tested first, which keeps
    // these products small.
    if (file.HasFailed() || kind != kTileMapKind || rows < 0 || columns < 0 || readTiles < 0 ||
        readTiles > kMaxTiles || int64_t{rows} * columns > kMaxCells ||
        static_cast<uint64_t>(readTiles) * kTileRecordSize +
                static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns) * kCellRecordSize >
            file.GetBytesLeft()) {
        file.SetFailed();
        return false;
    }
    nextTileMapId = counter;
    id = readId;
    Resize(columns, rows, dimension, readTiles);
    // The stored sizes replace the ones Resize has just derived.
    width = readWidth;
    height = readHeight;
    for (Tile* tile : tiles) {
        if (!tile->Load(file))
            return false;
    }
    for (Cell& cell : cells) {
        int32_t tileIndex = -1;
        uint8_t used = 0;
        file >> tileIndex >> used;
        // The tiles exist by now, so the index can be resolved. One that names no tile, such as
        // the -1 of a cell never given one, yields a null tile, and the cell then reports
        // kNoTileId.
        cell.SetTile(GetTile(tileIndex), tileIndex);
        cell.SetUsed(used != 0);
    }
    return !file.HasFailed();
}

}  // namespace Collision2D
