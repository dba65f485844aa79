// Writes the game's Resources folder: sprite sheets, sounds, bitmap fonts,
// icon, cursor, skin and static collision files, all made from the tables
// in Tools_ResourceTables.cpp. Usage:
//   resource_generator <Resources folder> [contact sheet picture]
// The folder is emptied first, so that it holds exactly the tables' files.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "Tools_Canvas.h"
#include "Tools_ContactSheet.h"
#include "Tools_ExtraFiles.h"
#include "Tools_FontWriter.h"
#include "Tools_OggWriter.h"
#include "Tools_ResourceTables.h"
#include "Tools_SheetPainter.h"
#include "Tools_SoundSynth.h"
#include "Tools_TaskPool.h"

namespace {

namespace fs = std::filesystem;

constexpr float kMusicQuality = 0.0f;
constexpr float kEffectQuality = 0.3f;
// Fixed stream serials: the bytes do not change from run to run.
constexpr int32_t kFirstOggSerial = 0x56454C00;

std::atomic<int> g_failures{0};

void Check(bool ok, const std::string& what) {
    if (ok)
        return;
    std::fprintf(stderr, "resource_generator: could not write %s\n", what.c_str());
    ++g_failures;
}

bool PrepareFolders(const fs::path& resources) {
    std::error_code error;
    // Only a folder named Resources is ever emptied.
    if (resources.filename() != "Resources") {
        std::fprintf(stderr, "resource_generator: the output folder must be named Resources\n");
        return false;
    }
    fs::remove_all(resources, error);
    for (const char* folder : {"Animations", "Sounds", "GameIcon", "Layers Collisions", "Cursors", "Skins"})
        fs::create_directories(resources / folder, error);
    for (const Tools::FontEntry& font : Tools::Fonts())
        fs::create_directories(resources / "Fonts" / font.name, error);
    return !error;
}

void WriteSounds(const std::string& resources, Tools::TaskPool& pool) {
    // Synthesis uses the engine's one generator, so it stays on this
    // thread; the encoding runs on the pool.
    for (size_t i = 0; i < Tools::Sounds().size(); ++i) {
        const Tools::SoundEntry& entry = Tools::Sounds()[i];
        auto sound = std::make_shared<Tools::SynthesisedSound>(Tools::Synthesise(i));
        const std::string path = resources + "/Sounds/" + entry.file;
        const int32_t serial = kFirstOggSerial + int32_t(i);
        pool.Submit([sound, path, serial, music = entry.music] {
            Check(Tools::WriteOggVorbis(path, sound->samples, sound->channels, Tools::kSampleRate, serial,
                                        music ? kMusicQuality : kEffectQuality),
                  path);
        });
    }
}

void WriteSheets(const std::string& resources, const std::string& contactSheetPath, Tools::LabelFonts& fonts,
                 Tools::TaskPool& pool) {
    Tools::SheetPainter painter(fonts);
    Tools::ContactSheet contactSheet(int32_t(Tools::Sheets().size()), fonts);
    for (size_t i = 0; i < Tools::Sheets().size(); ++i) {
        const Tools::SheetEntry& sheet = Tools::Sheets()[i];
        const std::string path = resources + "/Animations/" + sheet.file;
        Tools::Canvas canvas(sheet.columns * sheet.cellWidth, sheet.rows * sheet.cellHeight);
        if (!canvas.Valid()) {
            Check(false, path);
            continue;
        }
        painter.Paint(i, canvas);
        if (!contactSheetPath.empty())
            contactSheet.Add(int32_t(i), sheet.file, canvas.Surface());
        SDL_Surface* surface = canvas.Release();
        pool.Submit([surface, path] {
            Check(IMG_SavePNG(surface, path.c_str()) == 0, path);
            SDL_FreeSurface(surface);
        });
    }
    if (!contactSheetPath.empty())
        Check(contactSheet.Save(contactSheetPath), contactSheetPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <Resources folder> [contact sheet picture]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // Pictures of up to 16 MB come and go by the hundred: keep freed blocks
    // in the heap for the next one rather than mapping fresh pages each time.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    const fs::path resourcesPath = fs::path(argv[1]).lexically_normal();
    const std::string resources = resourcesPath.string();
    const std::string contactSheetPath = argc == 3 ? argv[2] : "";
    if (!PrepareFolders(resourcesPath))
        return 1;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "resource_generator: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    {
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        Tools::TaskPool pool(workers);
        Tools::LabelFonts labelFonts(std::string(QUARROW_DEJAVU_DIRECTORY) + "/DejaVuSans-Bold.ttf");
        WriteSounds(resources, pool);
        for (const Tools::FontEntry& font : Tools::Fonts())
            Check(Tools::WriteBitmapFont(font, QUARROW_DEJAVU_DIRECTORY, resources + "/Fonts/" + font.name), font.name);
        Check(Tools::WriteGameIcon(resources), Tools::kIconFile);
        Check(Tools::WriteCursor(resources), Tools::kCursorFile);
        Check(Tools::WriteSkin(resources), Tools::kSkinFile);
        Check(Tools::WriteStaticCollisionFiles(resources), "static collision files");
        WriteSheets(resources, contactSheetPath, labelFonts, pool);
        pool.Wait();
    }
    IMG_Quit();
    TTF_Quit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("resource_generator: %s in %.2f s\n", g_failures ? "FAILED" : "wrote Resources", seconds);
    return g_failures ? 1 : 0;
}
