// Static collision files read as text.
#include "FuzzSupport.h"
#include "Quarrow_StaticCollision.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    std::vector<std::uint8_t> Text(const std::string& text)
    {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    void WriteSeeds(const std::string& corpus)
    {
        FuzzSupport::WriteSeed(corpus, "one_of_each", Text("Segments\n1\n0,0,1024,0,1,7\nCircles\n1\n512,384,40,1,8\n"));
        // Carriage returns before the line feeds, one-letter headings, a fraction and a negative
        // number in the fifth field, and a list with a count of 0.
        FuzzSupport::WriteSeed(corpus, "crlf", Text("S\r\n2\r\n0,0,1,1,3.7,1\r\n2,2,3,3,-1,2\r\nC\r\n0\r\n"));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input has no terminating null, so the size bounds the copy, and null bytes inside it
    // reach the reader too.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Quarrow::StaticCollisionRecords records;
    Quarrow::ReadStaticCollision(in, records);
    return 0;
}
