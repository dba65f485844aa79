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
