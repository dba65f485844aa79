/*
 * Rewrites a precompiled Lua chunk in one front-to-back pass, with a reader over the input and a
 * writer appending to the output. StripLuaChunk checks the header, then CopyFunction takes the
 * main function field by field, copying or skipping each, and calls itself for nested prototypes.
 * The fields carry no tags or offsets, so each step relies on the one before having consumed
 * exactly its own bytes. A failed read is passed up as false through every caller, and
 * StripLuaChunk then discards the partial output.
 */
#include "Lua_ChunkStripper.h"

#include <cstring>

namespace Quarrow {

namespace {

// Compared byte for byte, so a chunk with other type sizes or byte order is refused; the fixed
// widths read below depend on that.
constexpr uint8_t kHeader[] = {0x1B, 'L', 'u', 'a', 0x51, 0x00, 0x01, 0x04, 0x08, 0x04, 0x08, 0x00};
constexpr char kStrippedSource[] = "=loaded_chunk";
// Prototypes nest no deeper than the compiler's own limit of nested calls.
constexpr int kMaxNesting = 200;

enum ConstantType : uint8_t { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };

// Reads the chunk front to back; every length is checked against what
// remains before it is used.
class ChunkReader {
public:
    ChunkReader(const uint8_t* data, size_t size) : data(data), remaining(size) {}

    // Hands out a pointer into the caller's buffer, not a copy. On a short input it fails and
    // consumes nothing.
    bool Bytes(size_t count, const uint8_t*& start) {
        if (count > remaining)
            return false;
        start = data;
        data += count;
        remaining -= count;
        return true;
    }
    bool Int32(int32_t& value) {
        const uint8_t* bytes = nullptr;
        if (!Bytes(4, bytes))
            return false;
        value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    // A count of items of at least the given size each.
    bool Count(size_t itemSize, int32_t& count) {
        // With 10 bytes left, 3 items of 4 bytes fail, since 12 > 10. The sign is tested first
        // because a negative count would become a huge unsigned one in the cast.
        return Int32(count) && count >= 0 && static_cast<uint64_t>(count) * itemSize <= remaining;
    }
    // A string: its size field and bytes, or none (size 0).
    bool String(const uint8_t*& start, size_t& length) {
        const uint8_t* sizeBytes = nullptr;
        if (!Bytes(8, sizeBytes))
            return false;
        uint64_t size = 0;
        for (int i = 7; i >= 0; --i)
            size = size << 8 | sizeBytes[i];
        if (size > remaining)
            return false;
        length = static_cast<size_t>(size);
        if (!Bytes(length, start))
            return false;
        // Size 0 is the null string and has no last byte to look at; any other must end in its
        // NUL.
        return length == 0 || start[length - 1] == 0;
    }
    bool AtEnd() const { return remaining == 0; }

private:
    const uint8_t* data;
    size_t remaining;
};

class ChunkWriter {
public:
    explicit ChunkWriter(std::vector<uint8_t>& out) : out(out) {}

    void Bytes(const uint8_t* start, size_t count) { out.insert(out.end(), start, start + count); }
    void Int32(int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void Size(uint64_t size) {
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
    void String(const char* text) {
        // The size field counts the NUL: "=loaded_chunk" has 13 characters and is written with
        // size 14.
        const size_t length = std::strlen(text) + 1;
        Size(length);
        Bytes(reinterpret_cast<const uint8_t*>(text), length);
    }

private:
    std::vector<uint8_t>& out;
};

bool CopyString(ChunkReader& reader, ChunkWriter& writer) {
    const uint8_t* start = nullptr;
    size_t length = 0;
    if (!reader.String(start, length))
        return false;
    writer.Size(length);
    writer.Bytes(start, length);
    return true;
}

bool SkipString(ChunkReader& reader) {
    const uint8_t* start = nullptr;
    size_t length = 0;
    return reader.String(start, length);
}

bool CopyConstants(ChunkReader& reader, ChunkWriter& writer) {
    int32_t count = 0;
    // A nil constant is its type byte alone, so one byte is the least an item can take.
    if (!reader.Count(1, count))
        return false;
    writer.Int32(count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* type = nullptr;
        if (!reader.Bytes(1, type))
            return false;
        writer.Bytes(type, 1);
        const uint8_t* value = nullptr;
        switch (*type) {
            case kNil:
                break;
            case kBoolean:
                if (!reader.Bytes(1, value))
                    return false;
                writer.Bytes(value, 1);
                break;
            case kNumber:
                if (!reader.Bytes(8, value))
                    return false;
                writer.Bytes(value, 8);
                break;
            case kString:
                if (!CopyString(reader, writer))
                    return false;
                break;
            default:
                // The length of an unknown type's value is unknown too, so nothing after it could
                // be located.
                return false;
        }
    }
    return true;
}

// The debug lists: line info, local variables, upvalue names.
bool SkipDebugInformation(ChunkReader& reader) {
    int32_t count = 0;
    const uint8_t* skipped = nullptr;
    if (!reader.Count(4, count) || !reader.Bytes(static_cast<size_t>(count) * 4, skipped))
        return false;
    // At least 16 bytes each: the 8-byte size of a null name and two int32.
    if (!reader.Count(16, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!SkipString(reader) || !reader.Bytes(8, skipped))
            return false;
    }
    if (!reader.Count(8, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!SkipString(reader))
            return false;
    }
    return true;
}

bool CopyFunction(ChunkReader& reader, ChunkWriter& writer, int depth) {
    // The main function is depth 0. The limit bounds this recursion, which the input's nesting
    // drives.
    if (depth > kMaxNesting || !SkipString(reader))
        return false;
    if (depth == 0)
        writer.String(kStrippedSource);
    else
        writer.Size(0);

    // Two int32 line numbers and four single bytes, 2 * 4 + 4 = 12, copied unread.
    const uint8_t* fixed = nullptr;
    if (!reader.Bytes(12, fixed))
        return false;
    writer.Bytes(fixed, 12);

    int32_t count = 0;
    const uint8_t* code = nullptr;
    if (!reader.Count(4, count) || !reader.Bytes(static_cast<size_t>(count) * 4, code))
        return false;
    writer.Int32(count);
    writer.Bytes(code, static_cast<size_t>(count) * 4);

    if (!CopyConstants(reader, writer))
        return false;

    if (!reader.Count(1, count))
        return false;
    writer.Int32(count);
    for (int32_t i = 0; i < count; ++i) {
        if (!CopyFunction(reader, writer, depth + 1))
            return false;
    }

    if (!SkipDebugInformation(reader))
        return false;
    // Empty counts stand in for the three skipped lists, because a loader still reads a count for
    // each.
    writer.Int32(0);
    writer.Int32(0);
    writer.Int32(0);
    return true;
}

}  // namespace

bool StripLuaChunk(const uint8_t* chunk, size_t size, std::vector<uint8_t>& stripped) {
    // Emptied before the input is read, so the chunk must not lie inside this vector.
    stripped.clear();
    if (!chunk || size < sizeof kHeader || std::memcmp(chunk, kHeader, sizeof kHeader) != 0)
        return false;
    ChunkReader reader(chunk + sizeof kHeader, size - sizeof kHeader);
    ChunkWriter writer(stripped);
    writer.Bytes(kHeader, sizeof kHeader);
    // Bytes left over after the main function also make the chunk invalid.
    if (!CopyFunction(reader, writer, 0) || !reader.AtEnd()) {
        stripped.clear();
        return false;
    }
    return true;
}

}  // namespace Quarrow
