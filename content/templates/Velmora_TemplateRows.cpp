/*
 * Fills in template rows by chained calls: a static maker returns a fresh row by value, and each
 * setter changes that row and returns a reference to it, so the next call can follow in the same
 * expression. Animation appends and keeps the order of its calls, while the other setters
 * overwrite, so the last call wins.
 */
#include "Velmora_TemplateRows.h"

#include <utility>

std::vector<float> AnimationRow::FrameTimes() const {
    std::vector<float> list;
    // The runs are laid end to end: {2, 0.1f} then {1, 0.5f} gives 0.1, 0.1, 0.5. A count of 0
    // adds nothing; a negative one would become a huge size in the cast.
    for (const FrameRun& run : times)
        list.insert(list.end(), static_cast<size_t>(run.count), run.seconds);
    return list;
}

TemplateRow TemplateRow::Sprite(const char* objectName, const char* className) {
    TemplateRow row;
    row.name = objectName;
    row.className = className;
    return row;
}

TemplateRow TemplateRow::Sheet(const char* objectName, const char* className, const char* animation,
                               int32_t columns, int32_t rows, std::vector<FrameRun> times, int32_t actor) {
    // The chain yields a reference to a temporary row, so the result has to be returned by value.
    return Sprite(objectName, className)
        .Animation(animation, (std::string(animation) + ".png").c_str(), columns, rows, std::move(times))
        .ActorIndex(actor);
}

TemplateRow TemplateRow::Text(const char* objectName, const char* className, const char* fontPath,
                              const char* initialText) {
    TemplateRow row = Sprite(objectName, className);
    // A non-empty font is what makes IsText() true.
    row.font = fontPath;
    row.text = initialText;
    return row;
}

TemplateRow& TemplateRow::Animation(const char* animationName, const char* picture, int32_t columns, int32_t rows,
                                    std::vector<FrameRun> times) {
    animations.push_back({animationName, picture, columns, rows, std::move(times)});
    return *this;
}

TemplateRow& TemplateRow::Body(int32_t actor, int type, float thickness, int updateOnIdle) {
    hasBody = true;
    // Only the value 1 sets either flag. The actor given here is separate from actorIndex, which
    // stays as it was.
    body = {actor, type == 1, thickness, updateOnIdle == 1};
    return *this;
}

TemplateRow& TemplateRow::ActorIndex(int32_t index) {
    actorIndex = index;
    return *this;
}

TemplateRow& TemplateRow::Stopped() {
    playing = false;
    return *this;
}

TemplateRow& TemplateRow::Frame(uint32_t index) {
    frame = index;
    return *this;
}

TemplateRow& TemplateRow::NoLoop() {
    looping = false;
    return *this;
}

TemplateRow& TemplateRow::FlipHorizontal() {
    flipHorizontal = true;
    return *this;
}

TemplateRow& TemplateRow::FlipVertical() {
    flipVertical = true;
    return *this;
}

TemplateRow& TemplateRow::Hidden() {
    visible = false;
    return *this;
}

TemplateRow& TemplateRow::Scale(float x, float y) {
    scaleX = x;
    scaleY = y;
    return *this;
}

TemplateRow& TemplateRow::Z(float depth) {
    z = depth;
    return *this;
}
