#pragma once
// The row form in which every level's templates are written: a template's
// object name and class, its animations (or its font and text), its
// collision body and actor index, the display settings that differ from the
// usual values, and its z-order. A level's composition then places rows in
// creation order at their positions.
//
// Usual values, which rows leave out: playing, frame 0, looping, no
// mirroring, visible, scale (1, 1); every template also gets opacity 1,
// animation 0, speed 1, life time 0, rotation 0 and centre (0, 0).

#include <cstdint>
#include <string>
#include <vector>

// Frames of one time: 20 frames of 0.001 s is {20, 0.001f}.
struct FrameRun {
    int count;
    float seconds;
};

struct AnimationRow {
    std::string name;
    std::string picture;
    int32_t columns;
    int32_t rows;
    std::vector<FrameRun> times;

    // The frame times one by one, in order.
    std::vector<float> FrameTimes() const;
};

// A body tests the actor's geometry (type 1) or its rectangle only (type 0).
struct BodyRow {
    int32_t actor;
    bool geometry;
    float thickness;
    bool updateOnIdle;
};

class TemplateRow {
public:
    static TemplateRow Sprite(const char* objectName, const char* className);
    // A sprite of one animation named after its picture "<animation>.png",
    // with its collision actor index: the form nearly every row takes.
    static TemplateRow Sheet(const char* objectName, const char* className, const char* animation, int32_t columns,
                             int32_t rows, std::vector<FrameRun> times, int32_t actor);
    static TemplateRow Text(const char* objectName, const char* className, const char* fontPath,
                            const char* initialText);

    TemplateRow& Animation(const char* animationName, const char* picture, int32_t columns, int32_t rows,
                           std::vector<FrameRun> times);
    TemplateRow& Body(int32_t actor, int type, float thickness, int updateOnIdle);
    TemplateRow& ActorIndex(int32_t index);
    TemplateRow& Stopped();
    TemplateRow& Frame(uint32_t index);
    TemplateRow& NoLoop();
    TemplateRow& FlipHorizontal();
    TemplateRow& FlipVertical();
    TemplateRow& Hidden();
    TemplateRow& Scale(float x, float y);
    TemplateRow& Z(float depth);

    bool IsText() const { return !font.empty(); }

    std::string name;
    std::string className;
    std::vector<AnimationRow> animations;
    bool hasBody = false;
    BodyRow body{};
    int32_t actorIndex = -1;
    bool playing = true;
    uint32_t frame = 0;
    bool looping = true;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool visible = true;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float z = 0.0f;
    // Texts only: a path below the game's folder without extension, and the
    // initial string.
    std::string font;
    std::string text;
};

// A row placed in a level, in creation order, at the row's z-order or at
// one of the level's own.
struct Placement {
    Placement(const TemplateRow& row, float x, float y) : row(&row), x(x), y(y), z(row.z) {}
    Placement(const TemplateRow& row, float x, float y, float z) : row(&row), x(x), y(y), z(z) {}

    const TemplateRow* row;
    float x;
    float y;
    float z;
};
