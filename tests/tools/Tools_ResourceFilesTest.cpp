// The Resources folder written at build time, file by file against the
// generator's tables: every name present and nothing else, every sheet as
// large as its grid of cells, every sound with its channels, rate and
// length class, the icon through the window's own loader, and the same
// bytes from a second run.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PAL_Platform.h"
#include "Tools_ResourceTables.h"

namespace {

namespace fs = std::filesystem;

const std::string kResourceFolder = QUARROW_RESOURCES_DIRECTORY;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file below the folder, relative to it.
std::set<std::string> ListFiles(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).generic_string());
    return files;
}

std::set<std::string> ExpectedFiles() {
    std::set<std::string> files;
    for (const Tools::SheetEntry& sheet : Tools::Sheets())
        files.insert(std::string("Animations/") + sheet.file);
    for (const Tools::SoundEntry& sound : Tools::Sounds())
        files.insert(std::string("Sounds/") + sound.file);
    for (const Tools::FontEntry& font : Tools::Fonts()) {
        const std::string base = std::string("Fonts/") + font.name + "/" + font.name;
        files.insert(base + ".fbf");
        files.insert(base + ".png");
    }
    for (const std::string& file : Tools::StaticCollisionFiles())
        files.insert(file);
    files.insert(Tools::kIconFile);
    files.insert(Tools::kCursorFile);
    files.insert(Tools::kSkinFile);
    return files;
}

// Width and height from a PNG's header chunk (big-endian, bytes 16 to 23).
bool PngSize(const fs::path& path, int32_t& width, int32_t& height) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return false;
    const auto be32 = [&bytes](size_t at) {
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                       uint32_t(bytes[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

TEST(ResourceFiles, TheFolderHoldsEveryNamedFileAndNothingElse) {
    const std::set<std::string> expected = ExpectedFiles();
    // 94 sheets, 31 sounds, 2 x 2 font files, 16 collision files, 3 extras.
    EXPECT_EQ(expected.size(), 94u + 31u + 4u + 16u + 3u);
    EXPECT_EQ(ListFiles(kResourceFolder), expected);
    // Names as the game spells them, on a file system that minds case.
    for (const char* name : {"Animations/SCROPIO_NORMAL_DEATH.png", "Animations/menuback.png",
                             "Animations/Selection1.png", "Animations/OKBtn.png", "Animations/page.png",
                             "Layers Collisions/level0_layer3.txt", "Layers Collisions/level4_layer2.txt",
                             "Fonts/DefaultFont0/DefaultFont0.fbf", "GameIcon/GameIcon.ico"})
        EXPECT_TRUE(fs::is_regular_file(kResourceFolder + "/" + name)) << name;
}

// Whether every pixel of the picture's rectangle (rows from the top) has
// alpha 0, or at least one has alpha 255.
bool AllClear(const SDL_Surface& rgba, int32_t left, int32_t top, int32_t width, int32_t height) {
    for (int32_t y = top; y < top + height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba.pixels) + size_t(y) * size_t(rgba.pitch);
        for (int32_t x = left; x < left + width; ++x) {
            if (row[size_t(x) * 4 + 3] != 0)
                return false;
        }
    }
    return true;
}

// The engine counts a sheet's rows from the picture's bottom, so frame k
// lies in column k mod columns of row k div columns counted upward: the
// first frame is painted at the bottom-left and the unused cells of a sheet
// that has more cells than frames stay clear at its top right.
TEST(ResourceFiles, FramesFillTheirSheetsRowsFromTheBottom) {
    int checked = 0;
    for (const Tools::SheetEntry& sheet : Tools::Sheets()) {
        if (sheet.frames >= sheet.columns * sheet.rows)
            continue;
        SCOPED_TRACE(sheet.file);
        SDL_Surface* picture = IMG_Load((kResourceFolder + "/Animations/" + sheet.file).c_str());
        ASSERT_NE(picture, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(picture);
        ASSERT_NE(rgba, nullptr);
        const auto top = [&sheet](int32_t frame) { return (sheet.rows - 1 - frame / sheet.columns) * sheet.cellHeight; };
        const auto left = [&sheet](int32_t frame) { return (frame % sheet.columns) * sheet.cellWidth; };
        EXPECT_FALSE(AllClear(*rgba, left(0), top(0), sheet.cellWidth, sheet.cellHeight));
        for (int32_t unused = sheet.frames; unused < sheet.columns * sheet.rows; ++unused)
            EXPECT_TRUE(AllClear(*rgba, left(unused), top(unused), sheet.cellWidth, sheet.cellHeight)) << unused;
        SDL_FreeSurface(rgba);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST(ResourceFiles, EverySheetIsItsGridOfCells) {
    for (const Tools::SheetEntry& sheet : Tools::Sheets()) {
        SCOPED_TRACE(sheet.file);
        int32_t width = 0, height = 0;
        ASSERT_TRUE(PngSize(kResourceFolder + "/Animations/" + sheet.file, width, height));
        EXPECT_EQ(width, sheet.columns * sheet.cellWidth);
        EXPECT_EQ(height, sheet.rows * sheet.cellHeight);
        EXPECT_LE(sheet.frames, sheet.columns * sheet.rows);
    }
    // Scaled to the whole screen by the fades: one opaque black pixel.
    SDL_Surface* black = IMG_Load((kResourceFolder + "/Animations/BLACK_PIXEL.png").c_str());
    ASSERT_NE(black, nullptr);
    ASSERT_EQ(black->w, 1);
    ASSERT_EQ(black->h, 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(black, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixel = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(black);
}

// Decoded samples of a whole file, interleaved 16-bit.
struct DecodedSound {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;
};

bool Decode(const std::string& path, DecodedSound& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    char buffer[8192];
    int section = 0;
    long read;
    while ((read = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        out.samples.insert(out.samples.end(), samples, samples + read / 2);
    }
    ov_clear(&file);
    return read == 0;
}

TEST(ResourceFiles, MusicStreamsAndEveryEffectLoadsWhole) {
    for (const Tools::SoundEntry& sound : Tools::Sounds()) {
        SCOPED_TRACE(sound.file);
        DecodedSound decoded;
        ASSERT_TRUE(Decode(kResourceFolder + "/Sounds/" + sound.file, decoded));
        EXPECT_EQ(decoded.channels, sound.music ? 2 : 1);
        EXPECT_EQ(decoded.rate, Tools::kSampleRate);
        const size_t decodedBytes = decoded.samples.size() * 2;
        // The sound engine streams from the threshold on and loads smaller
        // sounds whole.
        if (sound.music)
            EXPECT_GE(decodedBytes, size_t(Tools::kStreamingThreshold));
        else
            EXPECT_LT(decodedBytes, size_t(Tools::kStreamingThreshold));
        const double seconds = double(decoded.samples.size()) / decoded.channels / decoded.rate;
        EXPECT_NEAR(seconds, sound.seconds, 0.01);
        // Audible, not clipped.
        int peak = 0;
        for (const int16_t sample : decoded.samples)
            peak = std::max(peak, std::abs(int(sample)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
    }
}

TEST(ResourceFiles, TheMistLoopJoinsItsEndToItsStart) {
    DecodedSound mist;
    ASSERT_TRUE(Decode(kResourceFolder + "/Sounds/mist.ogg", mist));
    ASSERT_GT(mist.samples.size(), 1000u);
    // The step across the loop point is no larger than the steps inside.
    int largestStep = 0;
    for (size_t i = 1; i < mist.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(mist.samples[i] - mist.samples[i - 1]));
    const int loopStep = std::abs(mist.samples.front() - mist.samples.back());
    EXPECT_LE(loopStep, largestStep);
    EXPECT_LT(loopStep, 2000);
}

TEST(ResourceFiles, TheIconCursorSkinAndCollisionFilesReadBack) {
    // The window gives its icon path to IMG_Load after resolving it.
    SDL_Surface* icon = IMG_Load(PAL::ResolvePath(kResourceFolder + "/GameIcon/GameIcon.ico").c_str());
    ASSERT_NE(icon, nullptr) << IMG_GetError();
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
    const auto pixelAt = [rgba](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch + size_t(x) * 4;
    };
    // The corner outside the round plate is clear; the ship in the middle
    // is cyan.
    EXPECT_EQ(pixelAt(0, 0)[3], 0);
    const uint8_t* ship = pixelAt(16, 18);
    EXPECT_EQ(ship[0], 40);
    EXPECT_EQ(ship[1], 220);
    EXPECT_EQ(ship[2], 230);
    EXPECT_EQ(ship[3], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(icon);

    int32_t width = 0, height = 0;
    ASSERT_TRUE(PngSize(kResourceFolder + "/" + Tools::kCursorFile, width, height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    ASSERT_TRUE(PngSize(kResourceFolder + "/" + Tools::kSkinFile, width, height));
    EXPECT_GT(width, 0);

    const std::string empty = "Segments\n0\nCircles\n0\n";
    for (const std::string& file : Tools::StaticCollisionFiles()) {
        const std::vector<uint8_t> bytes = ReadBytes(kResourceFolder + "/" + file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), empty) << file;
    }
}

TEST(ResourceFiles, ASecondRunWritesTheSameBytes) {
    char pattern[] = "/tmp/quarrow_resources_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path again = folder / "Resources";
    const std::string command =
        std::string("\"") + QUARROW_RESOURCE_GENERATOR + "\" \"" + again.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::set<std::string> files = ListFiles(kResourceFolder);
    EXPECT_EQ(ListFiles(again), files);
    for (const std::string& file : files)
        EXPECT_TRUE(ReadBytes(again / file) == ReadBytes(fs::path(kResourceFolder) / file)) << file;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(ResourceFiles, TheGeneratorRefusesAFolderNotNamedResources) {
    // It empties its output folder first: any other name is left alone.
    const std::string command = std::string("\"") + QUARROW_RESOURCE_GENERATOR + "\" /tmp 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
