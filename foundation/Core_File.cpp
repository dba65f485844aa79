/*
 * Stores scalars, strings and graphs of objects as bytes and reads them back, from a disk file or
 * a growable memory buffer. Scalars and strings of a disk file end in its Write and Read, while a
 * memory file appends and takes them itself. Objects go through one identity table per stream, so
 * a repeated or cyclic reference becomes a class name and an identifier. Failure sticks while a
 * stream stays open: later reads give zeros, so a caller may read several values and then ask
 * HasFailed once.
 */
#include "Core_File.h"

#include <algorithm>
#include <new>

#include "PAL_Platform.h"

namespace Core {

// ---- Scalars -----------------------------------------------------------------

void WriteLittleEndian(File& file, uint64_t bits, size_t width) {
    // The width may be at most 8. Shifting puts the lowest byte first on any host: 0x1234 in width
    // 2 becomes 0x34, 0x12.
    uint8_t bytes[8];
    for (size_t i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    file.Write(bytes, width);
}

uint64_t ReadLittleEndian(File& file, size_t width) {
    uint8_t bytes[8] = {};
    file.Read(bytes, width);
    uint64_t bits = 0;
    for (size_t i = 0; i < width; ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return bits;
}

// ---- Strings -----------------------------------------------------------------

void File::WriteStringThroughWrite(const char* text, uint32_t length) {
    *this << length;
    // Text may be null when the length is 0, so it is not touched then.
    if (length != 0)
        Write(text, length);
}

uint32_t File::ReadStringLength() {
    uint32_t length = 0;
    *this >> length;
    // After a failed read the length means nothing, so it must not reach the check below.
    if (HasFailed())
        return 0;
    // A damaged length must neither wrap nor exhaust memory.
    if (length > GetBytesLeft()) {
        SetFailed();
        return 0;
    }
    return length;
}

namespace {

// The text ends at the first zero byte read, as the stored form is a C string.
template <class Text>
bool ReadText(File& file, uint32_t length, Text& text) {
    // The extra zero byte ends the text when the stored bytes hold none. Five stored bytes "ab",
    // 0, "cd" give "ab", yet all five are consumed.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    file.Read(buffer.data(), length);
    if (file.HasFailed())
        return false;
    text.assign(buffer.data());
    return true;
}

}  // namespace

// False stands for both an empty and a refused string; only HasFailed tells them apart.
bool File::ReadStringThroughRead(std::string& text) {
    const uint32_t length = ReadStringLength();
    return length != 0 && ReadText(*this, length, text);
}

bool File::ReadStringThroughRead(String& text) {
    const uint32_t length = ReadStringLength();
    return length != 0 && ReadText(*this, length, text);
}

File& operator<<(File& file, const String& text) {
    file.WriteString(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

File& operator<<(File& file, const char* text) {
    // A null pointer is written as an empty string and so reads back as one.
    file.WriteString(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
    return file;
}

File& operator>>(File& file, String& text) {
    file.ReadString(text);
    return file;
}

// ---- Objects -----------------------------------------------------------------

void File::WriteObject(const Object* object) {
    if (!object) {
        *this << uint8_t(0);
        return;
    }
    *this << uint8_t(1);
    const char* className = object->GetClassName();
    // Entries made since the last lookup wait in objectsById alone; without this step the search
    // would miss them and write an object's data twice.
    EnterTableForWriting();
    const auto entry = identifiers.find(object);
    if (entry != identifiers.end()) {
        *this << className << entry->second;
        return;
    }
    // Entered before its data, so a cycle back to it ends in a back reference.
    RememberObject(++objectCounter, object);
    EnterTableForWriting();
    *this << className << objectCounter;
    // If A holds B and B holds A, the stream gets A under 1 with its data, inside that B under 2,
    // and inside that A's name and 1 with no data.
    object->Save(*this);
}

void File::RememberObject(int32_t identifier, const Object* object) {
    if (objectsById.empty())
        objectsById.push_back(nullptr);  // Identifiers start at 1.
    // With identifiers 1 and 2 entered the vector has size 3, so 3 is appended here, while 7 goes
    // to the map below. A null object is appended too, which keeps its identifier taken.
    if (static_cast<size_t>(identifier) == objectsById.size()) {
        // Reaches the write table when a write next needs it.
        objectsById.push_back(object);
        return;
    }
    // In order of entry, as the first entry stands.
    EnterTableForWriting();
    if (object)
        identifiers.try_emplace(object, identifier);
    // An identifier from 1 up to the vector's end already has its slot there and is left as it is.
    if (identifier < 1 || static_cast<size_t>(identifier) > objectsById.size())
        sparseObjects.try_emplace(identifier, object);
}

void File::EnterTableForWriting() {
    // writeTableCovers is the number of slots already handled, so repeated calls visit only new
    // ones. Slot 0 and objects that could not be created are null and are passed over.
    for (size_t identifier = writeTableCovers; identifier < objectsById.size(); ++identifier) {
        if (objectsById[identifier])
            identifiers.try_emplace(objectsById[identifier], static_cast<int32_t>(identifier));
    }
    writeTableCovers = objectsById.size();
}

bool File::FindObject(int32_t identifier, const Object*& object) const {
    // Slot 0 is only filler, so identifier 0 and negative ones are looked up in the map.
    if (identifier >= 1 && static_cast<size_t>(identifier) < objectsById.size()) {
        object = objectsById[static_cast<size_t>(identifier)];
        return true;
    }
    const auto entry = sparseObjects.find(identifier);
    if (entry == sparseObjects.end())
        return false;
    object = entry->second;
    return true;
}

Object* File::ReadObject() {
    uint8_t present = 0;
    *this >> present;
    // Cleared first, so that a null or a back reference is not taken for a new object by
    // KeepUntilClosed.
    lastCreated = nullptr;
    if (present == 0 || HasFailed())
        return nullptr;
    std::string className;
    int32_t identifier = 0;
    ReadString(className);
    *this >> identifier;
    if (HasFailed())
        return nullptr;

    const Object* known = nullptr;
    // A refused back reference gives null without failing the stream, as nothing more belongs to
    // it.
    if (FindObject(identifier, known)) {
        // A back reference must name the class it was first read as.
        if (!known || className != known->GetClassName())
            return nullptr;
        return const_cast<Object*>(known);
    }
    // Each level of nesting costs stack: a damaged or hostile stream must not
    // be able to exhaust it.
    if (nesting >= kMaxObjectNesting) {
        // nesting counts the Load calls in progress: the 2000th level still loads, and a new
        // object inside it fails the stream.
        SetFailed();
        return nullptr;
    }
    Object* object = ClassRegistry::CreateObject(className.c_str());
    // Must come before Load, since the object's own data may refer back to it.
    RememberObject(identifier, object);
    if (object) {
        ++nesting;
        object->Load(*this);
        --nesting;
    }
    // Set after Load, because objects read inside it overwrite this field.
    lastCreated = object;
    return object;
}

void File::KeepUntilClosed(Object* object) {
    // A count above 0 means that someone already holds the object, perhaps one that it read
    // itself.
    if (object && object == lastCreated && object->GetReferenceCount() == 0)
        keptUntilClosed.emplace_back(object);
    lastCreated = nullptr;
}

void File::KeepCreatedUntilClosed(Object* object) {
    if (!object)
        return;
    // The identifiers map may lag behind, so the search goes through the tables by identifier, in
    // time that grows with their entries.
    bool created = std::find(objectsById.begin(), objectsById.end(), object) != objectsById.end();
    for (auto entry = sparseObjects.begin(); !created && entry != sparseObjects.end(); ++entry)
        created = entry->second == object;
    if (created)
        keptUntilClosed.emplace_back(object);
}

void File::ResetObjectTable() {
    identifiers.clear();
    objectsById.clear();
    writeTableCovers = 0;
    sparseObjects.clear();
    objectCounter = 0;
    // Released last, when the tables no longer lead to objects that may die here.
    keptUntilClosed.clear();
}

File& operator<<(File& file, const Object* object) {
    file.WriteObject(object);
    return file;
}

bool ReadListCount(File& file, uint32_t& count) {
    file >> count;
    if (file.HasFailed())
        return false;
    // Callers resize their list only after this check, so a refused count leaves the list as it
    // was.
    if (count > file.GetBytesLeft()) {
        file.SetFailed();
        return false;
    }
    return true;
}

// ---- Disk files --------------------------------------------------------------

DiskFile::DiskFile(const char* path, int mode) { Open(path, mode); }

DiskFile::~DiskFile() { Close(); }

void DiskFile::Open(const char* path, int mode) {
    Close();
    // Reset before the mode is looked at; with an unknown mode the stream still counts as failed,
    // because it is not open.
    failed = false;
    std::ios::openmode openMode;
    if (mode == kRead)
        openMode = std::ios::in | std::ios::binary;
    else if (mode == kWrite)
        openMode = std::ios::out | std::ios::binary | std::ios::trunc;
    else
        return;
    stream.clear();
    stream.open(PAL::ResolvePath(path ? path : ""), openMode);
}

void DiskFile::Close() {
    // Closing a stream that is not open would set its fail bit.
    if (stream.is_open())
        stream.close();
    ResetObjectTable();
}

void DiskFile::Write(const void* data, size_t count) {
    if (HasFailed())
        return;
    stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
}

void DiskFile::Read(void* destination, size_t count) {
    if (HasFailed()) {
        std::memset(destination, 0, count);
        return;
    }
    stream.read(static_cast<char*>(destination), static_cast<std::streamsize>(count));
    const auto got = static_cast<size_t>(stream.gcount());
    // With two bytes left and four asked for, the caller gets those two and two zeros, and the
    // short read sets the stream's fail bit.
    if (got < count)
        std::memset(static_cast<char*>(destination) + got, 0, count - got);
}

uint64_t DiskFile::GetBytesLeft() {
    if (HasFailed())
        return 0;
    // The size is found by seeking to the end and back, so the read position is kept. At 100 in a
    // file of 160 bytes the result is 60; a position that cannot be told is negative and gives 0.
    const std::streampos here = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    stream.seekg(here);
    return here < 0 || end < here ? 0 : static_cast<uint64_t>(end - here);
}

bool DiskFile::HasFailed() const { return failed || !stream.is_open() || stream.fail() || stream.bad(); }

void DiskFile::SetFailed() { failed = true; }

// ---- Memory files ------------------------------------------------------------

namespace {

uint8_t* AllocateBytes(uint8_t* bytes, size_t count) {
    // On failure realloc leaves the old block alone, and the buffer still owns it when the
    // exception leaves.
    void* allocated = std::realloc(bytes, count);
    if (!allocated)
        throw std::bad_alloc();
    return static_cast<uint8_t*>(allocated);
}

}  // namespace

MemoryFile::MemoryFile(const void* data, size_t count) {
    memory = this;
    // Null or empty data leaves all pointers null, and the first write then allocates.
    if (data && count) {
        buffer.reset(AllocateBytes(nullptr, count));
        std::memcpy(buffer.get(), data, count);
        end = buffer.get() + count;
        limit = end;
        readCursor = buffer.get();
    }
}

// The room past the size is left uninitialised: it is never read.
uint8_t* MemoryFile::Reserve(size_t more) {
    const size_t size = GetSize();
    const auto capacity = static_cast<size_t>(limit - buffer.get());
    // Positions are kept as offsets, since the pointers are useless once the block has moved.
    const size_t readOffset = static_cast<size_t>(readCursor - buffer.get());
    // Capacity 64 with 60 bytes used and 100 more wanted grows to 160, as doubling gives only 128.
    const size_t grown = std::max({capacity * 2, size + more, kFirstCapacity});
    uint8_t* bytes = AllocateBytes(buffer.get(), grown);
    // realloc has already dealt with the old block; letting reset free it would free it twice.
    static_cast<void>(buffer.release());
    buffer.reset(bytes);
    end = bytes + size;
    readCursor = bytes + readOffset;
    limit = bytes + grown;
    return end;
}

void MemoryFile::AppendStringSlowly(const char* text, uint32_t length) {
    // Growing moves the buffer: text from the stream's own bytes is copied
    // out first.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    if (length != 0 && bytes >= buffer.get() && bytes < limit) {
        // The copy lies outside the buffer, so the call below does not come back here.
        const std::string copy(text, length);
        AppendStringSlowly(copy.data(), length);
        return;
    }
    // The length is stored as a word, like any scalar.
    const size_t room = sizeof(uint64_t) + length;
    // Storing the length writes eight bytes though only four count. "abc" therefore asks for 11
    // bytes of room and moves the end by 7.
    uint8_t* out = end;
    if (static_cast<size_t>(limit - out) < room)
        out = Reserve(room);
    // The length goes first: stored after the text, its scratch bytes would overwrite the first
    // four characters.
    StoreLittleEndianWord(out, length, sizeof length);
    if (length != 0)
        std::memcpy(out + sizeof length, text, length);
    end = out + sizeof length + length;
}

void MemoryFile::Write(const void* data, size_t count) {
    if (count == 0)
        return;
    // The source may lie inside the buffer itself, which growing would move.
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes >= buffer.get() && bytes < limit) {
        const std::vector<uint8_t> copy(bytes, bytes + count);
        Write(copy.data(), count);
        return;
    }
    if (static_cast<size_t>(limit - end) < count)
        Reserve(count);
    std::memcpy(end, bytes, count);
    end += count;
}

void MemoryFile::Read(void* destination, size_t count) {
    if (count == 0)
        return;
    // Unlike a disk file, a read that is too long takes nothing: with three bytes left and four
    // asked for, all four come back zero and the cursor stays.
    if (failed || count > BytesLeft()) {
        failed = true;
        std::memset(destination, 0, count);
        return;
    }
    std::memcpy(destination, readCursor, count);
    readCursor += count;
}

// ---- Paths -------------------------------------------------------------------

std::string ExtractFileName(const std::string& path) { return PAL::GetFileName(path); }

}  // namespace Core
