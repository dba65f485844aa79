#pragma once
// The files beside the sprite sheets: the window icon, the HUD's cursor and
// skin picture, and the empty static collision files of every level layer.

#include <string>

namespace Tools {

// Each writes below the Resources folder given and returns false on failure.
bool WriteGameIcon(const std::string& resources);
bool WriteCursor(const std::string& resources);
bool WriteSkin(const std::string& resources);
bool WriteStaticCollisionFiles(const std::string& resources);

}  // namespace Tools
