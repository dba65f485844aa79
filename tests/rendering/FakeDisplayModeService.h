/*
 * Lets tests of display mode handling run without touching a real screen. A test builds the fake,
 * installs it through the scoped guard, runs the code under test, then reads the recorded calls.
 */
#pragma once
// A display that offers a given list of modes and records every test,
// switch and restore asked of it.

#include <vector>

#include "Renderer_DisplayModes.h"

namespace RenderingTest {

class FakeDisplayModeService : public Renderer::DisplayModeService {
public:
    explicit FakeDisplayModeService(std::vector<Renderer::DisplayMode> modes,
                                    Renderer::DisplayMode desktop = {1024, 768, 32, 60})
        : modes(std::move(modes)), desktop(desktop) {}

    bool GetMode(int32_t index, Renderer::DisplayMode& mode) override {
        // Past either end it returns false and leaves mode untouched, so a caller can count up
        // from 0 until it fails.
        if (index < 0 || size_t(index) >= modes.size())
            return false;
        mode = modes[size_t(index)];
        return true;
    }
    bool GetDesktopMode(Renderer::DisplayMode& mode) override {
        mode = desktop;
        return true;
    }
    bool TestMode(const Renderer::DisplayMode& mode) override {
        tested.push_back(mode);
        return acceptModes;
    }
    bool SwitchToMode(PAL::Window*, const Renderer::DisplayMode& mode) override {
        switched.push_back(mode);
        return acceptModes;
    }
    bool RestoreDesktopMode(PAL::Window*) override {
        ++restoreCount;
        return true;
    }

    std::vector<Renderer::DisplayMode> modes;
    Renderer::DisplayMode desktop;
    // Answers both tests and switches; refused requests are still recorded.
    bool acceptModes = true;
    std::vector<Renderer::DisplayMode> tested;
    std::vector<Renderer::DisplayMode> switched;
    int restoreCount = 0;
};

// Installs a fake display for the life of a test.
class ScopedDisplayModeService {
public:
    // Only the address is handed over, so the service must outlive this guard.
    explicit ScopedDisplayModeService(Renderer::DisplayModeService& service) {
        Renderer::SetDisplayModeService(&service);
    }
    // Sets null rather than the previous service, so guards do not nest.
    ~ScopedDisplayModeService() { Renderer::SetDisplayModeService(nullptr); }
};

}  // namespace RenderingTest
