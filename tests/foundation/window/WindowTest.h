#pragma once
// Fixture of the tests that open real windows: they need an X display
// (Xvfb in the test runs).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "PAL_Window.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 0);
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X display (run under xvfb-run)";
        DiscardEvents();
    }
    void TearDown() override { DiscardEvents(); }

    static void DiscardEvents() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Queues a window event for the window, as SDL would on a change.
    static void PushWindowEvent(const PAL::Window& window, SDL_WindowEventID id, int32_t data1 = 0,
                                int32_t data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window.GetHandle());
        event.window.event = static_cast<uint8_t>(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    static SDL_Rect UsableArea() {
        SDL_Rect area{};
        SDL_GetDisplayUsableBounds(0, &area);
        return area;
    }
};
