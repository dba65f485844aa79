/*
 * Pins down the bytes that object streams write and checks how they read back, also when the data
 * is damaged. An object is written as a byte 1, its class name and an identifier, followed by what
 * its Save writes the first time only; a null is a single 0. Most cases write nodes to one stream
 * and read them through a second one over the same bytes, because identifiers are kept by a stream
 * until it closes. The damaged streams are put together by hand from the same pieces, so a change
 * of the format affects them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core_File.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A graph node for stream tests: a value and a link to another node.
class StreamNode : public Core::Object {
    CORE_DECLARE_CLASS(StreamNode)
public:
    // Streaming the link saves the next node inside this one, so a chain nests as deeply as it is
    // long. Load has to read the two fields in the same order.
    void Save(Core::File& file) const override { file << value << next; }
    void Load(Core::File& file) override {
        // Counting the loads tells a back reference, which must not load again, from an object
        // that was read twice.
        ++loads;
        file >> value >> next;
    }

    int32_t value = 0;
    // The link holds a counted reference, so nodes linked in a ring keep each other alive until a
    // test clears one of the links.
    Core::SmartPointer<StreamNode> next;
    int loads = 0;
};
// This string is what a stream writes for the class and looks up on reading, so kNodeName below
// has to match it.
CORE_DEFINE_CLASS(StreamNode, "Test::StreamNode", "Core_FileTest")

// Another registered class, to be found where a StreamNode is expected.
class OtherNode : public Core::Object {
    CORE_DECLARE_CLASS(OtherNode)
};
CORE_DEFINE_CLASS(OtherNode, "Test::OtherNode", "Core_FileTest")

Bytes BytesOf(const Core::MemoryFile& file) { return Bytes(file.GetData(), file.GetData() + file.GetSize()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Only the lowest byte of the four-byte length is filled in, so the text must be shorter than 256
// characters.
Bytes StringBytes(const std::string& text) {
    Bytes bytes = {uint8_t(text.size()), 0, 0, 0};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

const Bytes kNodeName = StringBytes("Test::StreamNode");

TEST(ObjectStream, ScalarsAndStringsAreLittleEndian) {
    Core::MemoryFile file;
    file << int32_t(-2) << uint8_t(7) << 1.5f << 0.5 << true << std::string("abc") << std::string();
    // Lowest bytes come first: -2 is FE FF FF FF and 1.5f, 0x3FC00000, ends in C0 3F. Strings have
    // a four-byte length and no terminator, so the empty one is just four zeros.
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F,
                            0x01, 0x03, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0};
    EXPECT_EQ(BytesOf(file), expected);

    int32_t integer = 0;
    uint8_t byte = 0;
    float single = 0;
    double twice = 0;
    bool flag = false;
    std::string text, unchanged = "keep";
    // Writing appends at the end while reading starts at the front, so the same stream can be read
    // back without a rewind.
    file >> integer >> byte >> single >> twice >> flag >> text >> unchanged;
    EXPECT_EQ(integer, -2);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(single, 1.5f);
    EXPECT_EQ(twice, 0.5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(unchanged, "keep");  // The empty string leaves the target alone.
    EXPECT_FALSE(file.HasFailed());
}

TEST(ObjectStream, StringIsCutAtAnEmbeddedZero) {
    Core::MemoryFile file;
    // The explicit 5 is needed, since the constructor would otherwise stop at the zero itself. The
    // stream keeps all five characters; the cut happens on reading.
    file << std::string("ab\0cd", 5);
    EXPECT_EQ(BytesOf(file), (Bytes{5, 0, 0, 0, 'a', 'b', 0, 'c', 'd'}));
    Core::String text;
    file >> text;
    EXPECT_EQ(text, "ab");
}

// Texts of every length around the sizes that short strings are copied and
// searched in, with a zero byte nowhere, first, in the middle or last, and
// at the start of a stream or after other bytes. Each must give the same
// bytes whether the stream is used as a memory file or as any stream, and
// read back up to its first zero into a fresh, a longer and a pool string.
TEST(ObjectStream, ShortAndLongTextsKeepTheirBytesAndEndAtTheFirstZero) {
    // At 64 characters this is longer than any text below, so a read that failed to shorten its
    // target would leave some of it behind.
    const std::string longer(64, '#');
    for (size_t length = 1; length <= 40; ++length) {
        // A zero position equal to the length means that no zero is placed. For short lengths some
        // of the positions coincide, which only repeats a case.
        for (size_t zeroAt : {length, size_t(0), length / 2, length - 1}) {
            for (size_t lead : {0, 3, 17}) {
                std::string text;
                for (size_t i = 0; i < length; ++i)
                    text += char('a' + i % 26);
                if (zeroAt < length)
                    text[zeroAt] = '\0';
                const std::string expected = text.substr(0, zeroAt);
                SCOPED_TRACE(testing::Message() << "length " << length << " zero at " << zeroAt << " lead " << lead);

                Core::MemoryFile direct, general;
                const Bytes leading(lead, 0xAB);
                direct.Write(leading.data(), lead);
                general.Write(leading.data(), lead);
                // The byte behind the text shows later whether a read used up the text's full
                // length.
                direct << text << uint8_t(0x5A);
                // The cast makes the compiler choose the operators by the base type, so the
                // general path is exercised on an identical stream.
                static_cast<Core::File&>(general) << text << uint8_t(0x5A);
                const Bytes bytes = Concat({leading, StringBytes(text), {0x5A}});
                EXPECT_EQ(BytesOf(direct), bytes);
                EXPECT_EQ(BytesOf(general), bytes);

                // This reader starts at the text itself, while the third one below holds the
                // leading bytes too and reaches the text by reading past them.
                Core::MemoryFile in(bytes.data() + lead, bytes.size() - lead);
                std::string fresh, reused = longer;
                Core::String pooled = "x";
                uint8_t after = 0;
                in >> fresh;
                Core::MemoryFile again(bytes.data() + lead, bytes.size() - lead);
                again >> reused;
                Core::MemoryFile third(bytes.data(), bytes.size());
                uint8_t skipped = 0;
                for (size_t i = 0; i < lead; ++i)
                    third >> skipped;
                static_cast<Core::File&>(third) >> pooled >> after;
                EXPECT_EQ(fresh, expected);
                EXPECT_EQ(reused, expected);
                EXPECT_EQ(std::string(pooled.c_str()), expected);
                // Even when the text ends early at a zero, the read has to move on by the whole
                // stored length, or this would be one of the text's own bytes.
                EXPECT_EQ(after, 0x5A);
                EXPECT_FALSE(in.HasFailed() || again.HasFailed() || third.HasFailed());
            }
        }
    }
}

TEST(ObjectStream, ObjectWrittenTwiceIsABackReference) {
    Core::SmartPointer<StreamNode> node(new StreamNode());
    node->value = 9;
    Core::MemoryFile file;
    // The cast gives the null a type, so that it is written as an object.
    file << node << node << static_cast<const Core::Object*>(nullptr);
    // The first record goes on after identifier 1 with the value 9 and a 0 for the empty link. The
    // second ends at the identifier, which is how a reader knows the object already.
    const Bytes first = Concat({{1}, kNodeName, {1, 0, 0, 0}, {9, 0, 0, 0}, {0}});
    const Bytes second = Concat({{1}, kNodeName, {1, 0, 0, 0}});
    EXPECT_EQ(BytesOf(file), Concat({first, second, {0}}));

    Core::MemoryFile in(file.GetData(), file.GetSize());
    Core::SmartPointer<StreamNode> a, b, c;
    in >> a >> b >> c;
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    // Three reads, but one load: the second read hands out the object that the first one made.
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->value, 9);
    EXPECT_FALSE(c);
}

TEST(ObjectStream, NestedObjectsAreNumberedInOrderOfFirstAppearance) {
    Core::SmartPointer<StreamNode> first(new StreamNode()), inner(new StreamNode()), last(new StreamNode());
    first->next = inner;
    Core::MemoryFile file;
    // The record of inner stands where the link byte of first would be, so the 0 that follows it
    // is inner's own empty link.
    file << first << last;
    // first = 1, inner = 2 (reached through first's Save), last = 3.
    const Bytes expected = Concat({{1}, kNodeName, {1, 0, 0, 0}, {0, 0, 0, 0},
                                   {1}, kNodeName, {2, 0, 0, 0}, {0, 0, 0, 0}, {0},
                                   {1}, kNodeName, {3, 0, 0, 0}, {0, 0, 0, 0}, {0}});
    EXPECT_EQ(BytesOf(file), expected);
}

// A cycle a -> b -> a, written and read back through both kinds of stream.
template <class WriteStream, class ReadStream>
void RoundTripCycle(WriteStream& out, ReadStream makeReader) {
    Core::SmartPointer<StreamNode> a(new StreamNode()), b(new StreamNode());
    a->value = 1;
    b->value = 2;
    a->next = b;
    b->next = a;
    // Node a gets identifier 1 and b, saved inside it, identifier 2. The link from b back to a is
    // then a bare reference to 1, which is what ends the recursion.
    out << a;
    a->next = nullptr;  // Break the cycle so both are freed.

    // The reader is made only after the writing is done, so the callback can close a disk file or
    // take the final size of a memory file.
    auto reader = makeReader();
    Core::SmartPointer<StreamNode> readA;
    *reader >> readA;
    ASSERT_TRUE(readA);
    ASSERT_TRUE(readA->next);
    EXPECT_EQ(readA->value, 1);
    EXPECT_EQ(readA->next->value, 2);
    // This reference is met while a itself is still loading, so a stream has to know an object by
    // its identifier before it calls Load.
    EXPECT_EQ(readA->next->next.Get(), readA.Get());
    EXPECT_EQ(readA->loads, 1);
    // The nodes just read form a ring as well, and it has to be opened for them to be freed.
    readA->next->next = nullptr;
}

TEST(ObjectStream, CycleRoundTripsThroughMemory) {
    Core::MemoryFile out;
    RoundTripCycle(out, [&] { return std::make_unique<Core::MemoryFile>(out.GetData(), out.GetSize()); });
}

class DiskFileTest : public ::testing::Test {
protected:
    // This runs also after a failed ASSERT, so no test leaves its file behind.
    void TearDown() override { std::remove(path.c_str()); }
    // Reading with the standard library gives a view of the file that does not depend on the
    // stream class under test.
    Bytes FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // One file per test: CTest runs the tests side by side.
    const std::string path = ::testing::TempDir() + "core_file_test_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
};

TEST_F(DiskFileTest, CycleRoundTripsThroughDiskWithTheSameBytes) {
    Core::MemoryFile memory;
    {
        Core::DiskFile out(path.c_str(), Core::DiskFile::kWrite);
        ASSERT_FALSE(out.HasFailed());
        RoundTripCycle(out, [&] {
            // The writer must be closed before the reader opens the same path, so that all bytes
            // have reached the file.
            out.Close();
            return std::make_unique<Core::DiskFile>(path.c_str(), Core::DiskFile::kRead);
        });
    }
    RoundTripCycle(memory, [&] { return std::make_unique<Core::MemoryFile>(memory.GetData(), memory.GetSize()); });
    EXPECT_EQ(FileBytes(), BytesOf(memory));
}

TEST_F(DiskFileTest, IdentifiersRestartAfterClose) {
    Core::SmartPointer<StreamNode> node(new StreamNode());
    Core::DiskFile file(path.c_str(), Core::DiskFile::kWrite);
    file << node;
    file.Close();
    // Opening for writing again drops the earlier contents, and closing has dropped the
    // identifiers. The node is thus written in full under identifier 1 once more, and only its
    // second appearance is a reference.
    file.Open(path.c_str(), Core::DiskFile::kWrite);
    file << node << node;
    file.Close();
    const Bytes once = Concat({{1}, kNodeName, {1, 0, 0, 0}, {0, 0, 0, 0}, {0}});
    EXPECT_EQ(FileBytes(), Concat({once, {1}, kNodeName, {1, 0, 0, 0}}));
}

TEST_F(DiskFileTest, FailedOpenReadsAndWritesNothing) {
    Core::DiskFile missing("/nonexistent/folder/file.bin", Core::DiskFile::kRead);
    EXPECT_TRUE(missing.HasFailed());
    int32_t value = 5;
    // A read from a stream that never opened sets the number to 0 instead of leaving the 5.
    missing >> value;
    EXPECT_EQ(value, 0);

    Core::DiskFile badMode(path.c_str(), 7);
    EXPECT_TRUE(badMode.HasFailed());
}

// Streams damaged on purpose: each must fail cleanly.
TEST(HostileStream, HugeStringLengthsAreRefused) {
    // One byte follows the length, so even 5 asks for too much. The other two are the largest
    // unsigned and the largest signed 32-bit values.
    for (uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 5u}) {
        Core::MemoryFile file;
        file << length << uint8_t('x');
        std::string text = "unchanged";
        file >> text;
        // A refused string leaves its target as it was, whereas a refused number is set to 0.
        EXPECT_EQ(text, "unchanged") << length;
        EXPECT_TRUE(file.HasFailed()) << length;
    }
}

TEST(HostileStream, ReadPastTheEndYieldsZeroAndStaysFailed) {
    Core::MemoryFile file(Bytes{1, 2}.data(), 2);
    int32_t value = -1;
    // Four bytes are wanted and two are there. The result is 0 and not a number made of the two
    // bytes that could be read.
    file >> value;
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(file.HasFailed());
    uint8_t byte = 9;
    file >> byte;
    EXPECT_EQ(byte, 0);
    EXPECT_TRUE(file.HasFailed());
}

TEST(HostileStream, BackReferenceToAnotherClassIsNull) {
    Core::SmartPointer<StreamNode> node(new StreamNode());
    Core::MemoryFile file;
    file << node;
    // A back reference to identifier 1 naming another class.
    file << uint8_t(1) << std::string("Test::OtherNode") << int32_t(1);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    Core::SmartPointer<StreamNode> first;
    // The target accepts objects of any class, so the null must come from comparing the class
    // named in the reference with that of object 1.
    Core::SmartPointer<Core::Object> second;
    in >> first >> second;
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST(HostileStream, TypedReadOfAnotherClassIsNull) {
    Core::SmartPointer<OtherNode> other(new OtherNode());
    Core::MemoryFile file;
    file << other << other;
    Core::MemoryFile in(file.GetData(), file.GetSize());
    Core::SmartPointer<StreamNode> node;
    in >> node;
    EXPECT_FALSE(node);
    // Its back reference is refused as well.
    StreamNode* again = nullptr;
    // This reads the second record, a bare reference to object 1. That object is an OtherNode, so
    // it must not come out as a StreamNode pointer.
    Core::ReadObjectReference(in, again);
    EXPECT_EQ(again, nullptr);
}

// A refused object may have read objects of its own that the stream refers
// to again later: they stay alive until the stream closes.
TEST(HostileStream, ObjectsReadByARefusedObjectOutliveTheRefusal) {
    Core::SmartPointer<StreamNode> child(new StreamNode());
    child->value = 2;
    Core::SmartPointer<StreamNode> parent(new StreamNode());
    parent->next = child;
    Core::MemoryFile file;
    // The child is written inside its parent as object 2, so its second appearance is only a
    // reference to that identifier.
    file << parent << child;
    Core::MemoryFile in(file.GetData(), file.GetSize());
    // The stream holds a StreamNode here, so the parent is refused after it has loaded together
    // with its child.
    Core::SmartPointer<OtherNode> refused;
    Core::SmartPointer<StreamNode> again;
    in >> refused >> again;
    EXPECT_FALSE(refused);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value, 2);
    // A count of 1 shows that this is the child loaded within the refused parent and not a second
    // copy.
    EXPECT_EQ(again->loads, 1);
}

// A chain of nodes written by hand, each the next of the one before.
Bytes NodeChain(int32_t length) {
    Bytes bytes;
    for (int32_t id = 1; id <= length; ++id) {
        Core::MemoryFile header;
        // The fields are the byte 1, the class name, the identifier and then the value, for which
        // the identifier serves again. The header of the following node takes the place of the
        // link.
        header << uint8_t(1) << std::string("Test::StreamNode") << id << id;
        bytes.insert(bytes.end(), header.GetData(), header.GetData() + header.GetSize());
    }
    // The last node has no next, and this byte is its empty link.
    bytes.push_back(0);
    return bytes;
}

TEST(HostileStream, NestingIsBounded) {
    // A chain of exactly the limit loads whole and one node more fails. The chain of 60000 shows
    // that the depth of the recursion does not grow with the input.
    for (const auto& [length, whole] : {std::pair<int32_t, bool>{Core::File::kMaxObjectNesting, true},
                                        {Core::File::kMaxObjectNesting + 1, false}, {60000, false}}) {
        const Bytes bytes = NodeChain(length);
        Core::MemoryFile in(bytes.data(), bytes.size());
        Core::SmartPointer<StreamNode> first;
        in >> first;
        EXPECT_EQ(in.HasFailed(), !whole) << length;
        int32_t depth = 0;
        for (const StreamNode* node = first; node; node = node->next)
            ++depth;
        // Failing does not discard what came before: the nodes up to the limit stay linked and are
        // handed out.
        EXPECT_EQ(depth, std::min(length, Core::File::kMaxObjectNesting)) << length;
    }
}

TEST(HostileStream, UnknownClassReadsAsNull) {
    Core::MemoryFile file;
    // No class is registered under this name, so the stream has nothing it could create.
    file << uint8_t(1) << std::string("Nobody") << int32_t(1);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    EXPECT_EQ(in.ReadObject(), nullptr);
}

TEST(HostileStream, ListCountLargerThanTheStreamIsRefused) {
    Core::MemoryFile file;
    // Even a null entry takes one byte, so a count of 0x40000000 cannot be met by the single byte
    // behind it.
    file << uint32_t(0x40000000) << uint8_t(0);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    std::vector<Core::SmartPointer<StreamNode>> list;
    in >> list;
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(in.HasFailed());
}

TEST(ObjectStream, ListsOfObjectsRoundTrip) {
    // The null in the middle has to keep its place, so that the third node is not moved up to
    // index 1.
    std::vector<Core::SmartPointer<StreamNode>> list = {new StreamNode(), nullptr, new StreamNode()};
    list[0]->value = 4;
    list[2]->value = 5;
    Core::MemoryFile file;
    file << list;
    std::vector<StreamNode*> plain;
    Core::MemoryFile in(file.GetData(), file.GetSize());
    Core::ReadObjectVector(in, plain);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0]->value, 4);
    EXPECT_EQ(plain[1], nullptr);
    EXPECT_EQ(plain[2]->value, 5);
    // A vector of plain pointers does not own its nodes, so the test frees the two that were read.
    delete plain[0];
    delete plain[2];
}

TEST(ObjectStream, MemoryFileCopiesFromItself) {
    Core::MemoryFile file;
    // The text takes 4 bytes of length and 10 characters. Each of the five writes below appends
    // the stream to itself, doubling the 14 bytes up to 14 * 32 = 448, while growing may move the
    // very bytes being copied.
    file << std::string("0123456789");
    for (int i = 0; i < 5; ++i)
        file.Write(file.GetData(), file.GetSize());
    EXPECT_EQ(file.GetSize(), 14u * 32u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()) + file.GetSize() - 10, 10), "0123456789");
}

// A text taken from the stream's own bytes, written when the buffer has to
// grow (and so move) at any point of the write.
TEST(ObjectStream, MemoryFileWritesATextOfItsOwnWhileGrowing) {
    // The final write of 14 bytes starts at fill levels from 54 to 78, one byte apart, to meet the
    // growth of the buffer at different points.
    for (size_t filler = 40; filler <= 64; ++filler) {
        Core::MemoryFile file;
        file << std::string("0123456789");
        const Bytes padding(filler, 0);
        file.Write(padding.data(), padding.size());
        // Adding 4 skips the stored length, so the source is the ten digits inside the stream's
        // own buffer.
        file.WriteString(reinterpret_cast<const char*>(file.GetData()) + 4, 10);
        const Bytes bytes = BytesOf(file);
        ASSERT_EQ(bytes.size(), 14u + filler + 14u) << filler;
        EXPECT_EQ(Bytes(bytes.end() - 14, bytes.end()), StringBytes("0123456789")) << filler;
    }
}

// Objects read from a stream are back references when the same stream then
// writes them, under the identifiers they were read with.
TEST(ObjectStream, ObjectsReadAreBackReferencesWhenWrittenAgain) {
    Core::SmartPointer<StreamNode> first(new StreamNode()), second(new StreamNode());
    first->next = second;
    Core::MemoryFile out;
    out << first;
    Core::MemoryFile file(out.GetData(), out.GetSize());
    Core::SmartPointer<StreamNode> readFirst;
    file >> readFirst;
    ASSERT_TRUE(readFirst && readFirst->next);
    // What is written goes behind the bytes that were loaded, so this size marks where the new
    // records start.
    const size_t before = file.GetSize();
    // The inner node goes first on purpose: with fresh numbering it would become 1, but it must
    // keep the 2 it was read with.
    file << readFirst->next << readFirst;
    const Bytes bytes = BytesOf(file);
    EXPECT_EQ(Bytes(bytes.begin() + before, bytes.end()),
              Concat({{1}, kNodeName, {2, 0, 0, 0}, {1}, kNodeName, {1, 0, 0, 0}}));
    readFirst->next = nullptr;
}

TEST(ObjectStream, ExtractFileNameSplitsOnBothSeparators) {
    // Both kinds of separator count on every platform, and a name without one is returned whole.
    EXPECT_EQ(Core::ExtractFileName("C:\\Games\\Run\\app.exe"), "app.exe");
    EXPECT_EQ(Core::ExtractFileName("/res/anim/ship.png"), "ship.png");
    EXPECT_EQ(Core::ExtractFileName("plain.txt"), "plain.txt");
}

}  // namespace
