#pragma once
// Stream body, little-endian (points are 2 x f32, colours and rectangles
// 4 x f32, lists a u32 count then object references):
//   position, rectangle, clientRectangle, visibleRectangle, visibleClientRectangle
//   children, pendingRemovals (lists); parent, lastAddedChild, activeChild (references)
//   name (string); cursor (reference); modulationColor, textModulationColor; opacity f32
//   visible, enabled, tabStop, focused, needsFirstUpdate (u8); tabIndex i32
//   text, fontName, skinName (strings); z f32; clipMode, currentTabIndex, previousTabIndex (i32)
//   userData (reference); tabOrder (list); width, height f32; previousMousePosition
//   mouseEntered, pressed, activateParent, clickPending (u8)
//   doubleClickMinTime, doubleClickMaxTime, clickTimer (f32); clickOnReturn, mouseOver (u8)
//   mousePosition; frontChild (reference)
// Event handlers, the font and the text item are not stored.
// The base of every GUI element: a position relative to its parent's client
// area, a size, the rectangles derived from them, children, a text with a
// font, a skin name, colours, opacity, visibility, enabled state, a cursor,
// keyboard focus and tab order, and thirteen events. A plain control draws
// nothing; subclasses draw in PostUpdateHook.
//
// Coordinates are window client coordinates, origin bottom-left, y up. The
// control reacts to input only inside Update, which the HUD runs for every
// top-level control and every control runs for its children.

#include <cstdint>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Engine_BitmapFont.h"
#include "Engine_StringRenderContext.h"
#include "Gui_Cursor.h"
#include "Gui_EventHandler.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"

namespace GUI {

class Control : public Core::Object {
    CORE_DECLARE_CLASS(Control)

public:
    static constexpr const char* kScriptName = "Control";
    // Engine key codes read by controls.
    static constexpr int32_t kTabKey = 7;
    static constexpr int32_t kReturnKey = 9;

    enum ClipMode : int32_t { kNotClipped = 0, kClipToParent = 1, kClipToParentClient = 2 };

    Control() : Control(Math::Point2D(0.0f, 0.0f), Math::Point2D(64.0f, 64.0f)) {}
    Control(const Math::Point2D& position, const Math::Point2D& size);
    ~Control() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // ---- Overridable operations ----
    virtual void SetPosition(const Math::Point2D& point);
    virtual void SetText(const Core::String& value) { text = value; }
    virtual const Core::String& GetText() const { return text; }
    virtual void SetVisible(bool value);
    virtual void SetFont(const Core::String& fontName);
    virtual void SetModulationColor(const Math::Color& value) { modulationColor = value; }
    virtual void SetOpacity(float value);
    virtual void SetEnabled(bool value);
    virtual void RaiseClick() { Click.Invoke(this); }
    virtual void RaiseDoubleClick() { DoubleClick.Invoke(this); }
    virtual void RaiseSpareEvent() { SpareEvent.Invoke(this); }
    virtual void RaiseAfterClick() { AfterClick.Invoke(this); }
    virtual void RaiseAfterDoubleClick() { AfterDoubleClick.Invoke(this); }
    virtual void RaiseMouseEnter() { MouseEnter.Invoke(this); }
    virtual void RaiseMouseHover() { MouseHover.Invoke(this); }
    virtual void RaiseMouseLeave() { MouseLeave.Invoke(this); }
    virtual void RaiseMouseMove(const MouseEventArgs& args) { MouseMove.Invoke(this, args); }
    virtual void RaiseMouseUp(const MouseEventArgs& args) { MouseUp.Invoke(this, args); }
    virtual void RaiseMouseDown(const MouseEventArgs& args);
    virtual void RaiseSpareArgEvent(void* argument) { SpareArgEvent.Invoke(this, argument); }
    virtual void RaiseResize() { Resize.Invoke(this); }
    virtual void SetSkin() {}
    virtual void OnFontChanged() {}
    virtual void OnReleaseFocus() {}
    virtual void UpdateHook(float) {}
    virtual void PostUpdateHook(float) {}
    virtual bool IsMouseOver() const { return mouseOver; }
    virtual Math::Point2D GetClientOffset() const { return Math::Point2D(0.0f, 0.0f); }
    virtual void UpdatePosition();
    virtual void StampUpdate();
    virtual void OnEnabledChanged() {}
    virtual void OnOpacityChanged() {}
    virtual void GainFocus();
    virtual void LoseFocus();
    virtual void FocusNext();
    virtual bool SelectNextTabStop();
    virtual bool SelectTabIndex(int32_t index);
    virtual void ApplyTabFocus();
    virtual void FocusFirstTabStop();
    virtual void LateUpdateHook(float) {}
    virtual void UpdateClientRectangle() { clientRectangle = rectangle; }

    // ---- Hierarchy and layout ----
    Math::Point2D GetAbsolutePosition() const;
    void UpdateLayout();
    void UpdateVisibleRectangles();
    NRectangle GetClipRectangle() const;
    bool IsEffectivelyVisible() const;
    bool IsEffectivelyEnabled() const;
    float GetEffectiveOpacity() const;
    // Refuses null, the control itself and any of its ancestors.
    bool AddControl(Control* child);
    Control* GetChild(size_t index) const { return index < children.size() ? children[index].Get() : nullptr; }
    size_t GetChildCount() const { return children.size(); }
    Control* FindChild(const Core::String& childName) const;
    Control* GetParent() const { return parent; }
    bool IsAncestorOf(const Control* control) const;
    void SetSkinName(const Core::String& value);
    const Core::String& GetSkinName() const { return skinName; }
    void SetControlSize(float newWidth, float newHeight);
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    void SetClipMode(int32_t mode) { clipMode = mode; }
    void SetClickOnReturn(bool value) { clickOnReturn = value; }
    void BringToFront();
    void ResetZ();
    void SetFrontChild(Control* child) { frontChild = child; }

    // ---- Input, focus and tab order ----
    void Update(float dt);
    bool PassesModalFilter() const;
    bool IsHovered() const;
    void SetTabStop(bool value);
    bool GetTabStop() const { return tabStop; }
    void SetTabIndex(int32_t value) { tabIndex = value; }
    int32_t GetTabIndex() const { return tabIndex; }
    void SortTabOrder();
    // When no child radio button is checked, checks the first enabled one.
    void EnsureRadioChecked();
    bool IsFocused() const { return focused; }
    void ProcessPendingRemovals();
    // Queued by the HUD when a child is destroyed.
    void AddPendingRemoval(Control* child) { pendingRemovals.emplace_back(child); }
    // Lets go of every control this one holds: children, pending removals,
    // tab order and front child (a form also its close button). A destroyed
    // control keeps none, and neither does one a stream read but the GUI did
    // not take, so that no cycle of them outlives its last outside holder.
    virtual void ReleaseHeldControls();
    // Adds the controls this one holds besides its children; in a sound GUI
    // each of them is one of its children.
    virtual void ListHeldControls(std::vector<const Control*>& held) const;

    // ---- Plain state ----
    const Math::Point2D& GetPosition() const { return position; }
    const NRectangle& GetRectangle() const { return rectangle; }
    const NRectangle& GetClientRectangle() const { return clientRectangle; }
    const NRectangle& GetVisibleRectangle() const { return visibleRectangle; }
    const NRectangle& GetVisibleClientRectangle() const { return visibleClientRectangle; }
    float GetZ() const { return z; }
    void SetZ(float value) { z = value; }
    float GetOpacity() const { return opacity; }
    bool GetVisible() const { return visible; }
    bool GetEnabled() const { return enabled; }
    const Core::String& GetName() const { return name; }
    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetFontName() const { return fontName; }
    Engine::BitmapFont* GetFont() const { return font; }
    Engine::StringRenderContext& GetTextItem() const { return *textItem; }
    Cursor* GetCursor() const { return cursor; }
    const Math::Color& GetModulationColor() const { return modulationColor; }
    const Math::Color& GetTextModulationColor() const { return textModulationColor; }
    void SetTextModulationColor(const Math::Color& value) { textModulationColor = value; }
    Core::Object* GetUserData() const { return userData; }
    void SetUserData(Core::Object* value) { userData = value; }
    const std::vector<Core::SmartPointer<Control>>& GetTabOrder() const { return tabOrder; }
    Control* GetActiveChild() const { return activeChild; }

    // The "Control" method table.
    static const ScriptMethodEntry scriptMethods[];

    EventHandlerList Click;
    EventHandlerList DoubleClick;
    EventHandlerList SpareEvent;
    EventHandlerList AfterClick;
    EventHandlerList AfterDoubleClick;
    EventHandlerList MouseEnter;
    EventHandlerList MouseHover;
    EventHandlerList MouseLeave;
    MouseEventHandlerList MouseMove;
    MouseEventHandlerList MouseUp;
    MouseEventHandlerList MouseDown;
    ArgEventHandlerList SpareArgEvent;
    EventHandlerList Resize;

protected:
    Math::Point2D position;
    NRectangle rectangle;
    NRectangle clientRectangle;
    NRectangle visibleRectangle;
    NRectangle visibleClientRectangle;
    std::vector<Core::SmartPointer<Control>> children;
    std::vector<Core::SmartPointer<Control>> pendingRemovals;
    Control* parent = nullptr;
    Control* lastAddedChild = nullptr;
    Control* activeChild = nullptr;
    Core::String name;
    Core::SmartPointer<Cursor> cursor;
    Math::Color modulationColor{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color textModulationColor{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    uint8_t visible = 1;
    uint8_t enabled = 1;
    uint8_t tabStop = 1;
    uint8_t focused = 0;
    uint8_t needsFirstUpdate = 1;
    int32_t tabIndex = 0;
    Core::String text;
    Core::String fontName;
    Core::SmartPointer<Engine::BitmapFont> font;
    Core::SmartPointer<Engine::StringRenderContext> textItem;
    Core::String skinName;
    float z = 0.0f;
    int32_t clipMode = kClipToParentClient;
    int32_t currentTabIndex = -1;
    int32_t previousTabIndex = -1;
    Core::Object* userData = nullptr;
    std::vector<Core::SmartPointer<Control>> tabOrder;
    float width = 0.0f;
    float height = 0.0f;
    Math::Point2D previousMousePosition;
    uint8_t mouseEntered = 0;
    uint8_t pressed = 0;
    uint8_t activateParent = 0;
    uint8_t clickPending = 0;
    float doubleClickMinTime = 0.1f;
    float doubleClickMaxTime = 0.5f;
    float clickTimer = 0.0f;
    uint8_t clickOnReturn = 1;
    uint8_t mouseOver = 0;
    Math::Point2D mousePosition;
    Core::SmartPointer<Control> frontChild;

    // Whether a HUD is loading: it checks the whole tree it reads, refuses an
    // unsound one and makes the controls it does not take let go.
    static bool IsReadByHud();
    // After a load anywhere else: cuts a parent chain that loops back to this
    // control and drops from the lists every control that is not one of its
    // own children.
    void KeepOnlyOwnChildren(Core::File& file);

private:
    bool IsEligibleTabStop(size_t index) const;
    void UpdateMouse();
    void Hover();
    void Move();
    void Press();
    void Release();
    void RecordActivated();
    void ReactivateActiveChild();
    void NotifyEnabledChanged();
    void NotifyOpacityChanged();
};

// Reads a reference list of controls; entries of another class are dropped.
void ReadControlList(Core::File& file, std::vector<Core::SmartPointer<Control>>& list);

// The GUI update counter: reset by the HUD each frame, raised by each
// control's update and stamped into it as its z.
float& GuiUpdateCounter();

}  // namespace GUI
