#pragma once
// Picture fixtures written by the tests themselves into a temporary folder:
// PNG, BMP and JPEG through SDL2_image, raw surface files byte by byte, and
// a watch that tells whether anything opened a file in the folder.

#include <SDL.h>
#include <SDL_image.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace RenderingTest {

// RGBA bytes, top row first.
struct PictureData {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    PictureData(int32_t width, int32_t height) : width(width), height(height), pixels(size_t(width) * height * 4) {}

    uint8_t* At(int32_t x, int32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }
    void Set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* pixel = At(x, y);
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    }
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Set(x, y, r, g, b, a);
    }
};

class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/quarrow_rendering_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

enum class PictureKind { kPng, kBmp, kJpeg };

inline bool WritePicture(const std::string& path, const PictureData& picture, PictureKind kind) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    int result = -1;
    switch (kind) {
        case PictureKind::kPng:
            result = IMG_SavePNG(surface, path.c_str());
            break;
        case PictureKind::kBmp:
            result = SDL_SaveBMP(surface, path.c_str());
            break;
        case PictureKind::kJpeg:
            result = IMG_SaveJPG(surface, path.c_str(), 100);
            break;
    }
    SDL_FreeSurface(surface);
    return result == 0;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void AppendInt32(std::vector<uint8_t>& bytes, int32_t value) {
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(bits >> shift));
}

// A raw surface file: format, width, height and pitch, then the pixels.
inline std::vector<uint8_t> RawSurfaceBytes(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes;
    AppendInt32(bytes, 0);
    AppendInt32(bytes, width);
    AppendInt32(bytes, height);
    AppendInt32(bytes, width * 4);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Counts every open of the folder or of a file in it.
class FileAccessWatch {
public:
    explicit FileAccessWatch(const std::string& folder) {
        descriptor = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(descriptor, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~FileAccessWatch() { close(descriptor); }

    int CountEvents() {
        alignas(inotify_event) char buffer[4096];
        int events = 0;
        for (;;) {
            const ssize_t length = read(descriptor, buffer, sizeof buffer);
            if (length <= 0)
                return events;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                ++events;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int descriptor = -1;
};

// Runs with the current directory in the folder, so that relative names
// resolve there.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

}  // namespace RenderingTest
