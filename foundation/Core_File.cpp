#include "Core_File.h"

#include <algorithm>

#include "PAL_Platform.h"

namespace Core {

// ---- Scalars -----------------------------------------------------------------

void WriteLittleEndian(File& file, uint64_t bits, size_t width) {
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

void File::WriteString(const char* text, uint32_t length) {
    *this << length;
    if (length != 0)
        Write(text, length);
}

bool File::ReadStringBytes(std::vector<char>& bytes) {
    uint32_t length = 0;
    *this >> length;
    if (HasFailed())
        return false;
    if (length == 0)
        return false;
    // A damaged length must neither wrap nor exhaust memory.
    if (length > GetBytesLeft()) {
        SetFailed();
        return false;
    }
    bytes.assign(static_cast<size_t>(length) + 1, '\0');
    Read(bytes.data(), length);
    return !HasFailed();
}

// The text ends at the first zero byte read, as the stored form is a C string.
bool File::ReadString(std::string& text) {
    std::vector<char> bytes;
    if (!ReadStringBytes(bytes))
        return false;
    text.assign(bytes.data());
    return true;
}

bool File::ReadString(String& text) {
    std::vector<char> bytes;
    if (!ReadStringBytes(bytes))
        return false;
    text.assign(bytes.data());
    return true;
}

File& operator<<(File& file, const std::string& text) {
    file.WriteString(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

File& operator<<(File& file, const String& text) {
    file.WriteString(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

File& operator<<(File& file, const char* text) {
    file.WriteString(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
    return file;
}

File& operator>>(File& file, std::string& text) {
    file.ReadString(text);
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
    const auto entry = std::find_if(objects.begin(), objects.end(),
                                    [object](const auto& pair) { return pair.second == object; });
    if (entry != objects.end()) {
        *this << className << entry->first;
        return;
    }
    // Entered before its data, so a cycle back to it ends in a back reference.
    objects.emplace_back(++objectCounter, object);
    *this << className << objectCounter;
    object->Save(*this);
}

Object* File::ReadObject() {
    uint8_t present = 0;
    *this >> present;
    lastCreated = nullptr;
    if (present == 0 || HasFailed())
        return nullptr;
    std::string className;
    int32_t identifier = 0;
    ReadString(className);
    *this >> identifier;
    if (HasFailed())
        return nullptr;

    const auto entry = std::find_if(objects.begin(), objects.end(),
                                    [identifier](const auto& pair) { return pair.first == identifier; });
    if (entry != objects.end()) {
        // A back reference must name the class it was first read as.
        const Object* object = entry->second;
        if (!object || className != object->GetClassName())
            return nullptr;
        return const_cast<Object*>(object);
    }
    // Each level of nesting costs stack: a damaged or hostile stream must not
    // be able to exhaust it.
    if (nesting >= kMaxObjectNesting) {
        SetFailed();
        return nullptr;
    }
    Object* object = ClassRegistry::CreateObject(className.c_str());
    objects.emplace_back(identifier, object);
    if (object) {
        ++nesting;
        object->Load(*this);
        --nesting;
    }
    lastCreated = object;
    return object;
}

void File::KeepUntilClosed(Object* object) {
    if (object && object == lastCreated && object->GetReferenceCount() == 0)
        keptUntilClosed.emplace_back(object);
    lastCreated = nullptr;
}

void File::ResetObjectTable() {
    objects.clear();
    objectCounter = 0;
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
    if (got < count)
        std::memset(static_cast<char*>(destination) + got, 0, count - got);
}

uint64_t DiskFile::GetBytesLeft() {
    if (HasFailed())
        return 0;
    const std::streampos here = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::streampos end = stream.tellg();
    stream.seekg(here);
    return here < 0 || end < here ? 0 : static_cast<uint64_t>(end - here);
}

bool DiskFile::HasFailed() const { return failed || !stream.is_open() || stream.fail() || stream.bad(); }

void DiskFile::SetFailed() { failed = true; }

// ---- Memory files ------------------------------------------------------------

MemoryFile::MemoryFile(const void* data, size_t count) {
    if (data && count)
        buffer.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
}

void MemoryFile::Write(const void* data, size_t count) {
    if (count == 0)
        return;
    // The source may lie inside the buffer itself, which growing would move.
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes >= buffer.data() && bytes < buffer.data() + buffer.size()) {
        const std::vector<uint8_t> copy(bytes, bytes + count);
        buffer.insert(buffer.end(), copy.begin(), copy.end());
    } else {
        buffer.insert(buffer.end(), bytes, bytes + count);
    }
}

void MemoryFile::Read(void* destination, size_t count) {
    if (count == 0)
        return;
    if (failed || count > GetBytesLeft()) {
        failed = true;
        std::memset(destination, 0, count);
        return;
    }
    std::memcpy(destination, buffer.data() + readPosition, count);
    readPosition += static_cast<int32_t>(count);
}

uint64_t MemoryFile::GetBytesLeft() {
    return readPosition < 0 || static_cast<size_t>(readPosition) > buffer.size() ? 0 : buffer.size() - readPosition;
}

// ---- Paths -------------------------------------------------------------------

std::string ExtractFileName(const std::string& path) { return PAL::GetFileName(path); }

}  // namespace Core
