// Static collision files: the token reader on small fixtures.

#include <gtest/gtest.h>

#include <sstream>

#include "Quarrow_StaticCollision.h"

namespace {

using Quarrow::ReadStaticCollision;
using Quarrow::StaticCollisionRecords;

// Returns the records even when the reader reports failure, so tests can check what survives of a
// cut file. A null complete drops the reader's verdict.
StaticCollisionRecords Read(const std::string& text, bool* complete = nullptr) {
    std::istringstream in(text);
    StaticCollisionRecords records;
    const bool whole = ReadStaticCollision(in, records);
    if (complete)
        *complete = whole;
    return records;
}

// A text and how many whole records of each kind it holds.
struct ReadCase {
    const char* name;
    const char* text;
    size_t segments;
    size_t circles;
};

template <size_t N>
void ExpectReads(const ReadCase (&cases)[N], bool complete) {
    for (const ReadCase& entry : cases) {
        // Starts as the opposite of the expected verdict, so the check below passes only if Read
        // has written it.
        bool readWhole = !complete;
        const StaticCollisionRecords records = Read(entry.text, &readWhole);
        EXPECT_EQ(readWhole, complete) << entry.name;
        EXPECT_EQ(records.segments.size(), entry.segments) << entry.name;
        EXPECT_EQ(records.circles.size(), entry.circles) << entry.name;
    }
}

TEST(StaticCollisionTest, FlagsBecomeTheLowByteOfTheirTruncation) {
    // The fraction is dropped toward zero before the low byte is taken: 3.7 gives 3, -0.5 gives 0,
    // 256 wraps to 0 and -1 to 255. 1e20 exceeds even 64-bit integers, where a plain cast would be
    // undefined, so its result is pinned too.
    const struct {
        float flags;
        uint8_t z;
    } cases[] = {{3.7f, 3}, {256.0f, 0}, {-1.0f, 255}, {255.0f, 255}, {-0.5f, 0}, {1e20f, 0}};
    for (const auto& entry : cases)
        EXPECT_EQ(Quarrow::StaticCollisionZByte(entry.flags), entry.z) << entry.flags;
}

TEST(StaticCollisionTest, ReadsSegmentsThenCirclesWhateverTheLineLayout) {
    // A bare "S" serves as a title, and commas, blanks, tabs and line ends all separate values.
    // The split case therefore reads as 0,0,5,5,3,1 and 1,1,2,2,-1,2. A count of -4 means no
    // records and still a complete read.
    const ReadCase cases[] = {
        {"one of each", "Segments\n1\n0,0,1024,0,1,7\nCircles\n1\n512,384,40,1,8\n", 1, 1},
        {"CR LF", "Segments\r\n1\r\n0,0,1024,0,1,7\r\nCircles\r\n1\r\n512,384,40,1,8\r\n", 1, 1},
        {"split records", "S 2\n0,\n0 ,\t5,5,\n3,1 1,1,2,2,-1,2\nC 0", 2, 0},
        {"no segments", "Segments\n0\nCircles\n2\n1,1,1,1,1\n2,2,2,2,2\n", 0, 2},
        {"negative count", "Segments\n-4\nCircles\n1\n1,1,1,1,1", 0, 1},
    };
    ExpectReads(cases, true);
    const StaticCollisionRecords records = Read(cases[1].text);
    EXPECT_EQ(records.segments[0].pointB.x, 1024.0f);
    EXPECT_EQ(records.segments[0].z, 1);
    EXPECT_EQ(records.segments[0].userId, 7u);
    EXPECT_EQ(records.circles[0].centre.y, 384.0f);
    EXPECT_EQ(records.circles[0].radius, 40.0f);
    EXPECT_EQ(records.circles[0].userId, 8u);
}

TEST(StaticCollisionTest, ACutOrLyingFileKeepsOnlyWholeRecords) {
    // A count is only a claim: with 2147483647 announced and one record present, that record is
    // kept and the read is incomplete. In the title with a blank, "segments" stands where the
    // count belongs, so nothing is read. An id of -1 spoils its record, although the split case
    // above accepts -1 as the fifth value.
    const ReadCase cases[] = {
        {"empty", "", 0, 0},
        {"cut inside a segment", "S\n2\n0,0,1,1,1,1\n0,0,1", 1, 0},
        {"huge count", "S\n2147483647\n0,0,1,1,1,1\n", 1, 0},
        {"cut inside a circle", "S 0 C 3 1,1,1,1,1 2,2", 0, 1},
        {"title with a blank", "Static segments\n1\n0,0,1,1,1,1\n", 0, 0},
        {"negative id", "S 1 0,0,1,1,1,-1", 0, 0},
    };
    ExpectReads(cases, false);
}

}  // namespace
