/*
 * These tests pin down the byte layout that the math types write to a stream, and check that
 * reading the bytes back gives the same values. A test writes a value into a memory file, compares
 * the raw bytes with a hand-built list, then opens a second memory file over those bytes and loads
 * from it. The expected bytes stand on their own, so a writer and reader that changed their order
 * together would still be caught. The last test feeds streams that are too short.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_Color.h"
#include "Math_LineSegment2D.h"
#include "Math_Matrix3x3.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector2D.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies from the start of the buffer for the full size, so the whole content is compared,
// including bytes written by several calls in a row.
Bytes BytesOf(const Core::MemoryFile& file) { return Bytes(file.GetData(), file.GetData() + file.GetSize()); }

// Little-endian bytes of small floats used below.
const Bytes kOnePointFive = {0x00, 0x00, 0xC0, 0x3F};
const Bytes kMinusTwo = {0x00, 0x00, 0x00, 0xC0};
const Bytes kOne = {0x00, 0x00, 0x80, 0x3F};
const Bytes kZero = {0x00, 0x00, 0x00, 0x00};
const Bytes kHalf = {0x00, 0x00, 0x00, 0x3F};

// Appends the parts in argument order, so an expected list reads in the same order as the fields
// in the stream.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(MathStream, PointIsEightBytesXThenY) {
    Core::MemoryFile file;
    Math::WritePoint2D(file, Math::Point2D(1.5f, -2.0f));
    EXPECT_EQ(BytesOf(file), (Bytes{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}));

    // Writes one pair through the member function and one through the free function, then reads
    // them crosswise below. Points and vectors must therefore share one format.
    Core::MemoryFile member;
    Math::Point2D(1.5f, -2.0f).Save(member);
    Math::WriteVector2D(member, Math::Vector2D(1.5f, -2.0f));
    EXPECT_EQ(BytesOf(member), Concat({kOnePointFive, kMinusTwo, kOnePointFive, kMinusTwo}));

    Core::MemoryFile reader(member.GetData(), member.GetSize());
    Math::Point2D point;
    Math::Vector2D vector;
    EXPECT_TRUE(Math::ReadPoint2D(reader, point));
    EXPECT_TRUE(vector.Load(reader));
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, -2.0f);
    EXPECT_EQ(vector.x, 1.5f);
    EXPECT_EQ(vector.y, -2.0f);
    // Two pairs of eight bytes were written, so nothing left means each read took exactly eight.
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

TEST(MathStream, SegmentIsSixteenBytesAThenB) {
    Core::MemoryFile file;
    Math::LineSegment2D(Math::Point2D(1.5f, -2.0f), Math::Point2D(0.5f, 1.0f)).Save(file);
    EXPECT_EQ(BytesOf(file), Concat({kOnePointFive, kMinusTwo, kHalf, kOne}));

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Math::LineSegment2D segment;
    EXPECT_TRUE(segment.Load(reader));
    EXPECT_TRUE(segment.pointA.Equals(Math::Point2D(1.5f, -2.0f)));
    EXPECT_TRUE(segment.pointB.Equals(Math::Point2D(0.5f, 1.0f)));
}

TEST(MathStream, CircleIsTwelveBytesCentreThenRadius) {
    Core::MemoryFile file;
    // The negative radius shows that saving and loading pass the number through without clamping
    // it or taking its absolute value.
    Math::Circle2D(Math::Point2D(0.5f, 1.5f), -2.0f).Save(file);
    EXPECT_EQ(BytesOf(file), Concat({kHalf, kOnePointFive, kMinusTwo}));

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Math::Circle2D circle;
    EXPECT_TRUE(circle.Load(reader));
    EXPECT_TRUE(circle.center.Equals(Math::Point2D(0.5f, 1.5f)));
    EXPECT_EQ(circle.radius, -2.0f);
}

TEST(MathStream, ColorIsSixteenBytesRgba) {
    Core::MemoryFile file;
    // Four different values, so two swapped channels would change the bytes.
    Math::WriteColor(file, Math::Color(1.0f, 0.5f, 0.0f, 1.5f));
    EXPECT_EQ(BytesOf(file), Concat({kOne, kHalf, kZero, kOnePointFive}));

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Math::Color color;
    EXPECT_TRUE(Math::ReadColor(reader, color));
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_EQ(color.b, 0.0f);
    EXPECT_EQ(color.a, 1.5f);
}

TEST(MathStream, Matrix4x4IsSixtyFourBytesColumnMajor) {
    const Math::Matrix4x4 translation = Math::Matrix4x4::Translation(1.5f, -2.0f, 0.5f);
    Core::MemoryFile file;
    Math::WriteMatrix4x4(file, translation);
    // Column by column, the translation lands in elements 12 to 14, so the last four floats are
    // 1.5, -2, 0.5 and 1.
    const Bytes expected = Concat({kOne, kZero, kZero, kZero, kZero, kOne, kZero, kZero, kZero, kZero, kOne, kZero,
                                   kOnePointFive, kMinusTwo, kHalf, kOne});
    EXPECT_EQ(BytesOf(file), expected);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    // Starts as a scaling matrix, so a read that reported success but stored nothing would fail
    // the comparison below.
    Math::Matrix4x4 read = Math::Matrix4x4::Scaling(3.0f, 3.0f, 3.0f);
    EXPECT_TRUE(Math::ReadMatrix4x4(reader, read));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(read.m[i], translation.m[i]) << i;
}

TEST(MathStream, Matrix3x3IsThirtySixBytesRowMajor) {
    Math::Matrix3x3 matrix = Math::Matrix3x3::Translation(1.5f, -2.0f);
    // An off-diagonal value makes the order visible: row by row, 0.5 is the second float, while
    // column by column it would be the fourth. The translation sits in m[2] and m[5].
    matrix.m[1] = 0.5f;
    Core::MemoryFile file;
    matrix.Save(file);
    EXPECT_EQ(BytesOf(file), Concat({kOne, kHalf, kOnePointFive, kZero, kOne, kMinusTwo, kZero, kZero, kOne}));

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Math::Matrix3x3 read;
    EXPECT_TRUE(read.Load(reader));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(read.m[i], matrix.m[i]) << i;
}

// A stream that ends early fails and leaves the value as it was.
TEST(MathStream, TruncatedStreamsLeaveValuesUnchanged) {
    // One byte short of a point: x is complete and y is not, so a reader that stored x straight
    // away would be noticed.
    const Bytes seven = {1, 2, 3, 4, 5, 6, 7};
    {
        Core::MemoryFile reader(seven.data(), seven.size());
        Math::Point2D point(9.0f, 9.0f);
        EXPECT_FALSE(Math::ReadPoint2D(reader, point));
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_TRUE(point.Equals(Math::Point2D(9.0f, 9.0f)));
    }
    {
        Core::MemoryFile reader(seven.data(), seven.size());
        Math::LineSegment2D segment(Math::Point2D(1.0f, 2.0f), Math::Point2D(3.0f, 4.0f));
        EXPECT_FALSE(segment.Load(reader));
        EXPECT_TRUE(segment.pointA.Equals(Math::Point2D(1.0f, 2.0f)));
        EXPECT_TRUE(segment.pointB.Equals(Math::Point2D(3.0f, 4.0f)));
    }
    {
        // The centre's eight bytes are complete and the radius lacks one. The centre must still
        // keep its old value, so nothing may be stored until all twelve bytes are there.
        const Bytes eleven(11, 0x40);
        Core::MemoryFile reader(eleven.data(), eleven.size());
        Math::Circle2D circle(Math::Point2D(1.0f, 2.0f), 3.0f);
        EXPECT_FALSE(circle.Load(reader));
        EXPECT_EQ(circle.radius, 3.0f);
        EXPECT_TRUE(circle.center.Equals(Math::Point2D(1.0f, 2.0f)));
    }
    {
        Core::MemoryFile reader(seven.data(), seven.size());
        Math::Color color;
        EXPECT_FALSE(Math::ReadColor(reader, color));
        EXPECT_EQ(color.a, 1.0f);
        EXPECT_EQ(color.r, 0.0f);
    }
    {
        // Fifteen whole floats and three bytes of the sixteenth. The matrix must keep its default,
        // which has 1 in m[0] and 0 in m[1].
        const Bytes sixtyThree(63, 0x40);
        Core::MemoryFile reader(sixtyThree.data(), sixtyThree.size());
        Math::Matrix4x4 matrix;
        EXPECT_FALSE(Math::ReadMatrix4x4(reader, matrix));
        EXPECT_EQ(matrix.m[0], 1.0f);
        EXPECT_EQ(matrix.m[1], 0.0f);
    }
    {
        const Bytes thirtyFive(35, 0x40);
        Core::MemoryFile reader(thirtyFive.data(), thirtyFive.size());
        Math::Matrix3x3 matrix;
        EXPECT_FALSE(matrix.Load(reader));
        EXPECT_EQ(matrix.m[0], 1.0f);
        EXPECT_EQ(matrix.m[1], 0.0f);
    }
}

}  // namespace
