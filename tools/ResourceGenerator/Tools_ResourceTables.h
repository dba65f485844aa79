#pragma once
// What the game's Resources folder holds: every sprite sheet with its grid
// and cell, every sound with its role and recipe, the bitmap fonts and the
// fixed extras. The generator writes exactly these files; the tests read
// them back against the same tables.

#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// How a sheet is drawn.
enum class SheetKind {
    Background,    // opaque full screen, tiles vertically
    Mist,          // semi-transparent wisps, tiles vertically
    Screen,        // opaque full-screen page with a title
    PauseOverlay,  // one central panel, the rest transparent
    HpLowOverlay,  // red vignette around a transparent centre
    BorderOverlay, // opaque side panels, transparent middle
    BlackPixel,    // exactly one opaque black pixel
    Logo,          // a name on an opaque plate
    Ship,          // triangle pointing up
    Enemy,         // disc on the collision circle with a nose pointing down
    Bullet,        // disc of the collision radius
    Arrow,         // arrow pointing down
    Flame,         // flame pointing down
    Burst,         // ring that grows, then fades
    Ice,           // frame 0 a block, then shards
    Shield,        // whole, cracked, badly cracked ring
    Meteor,        // rock falling to the centre at frame 20
    Wave,          // water column strongest in frames 15 to 25
    Card,          // frame i: card kind i in its colour with its digit
    Button,        // frame 0 dark box with label, frame 1 bright
    Radio,         // frame 0 empty circle, frame 1 filled
    Bar,           // flat bar; with two frames the second is the hit flash
    Banner,        // a word on a transparent strip
};

struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

struct SheetEntry {
    const char* file;  // below Animations/
    int32_t columns;
    int32_t rows;
    int32_t frames;    // cells used, row by row from the top-left
    int32_t cellWidth;
    int32_t cellHeight;
    SheetKind kind;
    // Collision circle in the frame, origin at the cell's centre, y up; a
    // zero radius where the sprite has none.
    float circleX;
    float circleY;
    float circleRadius;
    const char* label;  // text on buttons, screens and logos
};

enum class SoundRecipe {
    Music,      // chord loop
    Pop,        // short sine pop
    Blip,       // downward sine blip
    Thumps,     // two low thumps
    Roar,       // saw sweep with noise
    NoiseBurst, // enveloped noise
    Sweep,      // sine sweep from startHz to endHz
    Chime,      // bell partials
    NoiseLoop,  // seamless noise loop
};

struct SoundEntry {
    const char* file;  // below Sounds/
    bool music;        // stereo and streamed; effects are mono and load whole
    SoundRecipe recipe;
    float seconds;
    float startHz;     // dominant pitch of a music track; sweep start
    float endHz;       // sweep end
};

struct FontEntry {
    const char* name;      // folder and file name below Fonts/
    const char* ttfFile;   // DejaVu face rendered into the page
    int32_t pointSize;
    int32_t cellSize;
    int32_t pageSide;
};

constexpr int32_t kSampleRate = 44100;
// Decoded bytes from which on the sound engine streams a file; smaller
// sounds load whole.
constexpr int32_t kStreamingThreshold = 262144;

const std::vector<SheetEntry>& Sheets();
const std::vector<SoundEntry>& Sounds();
const std::vector<FontEntry>& Fonts();
// "Layers Collisions/level{L}_layer{M}.txt" for every level's layers.
std::vector<std::string> StaticCollisionFiles();
// Every other file, relative to Resources/.
constexpr const char* kIconFile = "GameIcon/GameIcon.ico";
constexpr const char* kCursorFile = "Cursors/Arrow.png";
constexpr const char* kSkinFile = "Skins/White.png";
constexpr int32_t kCursorSide = 32;
constexpr int32_t kSkinSide = 8;

// The flat body colour of a sheet: a hue of its own per row of the table.
Rgb SheetColor(size_t sheetIndex);
// The four card kinds' colours.
Rgb CardColor(int32_t kind);

}  // namespace Tools
