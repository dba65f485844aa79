// The object reads of Core_ObjectStream_Fuzz from a file on disk, which
// measures what is left by seeking rather than from a buffer.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ObjectStreamFuzz.h"

QUARROW_FUZZ_SEEDS(ObjectStreamFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // One file per process, removed at exit.
    static const struct ScratchFile {
        std::string path = "/tmp/quarrow_fuzz_diskfile_" + std::to_string(getpid()) + ".bin";
        ~ScratchFile() { std::remove(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    {
        Core::DiskFile out(path.c_str(), Core::DiskFile::kWrite);
        out.Write(data + 1, size - 1);
    }
    Core::DiskFile file(path.c_str(), Core::DiskFile::kRead);
    if (!file.HasFailed())
        ObjectStreamFuzz::ReadFrom(file, data[0]);
    return 0;
}
