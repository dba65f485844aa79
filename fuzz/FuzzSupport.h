#pragma once
// Shared by the fuzz targets.
//
// A target writes its own seeds with the engine's writers: QUARROW_FUZZ_SEEDS
// defines libFuzzer's initialiser, which hands the first corpus folder on the
// command line to the target's seed writer when that folder is empty.

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Core_Object.h"

namespace FuzzSupport
{
    inline bool IsEmptyDirectory(const std::string& path)
    {
        DIR* directory = opendir(path.c_str());
        if (!directory)
            return false;
        bool empty = true;
        while (dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
            {
                empty = false;
                break;
            }
        }
        closedir(directory);
        return empty;
    }

    inline void WriteSeed(const std::string& directory, const std::string& name,
                          const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = directory + "/" + name;
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }

    // A seed with a leading byte (a target's choice of reader) before bytes.
    inline std::vector<std::uint8_t> Prefixed(std::uint8_t first, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> all(1, first);
        all.insert(all.end(), bytes.begin(), bytes.end());
        return all;
    }

    // The object as the engine's object stream writes it.
    inline std::vector<std::uint8_t> Saved(const Core::Object& object)
    {
        Core::MemoryFile file;
        file.WriteObject(&object);
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // Pictures the engine accepts may be 16,384 pixels a side: decoded and
    // converted, such a picture takes more memory than a fuzz run allows, so
    // the picture targets leave out inputs that declare more than this.
    constexpr std::uint64_t kLargestFuzzedPicturePixels = 2048 * 2048;

    // The first argument that names a folder: libFuzzer's corpus.
    inline std::string CorpusDirectory(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
        {
            struct stat status;
            if (argv[i][0] != '-' && stat(argv[i], &status) == 0 && S_ISDIR(status.st_mode))
                return argv[i];
        }
        return std::string();
    }
}

// WRITER is a function void(const std::string& corpusDirectory).
#define QUARROW_FUZZ_SEEDS(WRITER)                                              \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)                \
    {                                                                           \
        const std::string corpus = FuzzSupport::CorpusDirectory(*argc, *argv); \
        if (!corpus.empty() && FuzzSupport::IsEmptyDirectory(corpus))           \
            WRITER(corpus);                                                     \
        return 0;                                                               \
    }
