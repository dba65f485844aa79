/*
 * Runs a tree of GUI elements in which a parent holds its children by smart pointer and each child
 * names its parent by a plain one. Layout flows downwards: position and size give the rectangles,
 * and these are clipped against the parent's, so a parent must be laid out before its children.
 * Once a frame, Update compares the mouse with the previous frame, turns the differences into
 * Raise calls and then updates the children. Focus is split between each parent's tab order with
 * its two indices and the HUD, which names the hovered, pressed, focused and active controls. Load
 * reads the fields in the order Save writes them, then drops links that do not fit the tree.
 */
#include "Gui_Control.h"

#include <algorithm>
#include <unordered_set>

#include "Engine_RenderingApplication.h"
#include "Gui_Graphics.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "Gui_ResourcePaths.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Internal_ControlSupport.h"

namespace GUI {

CORE_DEFINE_CLASS(Control, "GUI::Control", "Gui_Control")

namespace {

// May be null, so callers test the result and carry on without a HUD.
HUD* Hud() { return HUD::GetInstance(); }

// Takes the HUD getter as a member pointer, so the hovered and the pressed control share one test.
// Without a HUD the answer is no.
bool IsHudPointer(Control* (HUD::*getter)() const, const Control* control) {
    const HUD* hud = Hud();
    return hud && (hud->*getter)() == control;
}

// Compares addresses and never follows the pointer, so it can also be asked about a plain pointer
// whose control may already be gone.
template <class List>
bool Contains(const List& list, const Control* control) {
    return std::find_if(list.begin(), list.end(), [control](const auto& entry) { return entry == control; }) !=
           list.end();
}

bool MouseIs(bool (Input::Mouse::*query)(int32_t) const, int32_t button) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && (mouse->*query)(button);
}

// Covers buttons 0, 1 and 2; with no mouse present each query answers no.
bool AnyMouseButton(bool (Input::Mouse::*query)(int32_t) const) {
    return MouseIs(query, 0) || MouseIs(query, 1) || MouseIs(query, 2);
}

bool KeyTriggered(int32_t key) {
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard && keyboard->IsTriggered(key);
}

}  // namespace

float& GuiUpdateCounter() {
    static float counter = 0.0f;
    return counter;
}

Control::Control(const Math::Point2D& position, const Math::Point2D& size)
    : position(position),
      cursor(new ("Gui_Control", __LINE__) Cursor(GetCursorFile("Arrow.png"))),
      textItem(new ("Gui_Control", __LINE__) Engine::StringRenderContext()),
      width(size.x),
      height(size.y) {
    cursor->SetHotspot(Math::Point2D(0.0f, Cursor::kSize));
    // Inside a constructor virtual calls stay at this class, so the client rectangle starts equal
    // to the full one even when a subclass overrides UpdateClientRectangle. There is no parent
    // yet, so nothing is clipped.
    UpdateLayout();
    // Paired with ForgetControlRead in the destructor, so the HUD is told of both ends of a
    // control's life.
    if (HUD* hud = Hud())
        hud->NoteControlRead(this);
}

Control::~Control() {
    if (HUD* hud = Hud())
        hud->ForgetControlRead(this);
}

void Control::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// ---- Hierarchy and layout ----

Math::Point2D Control::GetAbsolutePosition() const {
    if (!parent)
        return position;
    // The sum repeats up the parent chain, which therefore must not loop. A control at (10, 20) in
    // a top-level parent at (100, 50) with client offset (4, 4) lands at (114, 74).
    const Math::Point2D offset = parent->GetClientOffset();
    const Math::Point2D origin = parent->GetAbsolutePosition();
    return Math::Point2D(offset.x + origin.x + position.x, offset.y + origin.y + position.y);
}

// The order matters: the client rectangle comes from the new rectangle, the visible ones from
// both, and the children clip against the visible ones, so they go last.
void Control::UpdateLayout() {
    const Math::Point2D absolute = GetAbsolutePosition();
    rectangle = NRectangle(absolute.x, absolute.y, width, height);
    UpdateClientRectangle();
    UpdateVisibleRectangles();
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdateLayout();
}

// The parent's visible rectangles are already clipped by its own ancestors, so one intersection
// with the direct parent is enough. A control that is not clipped, or has no parent, keeps its
// full rectangles.
void Control::UpdateVisibleRectangles() {
    visibleRectangle = rectangle;
    visibleClientRectangle = clientRectangle;
    if (clipMode == kNotClipped || !parent)
        return;
    NRectangle clip;
    if (clipMode == kClipToParentClient)
        clip = parent->visibleClientRectangle;
    else if (clipMode == kClipToParent)
        clip = parent->visibleRectangle;
    // With no overlap the visible part becomes a default rectangle instead of keeping the full one
    // set above.
    if (!NRectangle::Intersect(visibleRectangle, rectangle, clip))
        visibleRectangle = NRectangle();
    if (!NRectangle::Intersect(visibleClientRectangle, clientRectangle, clip))
        visibleClientRectangle = NRectangle();
}

NRectangle Control::GetClipRectangle() const {
    if (!parent)
        return NRectangle(0.0f, 0.0f, float(GetScreenWidth()), float(GetScreenHeight()));
    return clipMode == kClipToParentClient ? parent->visibleClientRectangle : parent->visibleRectangle;
}

// One hidden ancestor hides the whole subtree, while the own flags of the controls below it stay
// unchanged.
bool Control::IsEffectivelyVisible() const { return visible && (!parent || parent->IsEffectivelyVisible()); }

bool Control::IsEffectivelyEnabled() const { return enabled && (!parent || parent->IsEffectivelyEnabled()); }

// Opacities multiply down the chain: 0.5 inside a parent of 0.5 gives 0.25. A fully opaque parent
// leaves the control's own value.
float Control::GetEffectiveOpacity() const {
    if (!parent)
        return opacity;
    const float parentOpacity = parent->GetEffectiveOpacity();
    return parentOpacity < 1.0f ? parentOpacity * opacity : opacity;
}

// Starts at the parent, so a control is not its own ancestor; null gives false.
bool Control::IsAncestorOf(const Control* control) const {
    for (const Control* up = control ? control->parent : nullptr; up; up = up->parent) {
        if (up == this)
            return true;
    }
    return false;
}

bool Control::AddControl(Control* child) {
    // A control among its own descendants would make every walk endless.
    if (!child || child == this || child->IsAncestorOf(this))
        return false;
    child->parent = this;
    children.emplace_back(child);
    if (child->tabStop)
        tabOrder.emplace_back(child);
    // Also renumbers the tab indices, so the child's tabIndex may differ after this call from the
    // value set before it.
    SortTabOrder();
    // Needs the parent link set above: the child's absolute position and clipping now depend on
    // its new parent.
    child->UpdatePosition();
    lastAddedChild = child;
    if (HUD* hud = Hud())
        hud->RegisterControl(child);
    return true;
}

// Searches direct children only and returns the first match in list order, so with duplicate names
// the later ones are not found.
Control* Control::FindChild(const Core::String& childName) const {
    for (const Core::SmartPointer<Control>& child : children) {
        if (child->name == childName)
            return child;
    }
    return nullptr;
}

void Control::SetSkinName(const Core::String& value) {
    // Setting the same name again does not run SetSkin.
    if (value == skinName)
        return;
    skinName = value;
    SetSkin();
}

void Control::SetControlSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
    RaiseResize();
}

void Control::SetPosition(const Math::Point2D& point) {
    position = point;
    // This pass moves the children while this control's rectangles are still the old ones. Their
    // absolute positions come out right, since those are summed from positions, but their clipping
    // still uses the old area.
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdatePosition();
    const Math::Point2D absolute = GetAbsolutePosition();
    rectangle = NRectangle(absolute.x, absolute.y, width, height);
    UpdateClientRectangle();
    UpdateVisibleRectangles();
    // Now that this control's visible rectangles are current, a second pass gives the children the
    // right clipping.
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdateLayout();
}

void Control::UpdatePosition() {
    if (parent)
        SetPosition(position);
    for (const Core::SmartPointer<Control>& child : children)
        child->UpdatePosition();
}

void Control::SetVisible(bool value) {
    visible = value;
    if (parent && focused && enabled && parent->IsEffectivelyEnabled()) {
        if (parent->SelectNextTabStop())
            parent->ApplyTabFocus();
    }
}

void Control::SetEnabled(bool value) {
    // Stored before the tab stop search below, so that a control being disabled already counts as
    // ineligible and is passed over.
    enabled = value;
    if (parent && focused && (!value || !parent->IsEffectivelyEnabled())) {
        if (parent->SelectNextTabStop())
            parent->ApplyTabFocus();
    }
    NotifyEnabledChanged();
}

// Tells the whole subtree, because a child's effective state depends on its ancestors and can
// change while its own flag does not.
void Control::NotifyEnabledChanged() {
    OnEnabledChanged();
    for (const Core::SmartPointer<Control>& child : children)
        child->NotifyEnabledChanged();
}

void Control::SetOpacity(float value) {
    // Clamps to 0..1: 1.5 is stored as 1 and -0.2 as 0.
    opacity = std::min(1.0f, std::max(0.0f, value));
    NotifyOpacityChanged();
}

// Children are told as well, since their effective opacity includes this control's.
void Control::NotifyOpacityChanged() {
    OnOpacityChanged();
    for (const Core::SmartPointer<Control>& child : children)
        child->NotifyOpacityChanged();
}

void Control::SetFont(const Core::String& newFontName) {
    if (newFontName == fontName)
        return;
    fontName = newFontName;
    // The font is loaded before OnFontChanged, so an override already sees the new one.
    LoadFont(font, GetFontPath(fontName));
    OnFontChanged();
}

void Control::BringToFront() {
    // Activation belongs to the top-level control, so a call on a nested child brings its whole
    // form forward.
    Control* root = this;
    while (root->parent)
        root = root->parent;
    HUD* hud = Hud();
    // Without this return, a press inside the form that is already active would run it through
    // LoseFocus and GainFocus again.
    if (!hud || hud->GetActiveForm() == root)
        return;
    if (hud->FindTopmostTopLevel())
        hud->SetPendingFrontForm(root);
    if (Control* previous = hud->GetActiveForm())
        previous->LoseFocus();
    hud->SetActiveForm(root);
    root->GainFocus();
}

void Control::ResetZ() {
    z = 0.0f;
    for (const Core::SmartPointer<Control>& child : children)
        child->ResetZ();
}

void Control::ReleaseHeldControls() {
    children.clear();
    pendingRemovals.clear();
    tabOrder.clear();
    frontChild = nullptr;
    lastAddedChild = activeChild = nullptr;
    // The indices point into the tab order just emptied; -1 means that no tab stop is selected.
    currentTabIndex = previousTabIndex = -1;
}

void Control::ListHeldControls(std::vector<const Control*>& held) const {
    for (const auto* list : {&pendingRemovals, &tabOrder}) {
        for (const Core::SmartPointer<Control>& control : *list)
            held.push_back(control);
    }
    if (frontChild)
        held.push_back(frontChild);
}

// Update calls this before it walks the children, so queued controls are not updated again by this
// parent. The queue still holds a reference to each one, which keeps it alive through the HUD call
// until the list is cleared.
void Control::ProcessPendingRemovals() {
    for (const Core::SmartPointer<Control>& removed : pendingRemovals) {
        if (removed == this)
            continue;
        RemoveAll(children, removed);
        RemoveAll(tabOrder, removed);
        SortTabOrder();
        if (HUD* hud = Hud())
            hud->RemoveControl(removed);
    }
    pendingRemovals.clear();
}

// ---- Per-frame update ----

void Control::StampUpdate() { z = GuiUpdateCounter(); }

// With a modal form open, only that form and its direct children pass; without one, every control
// does.
bool Control::PassesModalFilter() const {
    const HUD* hud = Hud();
    const Control* modal = hud ? hud->GetModalForm() : nullptr;
    return !modal || modal == this || modal == parent;
}

bool Control::IsHovered() const { return IsHudPointer(&HUD::GetHoveredControl, this); }

void Control::Update(float dt) {
    // Moves the chosen child to the end of the list. Children update in list order and the counter
    // rises with each update, so the last one is stamped with the highest z.
    if (frontChild && Contains(children, frontChild)) {
        Core::SmartPointer<Control> moved = frontChild;
        RemoveAll(children, moved);
        children.push_back(moved);
        frontChild = nullptr;
    }
    // Raised before stamping, so a parent ranks below its children: if the counter stands at 4,
    // this control gets 5 and its first child 6.
    GuiUpdateCounter() += 1.0f;
    StampUpdate();
    ProcessPendingRemovals();
    // Runs once, in the first update, when the children are normally in place. The flag is stored
    // in the stream, so a control saved after that does not have its focus and radio choice reset
    // on loading.
    if (needsFirstUpdate) {
        FocusFirstTabStop();
        EnsureRadioChecked();
        needsFirstUpdate = 0;
    }

    HUD* hud = Hud();
    Control* hovered = hud ? hud->GetHoveredControl() : nullptr;
    // Only the control the HUD names as hovered counts; with the mouse over a child, the parent's
    // flag is off.
    mouseOver = hovered == this && !Contains(children, hovered);
    mousePosition = MousePosition();

    // Only the active top-level control answers the tab key, so one key press advances one tab
    // order.
    if (!parent && hud && hud->GetActiveForm() == this && KeyTriggered(kTabKey))
        FocusNext();
    // The return key raises Click alone; AfterClick and the double-click timing belong to mouse
    // releases.
    if (PassesModalFilter() && focused && clickOnReturn && KeyTriggered(kReturnKey))
        RaiseClick();

    UpdateMouse();

    // Measures the time since the last click. Past doubleClickMaxTime, 0.5 by default, the wait
    // ends and the next release counts as a first click again.
    if (clickTimer > doubleClickMaxTime) {
        clickPending = 0;
        clickTimer = 0.0f;
    } else if (clickPending) {
        clickTimer += dt;
    }
    // Asked of the HUD's pressed control even when the mouse has left it, so a press that began
    // here also ends here.
    if (IsHudPointer(&HUD::GetPressedControl, this))
        Release();
    // Stored only after UpdateMouse, whose Hover and Move need last frame's position to tell a
    // resting mouse from a moving one.
    previousMousePosition = mousePosition;

    UpdateHook(dt);
    // A child's update may destroy siblings: walk a copy.
    const std::vector<Core::SmartPointer<Control>> current = children;
    for (const Core::SmartPointer<Control>& child : current)
        child->Update(dt);
    PostUpdateHook(dt);
}

void Control::UpdateMouse() {
    const HUD* hud = Hud();
    const bool hovered = IsHovered();
    const bool captured = IsHudPointer(&HUD::GetPressedControl, this);
    // While another control holds the press, this one gets no enter, leave, hover, move or press.
    // The holder itself stays free.
    const bool free = captured || !hud || !hud->GetPressedControl();
    const bool passes = PassesModalFilter();

    // Only the cursor depends on the enabled state here. The events below are raised without that
    // test, so a subclass that ignores the pointer while disabled must do so in its overrides.
    if (hovered && free && passes && IsEffectivelyEnabled() && mouseOver) {
        if (CursorManager* manager = CursorManager::GetInstance())
            manager->SetCursor(cursor);
    }
    if (hovered && free && passes && mouseOver && !mouseEntered) {
        mouseEntered = 1;
        RaiseMouseEnter();
    }
    // Does not ask for hovered, because the mouse is no longer here by then. mouseEntered pairs
    // each leave with an earlier enter, and a leave held back by a modal form or another control's
    // press follows once that ends.
    if (free && passes && !mouseOver && mouseEntered) {
        mouseEntered = 0;
        RaiseMouseLeave();
    }
    if (hovered && free) {
        Hover();
        Move();
        Press();
    }
}

void Control::Hover() {
    if (PassesModalFilter() && mouseOver && previousMousePosition.x == mousePosition.x &&
        previousMousePosition.y == mousePosition.y)
        RaiseMouseHover();
}

void Control::Move() {
    if (!PassesModalFilter() || !mouseOver ||
        (previousMousePosition.x == mousePosition.x && previousMousePosition.y == mousePosition.y))
        return;
    // The first query that says yes decides the button, in the order 0, 2, 1; a move for which
    // none does reports 3.
    MouseEventArgs args;
    if (MouseIs(&Input::Mouse::IsPressed, 0))
        args.button = 0;
    else if (MouseIs(&Input::Mouse::IsDown, 2))
        args.button = 2;
    else if (MouseIs(&Input::Mouse::IsDown, 1))
        args.button = 1;
    else
        args.button = 3;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    RaiseMouseMove(args);
}

void Control::Press() {
    if (!mouseOver || !AnyMouseButton(&Input::Mouse::IsDown))
        return;
    // A press blocked by a modal form only flashes that form. The pressed flag stays unset, so no
    // click or MouseUp follows from it.
    if (!PassesModalFilter()) {
        if (HUD* hud = Hud())
            hud->FlashModalForm();
        return;
    }
    pressed = 1;
    MouseEventArgs args;
    // AnyMouseButton has already found one of the three, so if it is neither 0 nor 1 it must be 2.
    // With several down, the lowest number wins.
    args.button = MouseIs(&Input::Mouse::IsDown, 0) ? 0 : MouseIs(&Input::Mouse::IsDown, 1) ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    RaiseMouseDown(args);
}

void Control::Release() {
    // The pressed flag ensures that a release only counts after a press this control accepted.
    if (!PassesModalFilter() || !pressed || !AnyMouseButton(&Input::Mouse::IsUp))
        return;
    pressed = 0;
    // A release after the mouse has left raises MouseUp but no click, so the user can cancel a
    // press by dragging away.
    if (mouseEntered) {
        // With the default limits, a second release 0.3 after the first is a double click, while
        // one after 0.05 is too early and counts as another single click. A double click clears
        // the pending flag, so a third quick release starts over with Click.
        if (clickPending && doubleClickMinTime <= clickTimer && clickTimer <= doubleClickMaxTime) {
            clickPending = 0;
            RaiseDoubleClick();
            RaiseAfterDoubleClick();
        } else {
            clickPending = 1;
            RaiseClick();
            RaiseAfterClick();
        }
        clickTimer = 0.0f;
    }
    MouseEventArgs args;
    args.button = MouseIs(&Input::Mouse::IsUp, 0) ? 0 : MouseIs(&Input::Mouse::IsUp, 1) ? 1 : 2;
    args.x = mousePosition.x;
    args.y = mousePosition.y;
    RaiseMouseUp(args);
}

// Settles focus, front form and activation before the handlers run. An override that does not call
// this version skips all of that along with the event.
void Control::RaiseMouseDown(const MouseEventArgs& args) {
    HUD* hud = Hud();
    // A control that acts for its parent selects the parent's tab stop in the grandparent's tab
    // order, not its own in the parent's.
    if (activateParent) {
        if (parent && parent->parent && parent->parent->SelectTabIndex(parent->tabIndex))
            parent->parent->ApplyTabFocus();
    } else if (!parent) {
        if (hud && hud->GetFocusedControl())
            hud->GetFocusedControl()->OnReleaseFocus();
    } else if (parent->SelectTabIndex(tabIndex)) {
        parent->ApplyTabFocus();
    }

    Control* activated = activateParent && parent ? parent : this;
    activated->BringToFront();
    // A top-level control hands activation back to the child that last had it; any other control
    // becomes the activated one itself.
    if (!activated->parent)
        activated->ReactivateActiveChild();
    else
        activated->RecordActivated();

    MouseDown.Invoke(this, args);
}

// Disabled or hidden controls are not recorded. The parent remembers the child so that
// ReactivateActiveChild can return to it.
void Control::RecordActivated() {
    if (!IsEffectivelyEnabled() || !IsEffectivelyVisible())
        return;
    if (HUD* hud = Hud())
        hud->SetActivatedControl(this);
    if (parent)
        parent->activeChild = this;
}

void Control::ReactivateActiveChild() {
    if (!activeChild)
        return;
    // ProcessPendingRemovals does not clear activeChild, so this plain pointer is looked up among
    // the children before it is followed.
    if (!Contains(children, activeChild)) {
        activeChild = nullptr;
        return;
    }
    if (activeChild->IsEffectivelyEnabled() && activeChild->IsEffectivelyVisible()) {
        if (HUD* hud = Hud())
            hud->SetActivatedControl(activeChild);
    }
}

// ---- Focus and tab order ----

void Control::EnsureRadioChecked() {
    RadioButton* firstEnabled = nullptr;
    for (const Core::SmartPointer<Control>& child : children) {
        RadioButton* radio = dynamic_cast<RadioButton*>(child.Get());
        if (!radio)
            continue;
        // Any checked radio button ends the search, even a disabled one, so an existing choice is
        // kept.
        if (radio->GetChecked())
            return;
        if (!firstEnabled && radio->IsEffectivelyEnabled())
            firstEnabled = radio;
    }
    if (firstEnabled)
        firstEnabled->SetChecked(true);
}

void Control::GainFocus() {
    // A control that is disabled, itself or through an ancestor, refuses the focus.
    if (!IsEffectivelyEnabled())
        return;
    focused = 1;
    if (HUD* hud = Hud())
        hud->SetFocusedControl(this);
}

void Control::LoseFocus() {
    if (!IsEffectivelyEnabled())
        return;
    focused = 0;
    HUD* hud = Hud();
    if (hud && hud->GetFocusedControl() == this)
        hud->SetFocusedControl(nullptr);
}

bool Control::IsEligibleTabStop(size_t index) const {
    return index < tabOrder.size() && tabOrder[index]->IsEffectivelyEnabled() &&
           tabOrder[index]->IsEffectivelyVisible();
}

// Steps forward with wrap-around, skipping ineligible stops: with three eligible stops, index 2
// goes to 0, and the initial -1 also goes to 0. It only selects; ApplyTabFocus moves the focus.
// False means there is no eligible stop or the only one is already selected.
bool Control::SelectNextTabStop() {
    bool anyEligible = false;
    for (size_t i = 0; i < tabOrder.size() && !anyEligible; ++i)
        anyEligible = IsEligibleTabStop(i);
    // Without at least one eligible stop the loop below would never end.
    if (!anyEligible)
        return false;
    previousTabIndex = currentTabIndex;
    const int32_t count = static_cast<int32_t>(tabOrder.size());
    do {
        currentTabIndex = currentTabIndex + 1 >= count ? 0 : currentTabIndex + 1;
    } while (!IsEligibleTabStop(size_t(currentTabIndex)));
    return currentTabIndex != previousTabIndex;
}

bool Control::SelectTabIndex(int32_t index) {
    if (index == currentTabIndex || index < 0 || size_t(index) >= tabOrder.size() ||
        !IsEligibleTabStop(size_t(index)))
        return false;
    previousTabIndex = currentTabIndex;
    currentTabIndex = index;
    return true;
}

void Control::ApplyTabFocus() {
    if (currentTabIndex < 0 || !IsEligibleTabStop(size_t(currentTabIndex)))
        return;
    // Taking a control out of the tab order leaves both indices as they were, so each is checked
    // against the current size before use.
    if (previousTabIndex >= 0 && previousTabIndex != currentTabIndex && size_t(previousTabIndex) < tabOrder.size())
        tabOrder[previousTabIndex]->LoseFocus();
    tabOrder[currentTabIndex]->GainFocus();
}

void Control::FocusNext() {
    if (SelectNextTabStop())
        ApplyTabFocus();
}

void Control::FocusFirstTabStop() {
    for (size_t i = 0; i < tabOrder.size(); ++i) {
        if (IsEligibleTabStop(i)) {
            // Both indices get the same value, so a following ApplyTabFocus finds no previous stop
            // to take the focus from.
            currentTabIndex = previousTabIndex = static_cast<int32_t>(i);
            tabOrder[i]->GainFocus();
            return;
        }
    }
}

void Control::SetTabStop(bool value) {
    if (value == bool(tabStop))
        return;
    tabStop = value;
    // Without a parent only the flag changes; AddControl reads it later to decide on the tab order
    // entry.
    if (!parent)
        return;
    if (value)
        parent->tabOrder.emplace_back(this);
    else
        RemoveAll(parent->tabOrder, this);
    parent->SortTabOrder();
}

// Keeps tabIndex equal to the control's place in the list, which lets RaiseMouseDown pass it
// straight to SelectTabIndex. The sort is stable, so equal indices keep their order: with A at 0
// and B at 1, adding C with 0 gives A, C, B, renumbered 0, 1, 2.
void Control::SortTabOrder() {
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const Core::SmartPointer<Control>& a, const Core::SmartPointer<Control>& b) {
                         return a->tabIndex < b->tabIndex;
                     });
    for (size_t i = 0; i < tabOrder.size(); ++i)
        tabOrder[i]->tabIndex = static_cast<int32_t>(i);
}

}  // namespace GUI

namespace GUI {

namespace {

void WritePoint(Core::File& file, const Math::Point2D& point) { file << point.x << point.y; }
void ReadPoint(Core::File& file, Math::Point2D& point) { file >> point.x >> point.y; }

template <class T>
void ReadTyped(Core::File& file, T*& pointer) {
    pointer = nullptr;
    Core::ReadObjectReference(file, pointer);
    // A plain pointer takes no reference: the stream keeps a new object alive.
    if (pointer)
        file.KeepUntilClosed(pointer);
}

}  // namespace

// Appends to the list, so callers that want a fresh one clear it first. Null entries are left out
// because the tree walks follow each entry unchecked.
void ReadControlList(Core::File& file, std::vector<Core::SmartPointer<Control>>& list) {
    std::vector<Core::SmartPointer<Control>> read;
    file >> read;
    for (const Core::SmartPointer<Control>& control : read) {
        if (control)
            list.push_back(control);
    }
}

bool Control::IsReadByHud() {
    const HUD* hud = Hud();
    return hud && hud->IsLoading();
}

void Control::KeepOnlyOwnChildren(Core::File& file) {
    // Each control held here must be a child that names this control as its
    // parent and is none of its ancestors: a stream could otherwise make
    // controls hold themselves or each other, and such a cycle never dies.
    // The last control of a cycle to load sees the whole cycle and breaks it.
    //
    // The lineage is this control and its ancestors as read so far. A parent
    // chain that comes back here would make every walk up endless: it is cut
    // here (one that loops further up is cut by the last of its controls to
    // load).
    std::unordered_set<const Control*> lineage;
    const Control* up = this;
    // Stops at the end of the chain or at the first control seen twice. If this control's parent
    // names it as parent in turn, the walk comes back here and the link is cut; a loop further up
    // stops at another control and is left alone.
    while (up && lineage.insert(up).second)
        up = up->parent;
    if (up == this) {
        parent = nullptr;
        lineage = {this};
    }
    const auto isOwn = [this, &lineage](const Control* control) {
        return control->parent == this && !lineage.count(control);
    };
    // A control dropped here may be known to the stream by its identifier:
    // the stream keeps it until it closes.
    for (auto* list : {&children, &pendingRemovals, &tabOrder}) {
        // The stable partition keeps the remaining controls in their order, on which update order
        // and tab order rest.
        const auto stray = std::stable_partition(list->begin(), list->end(), isOwn);
        // Handed to the stream before the erase, which might otherwise drop the last reference.
        for (auto entry = stray; entry != list->end(); ++entry)
            file.KeepCreatedUntilClosed(*entry);
        list->erase(stray, list->end());
    }
    if (frontChild && !isOwn(frontChild)) {
        file.KeepCreatedUntilClosed(frontChild);
        frontChild = nullptr;
    }
}

// The sequence and the field types are the format: a change here needs the same change in Load,
// and streams already written would no longer match.
void Control::Save(Core::File& file) const {
    WritePoint(file, position);
    for (const NRectangle* r : {&rectangle, &clientRectangle, &visibleRectangle, &visibleClientRectangle})
        WriteNRectangle(file, *r);
    file << children << pendingRemovals;
    file.WriteObject(parent);
    file.WriteObject(lastAddedChild);
    file.WriteObject(activeChild);
    file << name;
    file << cursor;
    WriteColor(file, modulationColor);
    WriteColor(file, textModulationColor);
    file << opacity << visible << enabled << tabStop << focused << needsFirstUpdate << tabIndex;
    file << text << fontName << skinName << z << clipMode << currentTabIndex << previousTabIndex;
    file.WriteObject(userData);
    file << tabOrder << width << height;
    WritePoint(file, previousMousePosition);
    file << mouseEntered << pressed << activateParent << clickPending;
    file << doubleClickMinTime << doubleClickMaxTime << clickTimer << clickOnReturn << mouseOver;
    WritePoint(file, mousePosition);
    file << frontChild;
}

void Control::Load(Core::File& file) {
    ReadPoint(file, position);
    for (NRectangle* r : {&rectangle, &clientRectangle, &visibleRectangle, &visibleClientRectangle})
        ReadNRectangle(file, *r);
    children.clear();
    pendingRemovals.clear();
    ReadControlList(file, children);
    ReadControlList(file, pendingRemovals);
    ReadTyped(file, parent);
    ReadTyped(file, lastAddedChild);
    ReadTyped(file, activeChild);
    file >> name;
    file >> cursor;
    // A stream may hold no cursor; the control then gets the same default as in the constructor.
    if (!cursor) {
        cursor = new ("Gui_Control", __LINE__) Cursor(GetCursorFile("Arrow.png"));
        cursor->SetHotspot(Math::Point2D(0.0f, Cursor::kSize));
    }
    ReadColor(file, modulationColor);
    ReadColor(file, textModulationColor);
    file >> opacity >> visible >> enabled >> tabStop >> focused >> needsFirstUpdate >> tabIndex;
    file >> text >> fontName >> skinName >> z >> clipMode >> currentTabIndex >> previousTabIndex;
    ReadTyped(file, userData);
    tabOrder.clear();
    ReadControlList(file, tabOrder);
    file >> width >> height;
    ReadPoint(file, previousMousePosition);
    file >> mouseEntered >> pressed >> activateParent >> clickPending;
    file >> doubleClickMinTime >> doubleClickMaxTime >> clickTimer >> clickOnReturn >> mouseOver;
    ReadPoint(file, mousePosition);
    file >> frontChild;
    // Comes before the checks below, which must compare against the children that remain.
    if (!IsReadByHud())
        KeepOnlyOwnChildren(file);
    // Plain pointers hold no reference: keep only those that name a child,
    // and no user data, which nothing read here would keep alive.
    if (!Contains(children, lastAddedChild))
        lastAddedChild = nullptr;
    if (!Contains(children, activeChild))
        activeChild = nullptr;
    userData = nullptr;
    // The font itself is not in the stream, so it is loaded again from its name; an empty name
    // loads nothing.
    if (!fontName.empty())
        LoadFont(font, GetFontPath(fontName));
}

}  // namespace GUI
