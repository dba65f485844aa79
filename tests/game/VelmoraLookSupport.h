#pragma once
// Colours a screen read-back is checked against: each sheet's colour as the
// resource generator paints it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Tools_Canvas.h"
#include "Tools_ResourceTables.h"
#include "VelmoraTestSupport.h"

namespace VelmoraTest {

inline Tools::Rgba SheetColor(const std::string& file) {
    for (size_t index = 0; index < Tools::Sheets().size(); ++index) {
        if (file == Tools::Sheets()[index].file) {
            const Tools::Rgb rgb = Tools::SheetColor(index);
            return Tools::Opaque(rgb.r, rgb.g, rgb.b);
        }
    }
    ADD_FAILURE() << file;
    return Tools::Opaque(0, 0, 0);
}

inline bool IsNearColor(const Rgb& seen, const Tools::Rgba& expected, int tolerance = 2) {
    return std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
           std::abs(seen.b - expected.b) <= tolerance;
}

// Filtering may move a channel by a step or two.
inline void ExpectColor(const Rgb& seen, const Tools::Rgba& expected, const std::string& what) {
    EXPECT_LE(std::abs(seen.r - expected.r), 2) << what << ": r " << seen.r << " for " << int(expected.r);
    EXPECT_LE(std::abs(seen.g - expected.g), 2) << what << ": g " << seen.g << " for " << int(expected.g);
    EXPECT_LE(std::abs(seen.b - expected.b), 2) << what << ": b " << seen.b << " for " << int(expected.b);
}

}  // namespace VelmoraTest
