#pragma once
// The root of the GUI: updated after input sampling, rendered last in the
// frame, cleared at a level switch. This build has no controls: rendering
// draws the frame's screen items.

namespace GUI {

class HUD {
public:
    // The new HUD becomes the instance.
    HUD();
    ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    void Update(float dt);
    void Render();
    // Every control and form goes; the frame's screen items are dropped.
    void Clear();

    static HUD* GetInstance();
};

}  // namespace GUI
