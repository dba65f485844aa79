#pragma once
// Object streams.
//
// Byte layout (all multi-byte values little-endian):
//   scalar   its own width: 1 byte for flags and bytes, 4 for 32-bit integers
//            and floats, 8 for doubles
//   string   uint32 length n, then n bytes, no terminator
//   object   uint8 0 for null; otherwise uint8 1, the registered class name as
//            a string, int32 identifier, and on the object's first occurrence
//            in the stream its own Save data (later occurrences stop there)
//   list     uint32 count, then that many objects
// Identifiers count from 1 in order of first occurrence within one stream.
// Objects nest at most kMaxObjectNesting deep; a deeper stream fails.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Core_Memory.h"
#include "Core_Object.h"

namespace Core {

class MemoryFile;

class File {
public:
    File() = default;
    virtual ~File() { ResetObjectTable(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    virtual void Write(const void* data, size_t count) = 0;
    virtual void Read(void* destination, size_t count) = 0;
    virtual void WriteObject(const Object* object);
    virtual Object* ReadObject();

    // Bytes a reader may still take; lengths read from the stream are checked
    // against it.
    virtual uint64_t GetBytesLeft() = 0;
    virtual bool HasFailed() const = 0;
    // Marks the stream unusable after damaged data.
    virtual void SetFailed() = 0;

    void WriteString(const char* text, uint32_t length);
    // Leaves the target unchanged for an empty or a refused string.
    bool ReadString(std::string& text);
    bool ReadString(String& text);

    // Reads an object expected to be a T; an object of another class reads as null.
    template <class T>
    T* ReadObjectAs() {
        Object* object = ReadObject();
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed)
            KeepUntilClosed(object);
        return typed;
    }

    // Holds an object that the last read created and that nobody owns until
    // the stream closes. The table may still lead to it, and objects it read
    // may be referred to again, so it must not die before the stream does.
    void KeepUntilClosed(Object* object);
    // Holds an object this stream created until the stream closes, whoever
    // else holds it, so that its identifier cannot outlive it once its other
    // holders let go. An object the stream did not read is left alone.
    void KeepCreatedUntilClosed(Object* object);

    // How deep objects may nest in a stream: every level is a ReadObject and a
    // Load on the stack.
    static constexpr int32_t kMaxObjectNesting = 2000;

    // Scalars in their little-endian widths; a memory file takes and gives
    // them without a virtual call.
    void WriteScalar(uint64_t bits, size_t width);
    uint64_t ReadScalar(size_t width);

protected:
    // Forgets the identifiers and releases what the stream was keeping.
    void ResetObjectTable();

    // A memory file sets it to itself.
    MemoryFile* memory = nullptr;

private:
    // Strings through Write and Read, for streams other than memory files.
    void WriteStringThroughWrite(const char* text, uint32_t length);
    bool ReadStringThroughRead(std::string& text);
    bool ReadStringThroughRead(String& text);
    // Reads the length and checks it against what is left; 0 for an empty
    // or a refused string.
    uint32_t ReadStringLength();
    // Enters an object under an identifier unless the identifier or the
    // object is entered already: the first entry stands.
    void RememberObject(int32_t identifier, const Object* object);
    // Brings the identifiers by object up to date with the objects by
    // identifier. Reading alone never needs them, so entries that come dense
    // from 1 reach them only when a write does.
    void EnterTableForWriting();
    // Whether the identifier is entered, and the object (maybe null) if so.
    bool FindObject(int32_t identifier, const Object*& object) const;

    // The identity table: identifiers by object for writing; objects by
    // identifier for reading, in a vector while identifiers come dense from
    // 1 and in a map for any other a stream may carry.
    std::unordered_map<const Object*, int32_t> identifiers;
    std::vector<const Object*> objectsById;
    size_t writeTableCovers = 0;
    std::unordered_map<int32_t, const Object*> sparseObjects;
    int32_t objectCounter = 0;
    Object* lastCreated = nullptr;
    int32_t nesting = 0;
    std::vector<SmartPointer<Object>> keptUntilClosed;
};

// Scalars in their fixed little-endian widths.
void WriteLittleEndian(File& file, uint64_t bits, size_t width);
uint64_t ReadLittleEndian(File& file, size_t width);

// The types that stream as scalars.
template <class T>
using EnableIfScalar = std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>;

// A scalar's bits in its own width (the rest zero or its sign), and back.
template <class T>
uint64_t ScalarBits(T value) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8,
                  "fixed-width scalars only");
    static_assert(!std::is_same_v<T, long double>, "no extended precision in streams");
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t> raw;
        std::memcpy(&raw, &value, sizeof raw);
        return raw;
    } else {
        return static_cast<uint64_t>(value);
    }
}

template <class T>
T ScalarFromBits(uint64_t bits) {
    if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t> raw = static_cast<decltype(raw)>(bits);
        T value;
        std::memcpy(&value, &raw, sizeof raw);
        return value;
    } else {
        return static_cast<T>(bits);
    }
}

template <class T, class = EnableIfScalar<T>>
File& operator<<(File& file, T value) {
    file.WriteScalar(ScalarBits(value), sizeof(T));
    return file;
}

template <class T, class = EnableIfScalar<T>>
File& operator>>(File& file, T& value) {
    value = ScalarFromBits<T>(file.ReadScalar(sizeof(T)));
    return file;
}

inline File& operator<<(File& file, const std::string& text);
File& operator<<(File& file, const String& text);
File& operator<<(File& file, const char* text);
inline File& operator>>(File& file, std::string& text);
File& operator>>(File& file, String& text);

File& operator<<(File& file, const Object* object);
template <class T>
File& operator<<(File& file, const SmartPointer<T>& object) {
    file.WriteObject(object.Get());
    return file;
}
// Typed read: an object of another class than T reads as null.
template <class T>
File& operator>>(File& file, SmartPointer<T>& object) {
    object = file.ReadObjectAs<T>();
    return file;
}

// Reads an object into a plain pointer without taking a reference.
template <class T>
File& ReadObjectReference(File& file, T*& object) {
    object = file.ReadObjectAs<T>();
    return file;
}

template <class T>
File& operator<<(File& file, const std::vector<SmartPointer<T>>& list) {
    file << static_cast<uint32_t>(list.size());
    for (const SmartPointer<T>& object : list)
        file.WriteObject(object.Get());
    return file;
}

// Reads a list's count; refuses a count that cannot fit in what is left
// (each object takes at least one byte).
bool ReadListCount(File& file, uint32_t& count);

template <class T>
File& operator>>(File& file, std::vector<SmartPointer<T>>& list) {
    uint32_t count = 0;
    if (!ReadListCount(file, count))
        return file;
    list.resize(count);
    for (SmartPointer<T>& object : list)
        file >> object;
    return file;
}

template <class T>
File& ReadObjectVector(File& file, std::vector<T*>& list) {
    uint32_t count = 0;
    if (!ReadListCount(file, count))
        return file;
    list.resize(count);
    for (T*& object : list)
        ReadObjectReference(file, object);
    return file;
}

// A stream on a file opened as raw bytes.
class DiskFile : public File {
public:
    enum Mode { kRead = 0, kWrite = 1 };

    DiskFile() = default;
    DiskFile(const char* path, int mode);
    ~DiskFile() override;

    // Closes first; mode 0 reads, mode 1 writes (truncating); any other mode
    // leaves the stream closed. The path may use either separator.
    void Open(const char* path, int mode);
    // Closes the file and restarts identifiers at 1.
    void Close();

    void Write(const void* data, size_t count) override;
    void Read(void* destination, size_t count) override;
    uint64_t GetBytesLeft() override;
    bool HasFailed() const override;
    void SetFailed() override;

private:
    std::fstream stream;
    bool failed = false;
};

// Scalars to and from their little-endian bytes. On a little-endian host a
// scalar is one store of eight bytes, whatever its width: the bytes past the
// width are scratch that the caller has room for and overwrites next. The
// store's type (not a byte type) tells the compiler that it leaves the file's
// own members alone, so they need not be read again after it.
inline void StoreLittleEndianWord(uint8_t* out, uint64_t bits, size_t width) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    typedef uint64_t Unaligned64 __attribute__((aligned(1)));
    *reinterpret_cast<Unaligned64*>(out) = bits;
    static_cast<void>(width);
#else
    for (size_t i = 0; i < width; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
#endif
}

inline uint64_t LoadLittleEndian(const uint8_t* in, size_t width) {
    uint64_t bits = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&bits, in, width);
#else
    for (size_t i = 0; i < width; ++i)
        bits |= static_cast<uint64_t>(in[i]) << (8 * i);
#endif
    return bits;
}

// Short byte runs copied and searched without a library call: two chunks
// that overlap in the middle cover any length from one chunk's size to two.
namespace ShortBytes {

constexpr size_t kLongest = 32;

// Chunks are read through types that may alias anything (the source is any
// text) and written through types that alias no pointer, as above. (The
// types sit in structs: attributes of a typedef are lost when it is passed
// as a template argument.)
template <size_t kSize>
struct Chunk;
template <>
struct Chunk<16> {
    typedef long long Store __attribute__((vector_size(16), aligned(1)));
    typedef long long Load __attribute__((vector_size(16), aligned(1), may_alias));
};
template <>
struct Chunk<8> {
    typedef uint64_t Store __attribute__((aligned(1)));
    typedef uint64_t Load __attribute__((aligned(1), may_alias));
};
template <>
struct Chunk<4> {
    typedef uint32_t Store __attribute__((aligned(1)));
    typedef uint32_t Load __attribute__((aligned(1), may_alias));
};

template <size_t kSize>
inline void CopyOverlapping(uint8_t* out, const char* in, size_t count) {
    typedef typename Chunk<kSize>::Store Store;
    typedef typename Chunk<kSize>::Load Load;
    // Both chunks are read before either is written, as in a memmove.
    const Store head = *reinterpret_cast<const Load*>(in);
    const Store tail = *reinterpret_cast<const Load*>(in + count - kSize);
    *reinterpret_cast<Store*>(out) = head;
    *reinterpret_cast<Store*>(out + count - kSize) = tail;
}

// Copies 1 to kLongest bytes.
inline void Copy(uint8_t* out, const char* in, size_t count) {
    if (count >= 16) {
        CopyOverlapping<16>(out, in, count);
    } else if (count >= 8) {
        CopyOverlapping<8>(out, in, count);
    } else if (count >= 4) {
        CopyOverlapping<4>(out, in, count);
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(in[i]);
    }
}

#if defined(__SSE2__)
// Bit i set where in[i] is zero, for the 16 bytes from in.
inline unsigned ZeroMask16(const char* in) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_setzero_si128())));
}
#endif

// How many of the count bytes from in come before the first zero byte (count
// if none is zero). Every byte from readable up to in + count may be read.
inline size_t TextLength(const char* in, size_t count, const char* readable) {
#if defined(__SSE2__)
    if (count <= 16 && static_cast<size_t>(in - readable) + count >= 16) {
        // One chunk that ends where the text ends.
        const unsigned zeros = ZeroMask16(in + count - 16) >> (16 - count);
        return zeros ? static_cast<size_t>(__builtin_ctz(zeros)) : count;
    }
    if (count > 16 && count <= kLongest) {
        // Bit i of the two chunks' masks together stands for in[i].
        const unsigned zeros = ZeroMask16(in) | (ZeroMask16(in + count - 16) << (count - 16));
        return zeros ? static_cast<size_t>(__builtin_ctz(zeros)) : count;
    }
#else
    static_cast<void>(readable);
#endif
    const void* zero = std::memchr(in, 0, count);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - in) : count;
}

}  // namespace ShortBytes

// A stream on a growable byte buffer. A read past the end yields zero bytes
// and leaves the stream failed.
class MemoryFile : public File {
public:
    MemoryFile() { memory = this; }
    MemoryFile(const void* data, size_t count);

    void Write(const void* data, size_t count) override;
    void Read(void* destination, size_t count) override;
    uint64_t GetBytesLeft() override { return BytesLeft(); }
    bool HasFailed() const override { return failed; }
    void SetFailed() override { failed = true; }

    const uint8_t* GetData() const { return buffer.get(); }
    size_t GetSize() const { return static_cast<size_t>(end - buffer.get()); }
    int32_t GetReadPosition() const { return static_cast<int32_t>(readCursor - buffer.get()); }

    // The fast paths of scalars and strings, which File takes without a
    // virtual call. The rare paths (growing, long strings) are out of line.
    void AppendScalar(uint64_t bits, size_t width) {
        uint8_t* out = end;
        if (static_cast<size_t>(limit - out) < sizeof bits)
            out = Reserve(sizeof bits);
        StoreLittleEndianWord(out, bits, width);
        end = out + width;
    }
    uint64_t TakeScalar(size_t width) {
        if (failed || BytesLeft() < width) {
            failed = true;
            return 0;
        }
        const uint64_t bits = LoadLittleEndian(readCursor, width);
        readCursor += width;
        return bits;
    }
    // The uint32 length, then the bytes.
    void AppendString(const char* text, uint32_t length) {
        constexpr size_t kRoom = sizeof(uint64_t) + ShortBytes::kLongest;
        if (length == 0 || length > ShortBytes::kLongest || static_cast<size_t>(limit - end) < kRoom) {
            AppendStringSlowly(text, length);
            return;
        }
        StoreLittleEndianWord(end, length, sizeof length);
        ShortBytes::Copy(end + sizeof length, text, length);
        end += sizeof length + length;
    }
    // Leaves the target unchanged for an empty or a refused string. The text
    // ends at the first zero byte, as the stored form is a C string.
    template <class Text>
    bool TakeString(Text& text) {
        const auto length = static_cast<uint32_t>(TakeScalar(sizeof(uint32_t)));
        if (failed)
            return false;
        // A damaged length must neither wrap nor exhaust memory.
        if (length > BytesLeft()) {
            failed = true;
            return false;
        }
        if (length == 0)
            return false;
        const char* bytes = TakeBytes(length);
        AssignText(text, bytes, ShortBytes::TextLength(bytes, length, reinterpret_cast<const char*>(buffer.get())));
        return true;
    }
    // The next count bytes, which the caller has checked are there.
    const char* TakeBytes(size_t count) {
        const auto* bytes = reinterpret_cast<const char*>(readCursor);
        readCursor += count;
        return bytes;
    }
    uint64_t BytesLeft() const { return static_cast<size_t>(end - readCursor); }

private:
    // A short text into a target at least as long is copied over the
    // target's own characters and the rest cut off: no allocation and no
    // library call, which a target reused from record to record meets.
    template <class Text>
    static void AssignText(Text& text, const char* bytes, size_t length) {
        if (length != 0 && length <= text.size() && length <= ShortBytes::kLongest) {
            ShortBytes::Copy(reinterpret_cast<uint8_t*>(&text[0]), bytes, length);
            text.erase(length);
        } else {
            text.assign(bytes, length);
        }
    }

    // The buffer's size when it first grows.
    static constexpr size_t kFirstCapacity = 64;
    // Room for more bytes at the end, growing by doubling; returns the end.
    uint8_t* Reserve(size_t more);
    // Strings that are empty, long, or need the buffer to grow.
    void AppendStringSlowly(const char* text, uint32_t length);

    // The buffer comes from malloc, so that growing may extend it in place.
    struct FreeBytes {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };

    // The bytes up to end are the stream's; the rest, up to limit, is room to
    // grow and is never read. Reading has reached readCursor, never past end.
    std::unique_ptr<uint8_t, FreeBytes> buffer;
    uint8_t* end = nullptr;
    uint8_t* limit = nullptr;
    const uint8_t* readCursor = nullptr;
    bool failed = false;
};

// A memory file used as itself takes scalars and strings straight, without
// asking at each one which kind of stream it is.
template <class T, class = EnableIfScalar<T>>
MemoryFile& operator<<(MemoryFile& file, T value) {
    file.AppendScalar(ScalarBits(value), sizeof(T));
    return file;
}

template <class T, class = EnableIfScalar<T>>
MemoryFile& operator>>(MemoryFile& file, T& value) {
    value = ScalarFromBits<T>(file.TakeScalar(sizeof(T)));
    return file;
}

inline MemoryFile& operator<<(MemoryFile& file, const std::string& text) {
    file.AppendString(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

inline MemoryFile& operator<<(MemoryFile& file, const char* text) {
    file.AppendString(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
    return file;
}

inline MemoryFile& operator>>(MemoryFile& file, std::string& text) {
    file.TakeString(text);
    return file;
}

inline void File::WriteScalar(uint64_t bits, size_t width) {
    if (memory)
        memory->AppendScalar(bits, width);
    else
        WriteLittleEndian(*this, bits, width);
}

inline uint64_t File::ReadScalar(size_t width) {
    return memory ? memory->TakeScalar(width) : ReadLittleEndian(*this, width);
}

inline void File::WriteString(const char* text, uint32_t length) {
    if (memory)
        memory->AppendString(text, length);
    else
        WriteStringThroughWrite(text, length);
}

inline bool File::ReadString(std::string& text) {
    return memory ? memory->TakeString(text) : ReadStringThroughRead(text);
}

inline bool File::ReadString(String& text) {
    return memory ? memory->TakeString(text) : ReadStringThroughRead(text);
}

inline File& operator<<(File& file, const std::string& text) {
    file.WriteString(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

inline File& operator>>(File& file, std::string& text) {
    file.ReadString(text);
    return file;
}

// The part of a path after its last separator ('\' or '/').
std::string ExtractFileName(const std::string& path);

}  // namespace Core
