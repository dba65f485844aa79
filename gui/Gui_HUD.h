#pragma once
// The root of the GUI. It owns the top-level controls, registers every
// control for hit testing, remembers which control is active, focused,
// pressed, hovered and modal, runs the per-frame GUI update after input
// sampling and has the render queue draw the GUI as the frame's last step.
// Destruction in the GUI is deferred to the end of the HUD's update.
//
// Stream, little-endian: forms, formsPendingRemoval, allControls,
// deferredDestroys (u32 count, then object references); defaultCursor and
// the seven control pointers (object references); cursorVisible,
// systemCursorShown (u8); the GUI update counter (f32); the drawing object's
// record; the cursor manager's body; the mouse position (2 x f32).
//
// The seven control pointers hold no reference: every path that takes a
// control out of the GUI clears them first (ForgetControl).

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Gui_Control.h"
#include "Gui_Cursor.h"
#include "Gui_Graphics.h"

namespace GUI {

class HUD {
public:
    static constexpr const char* kScriptName = "HUD";

    // The new HUD becomes the instance and publishes its drawing object.
    HUD();
    virtual ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    static HUD* GetInstance();

    virtual void PushToScript(lua_State* state);

    virtual void Update(float dt);
    virtual void Render();
    // Every control goes; the frame's screen items are dropped.
    virtual void Clear();

    // The whole GUI state. Load appends to the lists (clear first); on a
    // damaged stream it stops at the first bad item, leaves the HUD cleared
    // and answers false. Controls the stream made that the GUI does not take
    // hold no other control and live until the stream closes.
    void Save(Core::File& file) const;
    bool Load(Core::File& file);

    // Top-level controls and the registry.
    void AddForm(Control* form);
    Control* GetForm(const Core::String& name) const;
    const std::vector<Core::SmartPointer<Control>>& GetForms() const { return forms; }
    const std::vector<Control*>& GetAllControls() const { return allControls; }
    void RegisterControl(Control* control);
    void RemoveControl(Control* control);
    void ForgetControl(Control* control);
    void DeferDestroy(Control* control);
    void QueueFormRemoval(Control* control);

    Control* GetActiveForm() const { return activeForm; }
    void SetActiveForm(Control* control) { activeForm = control; }
    Control* GetFocusedControl() const { return focusedControl; }
    void SetFocusedControl(Control* control) { focusedControl = control; }
    Control* GetPressedControl() const { return pressedControl; }
    Control* GetHoveredControl() const { return hoveredControl; }
    Control* GetModalForm() const { return modalForm; }
    void SetModalForm(Control* control);
    void SetPendingFrontForm(Control* control) { pendingFrontForm = control; }
    Control* GetActivatedControl() const { return activatedControl; }
    void SetActivatedControl(Control* control) { activatedControl = control; }
    void SetCursorVisible(bool visible) { cursorVisible = visible; }
    bool IsCursorVisible() const { return cursorVisible; }
    bool IsLoading() const { return loading; }
    // While loading, every control made is noted until it dies, so that the
    // ones the GUI does not take can be let go of at the end.
    void NoteControlRead(Control* control);
    void ForgetControlRead(Control* control);
    Graphics& GetGraphics() const { return *graphics; }
    Cursor* GetDefaultCursor() const { return defaultCursor; }

    // Starts the modal form's flashing; a plain control has nothing to flash.
    virtual void FlashModalForm();

    Control* FindControlUnderCursor() const;
    Control* FindTopmostTopLevel() const;
    static bool CompareByZ(const Control* a, const Control* b) { return a->GetZ() < b->GetZ(); }

    // The "HUD" method table.
    static const ScriptMethodEntry scriptMethods[];

private:
    void UpdateSystemCursor();
    void DestroyControl(Control* control);
    void DetachSubtree(Control* control);
    // Whether the forms make a tree whose every control holds only its own
    // children, and every list and pointer names a control of it.
    bool IsSoundTree(std::unordered_set<const Control*>& tree) const;
    // Hands the controls read but not in the tree to the stream, to live until
    // it closes, and has them let go of what they hold.
    void ReleaseStrayControls(Core::File& file, const std::unordered_set<const Control*>& tree);

    std::vector<Core::SmartPointer<Control>> forms;
    std::vector<Core::SmartPointer<Control>> formsPendingRemoval;
    std::vector<Control*> allControls;
    std::vector<Control*> deferredDestroys;
    std::unique_ptr<Graphics> graphics;
    Core::SmartPointer<CursorManager> cursorManager;
    Core::SmartPointer<Cursor> defaultCursor;
    Control* activeForm = nullptr;
    Control* activatedControl = nullptr;
    Control* focusedControl = nullptr;
    Control* pressedControl = nullptr;
    Control* hoveredControl = nullptr;
    Control* pendingFrontForm = nullptr;
    Control* modalForm = nullptr;
    uint8_t cursorVisible = 1;
    uint8_t systemCursorShown = 0;
    uint8_t loading = 0;
    std::vector<Control*> controlsRead;
};

}  // namespace GUI
