/*
 * Runs the GUI as a whole: it holds the forms, a registry of controls and the pointers to the
 * focused, hovered, pressed and modal ones, and updates, saves and loads them. The form lists hold
 * references; the registry and the pointers do not, so a control going away has to be taken out of
 * them. Destruction is spread over time: DeferDestroy queues a control, the end of Update runs
 * DestroyControl on it, and a form leaves the list at the start of the next Update. Load accepts a
 * stream only when its controls form a proper tree.
 */
#include "Gui_HUD.h"

#include <algorithm>
#include <cmath>

#include "Gui_Form.h"
#include "Gui_ResourcePaths.h"
#include "Input_Mouse.h"
#include "Internal_ControlSupport.h"
#include "Internal_RenderQueue.h"

namespace GUI {

namespace {

HUD* g_instance = nullptr;

void ShowSystemCursor(bool show) {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->ShowCursor(show);
}

}  // namespace

HUD::HUD()
    : graphics(new Graphics()),
      cursorManager(new ("Gui_HUD", __LINE__) CursorManager()),
      defaultCursor(new ("Gui_HUD", __LINE__) Cursor(GetCursorFile("Arrow.png"))) {
    defaultCursor->SetHotspot(Math::Point2D(0.0f, Cursor::kSize));
    g_instance = this;
    Graphics::SetInstance(graphics.get());
    ShowSystemCursor(false);
}

HUD::~HUD() {
    // Forms go first, while this HUD and its Graphics can still be reached through GetInstance.
    formsPendingRemoval.clear();
    forms.clear();
    defaultCursor = nullptr;
    cursorManager = nullptr;
    // A HUD built later has published its own objects; those must stay.
    if (Graphics::GetInstance() == graphics.get())
        Graphics::SetInstance(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

HUD* HUD::GetInstance() { return g_instance; }

void HUD::PushToScript(lua_State* state) {
    *static_cast<HUD**>(lua_newuserdata(state, sizeof(HUD*))) = this;
    // The script gets a block with the bare pointer, so it does not keep the HUD alive. The
    // metatable is expected in the registry under kScriptName; -2 is the block below it on the
    // stack.
    lua_getfield(state, LUA_REGISTRYINDEX, kScriptName);
    lua_setmetatable(state, -2);
}

void HUD::UpdateSystemCursor() {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!mouse)
        return;
    const bool inWindow = mouse->IsInWindow();
    // ShowCursor is called only when the pointer crosses the window's edge; systemCursorShown
    // remembers the last state set.
    if (inWindow && systemCursorShown) {
        systemCursorShown = 0;
        mouse->ShowCursor(false);
    } else if (!inWindow && !systemCursorShown) {
        systemCursorShown = 1;
        mouse->ShowCursor(true);
    }
}

void HUD::Update(float dt) {
    UpdateSystemCursor();

    // Forms queued since the last Update go now, before the loops over forms start; the queue's
    // references have kept them alive.
    for (const Core::SmartPointer<Control>& removed : formsPendingRemoval)
        RemoveAll(forms, removed);
    formsPendingRemoval.clear();

    GuiUpdateCounter() = 0.0f;

    if (pendingFrontForm) {
        // pendingFrontForm holds no reference, so this one keeps the form alive while it is out of
        // the list. A form no longer listed is not added back.
        Core::SmartPointer<Control> front = pendingFrontForm;
        const bool listed = std::find(forms.begin(), forms.end(), front) != forms.end();
        RemoveAll(forms, front);
        if (listed)
            forms.push_back(front);
        pendingFrontForm = nullptr;
    }

    for (const Core::SmartPointer<Control>& form : forms)
        form->ResetZ();
    // A form's update may destroy or add forms: walk a copy.
    const std::vector<Core::SmartPointer<Control>> current = forms;
    for (const Core::SmartPointer<Control>& form : current) {
        form->Update(dt);
        form->LateUpdateHook(dt);
    }
    // Walks the live list, so a form added during the updates is laid out in this same Update.
    for (const Core::SmartPointer<Control>& form : forms)
        form->UpdateLayout();

    cursorManager->Draw(dt);

    hoveredControl = FindControlUnderCursor();
    if (!hoveredControl) {
        if (CursorManager* manager = CursorManager::GetInstance())
            manager->SetCursor(cursorVisible ? defaultCursor.Get() : nullptr);
    }

    Input::Mouse* mouse = Input::Mouse::GetInstance();
    const bool anyHeld = mouse && (mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2));
    // The control under the pointer when a button goes down stays the pressed one until all three
    // are up: press on A, move to B, and it is still A. A press over nothing leaves it null until
    // the pointer meets a control.
    if (!anyHeld)
        pressedControl = nullptr;
    else if (!pressedControl)
        pressedControl = hoveredControl;

    if (!deferredDestroys.empty()) {
        // Destroying may queue further destructions: take the list first.
        // Each control is held until all are done, so that a control listed
        // after its own ancestor outlives the ancestor's release of it.
        const std::vector<Core::SmartPointer<Control>> destroys(deferredDestroys.begin(), deferredDestroys.end());
        deferredDestroys.clear();
        for (const Core::SmartPointer<Control>& control : destroys)
            DestroyControl(control);
    }
}

void HUD::Render() {
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->RenderScreenObjects();
}

void HUD::Clear() {
    forms.clear();
    formsPendingRemoval.clear();
    allControls.clear();
    deferredDestroys.clear();
    activeForm = activatedControl = focusedControl = pressedControl = hoveredControl = pendingFrontForm =
        modalForm = nullptr;
    systemCursorShown = 0;
    ShowSystemCursor(false);
    if (Engine::RenderQueue* queue = Engine::RenderQueue::GetInstance())
        queue->ClearScreenObjects();
    // Also ends a failed Load. controlsRead is left filled, as Load still has to release those
    // controls after this call.
    loading = 0;
}

void HUD::AddForm(Control* form) {
    if (!form)
        return;
    forms.emplace_back(form);
    allControls.push_back(form);
    // The hook runs before the form takes the focus from the active one.
    if (Form* shown = dynamic_cast<Form*>(form))
        shown->OnAdded();
    form->BringToFront();
}

void HUD::FlashModalForm() {
    if (Form* form = dynamic_cast<Form*>(modalForm))
        form->StartFlashing();
}

namespace {

template <class List>
void WriteList(Core::File& file, const List& list) {
    file << static_cast<uint32_t>(list.size());
    for (const auto& entry : list)
        file.WriteObject(entry);
}

// Reads a reference list of controls; false on a bad count, a failed read or
// an object of another class.
template <class List>
bool ReadList(Core::File& file, List& list) {
    uint32_t count = 0;
    if (!Core::ReadListCount(file, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Control* control = file.ReadObjectAs<Control>();
        // Kept before the failure test, so a control from a failed read is covered too; a null
        // entry makes the list invalid.
        if (control)
            file.KeepUntilClosed(control);
        if (file.HasFailed() || !control)
            return false;
        list.push_back(control);
    }
    return true;
}

// A pointer may be null, but not an object of another class.
bool ReadPointer(Core::File& file, Control*& pointer) {
    // A null and an object of another class both come back as null; the bytes used tell them
    // apart. From 100 to 99 bytes left is a true null, from 100 to 80 is a foreign object and
    // refused.
    uint64_t before = file.GetBytesLeft();
    pointer = file.ReadObjectAs<Control>();
    if (pointer)
        file.KeepUntilClosed(pointer);
    // A present record takes more than its presence byte.
    return !file.HasFailed() && (pointer || before - file.GetBytesLeft() <= 1);
}

// Every control reachable from the forms once: a stream whose children
// lists loop or share a control is refused.
bool IsTree(const Control* control, std::unordered_set<const Control*>& seen, size_t depth) {
    // The depth limit bounds the recursion. The set is shared by all forms, so a control under two
    // forms, or a form listed twice, fails here as well.
    if (depth > 1000 || !seen.insert(control).second)
        return false;
    for (size_t i = 0; i < control->GetChildCount(); ++i) {
        const Control* child = control->GetChild(i);
        if (child->GetParent() != control || !IsTree(child, seen, depth + 1))
            return false;
    }
    return true;
}

// Lists of plain pointers hold no reference: each entry must be in the tree.
template <class List>
bool AllIn(const List& list, const std::unordered_set<const Control*>& seen) {
    for (const auto& entry : list) {
        if (!seen.count(entry))
            return false;
    }
    return true;
}

float ClampToWindow(float value, int32_t size) {
    // NaN, infinity and negatives become 0, so the later cast to int32_t is defined. For a size of
    // 800, 900 gives 799; without a renderer the size is 0 and so is the result.
    if (!std::isfinite(value) || value < 0.0f)
        return 0.0f;
    const float last = size > 0 ? float(size - 1) : 0.0f;
    return value > last ? last : value;
}

}  // namespace

void HUD::Save(Core::File& file) const {
    WriteList(file, forms);
    WriteList(file, formsPendingRemoval);
    WriteList(file, allControls);
    WriteList(file, deferredDestroys);
    file << defaultCursor;
    for (const Control* pointer :
         {activeForm, activatedControl, focusedControl, pressedControl, hoveredControl, pendingFrontForm, modalForm})
        file.WriteObject(pointer);
    file << cursorVisible << systemCursorShown << GuiUpdateCounter();
    graphics->Save(file);
    cursorManager->Save(file);
    int32_t x = 0;
    int32_t y = 0;
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->GetPositionXY(x, y);
    file << float(x) << float(y);
}

bool HUD::Load(Core::File& file) {
    // From here NoteControlRead collects each control it is given, so that those outside the tree
    // can be released at the end.
    loading = 1;
    controlsRead.clear();
    Core::SmartPointer<Cursor> cursor;
    Control** pointers[] = {&activeForm,     &activatedControl, &focusedControl, &pressedControl,
                            &hoveredControl, &pendingFrontForm, &modalForm};
    // ReadList appends, so whatever the lists held before stays in them. After the first failure
    // nothing more is read.
    bool good = ReadList(file, forms) && ReadList(file, formsPendingRemoval) && ReadList(file, allControls) &&
                ReadList(file, deferredDestroys);
    if (good) {
        file >> cursor;
        good = !file.HasFailed() && cursor;
    }
    for (Control** pointer : pointers)
        good = good && ReadPointer(file, *pointer);
    float counter = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::unordered_set<const Control*> tree;
    good = good && IsSoundTree(tree);
    if (good) {
        file >> cursorVisible >> systemCursorShown >> counter;
        graphics->Load(file);
        cursorManager->Load(file);
        file >> x >> y;
        good = !file.HasFailed();
    }
    if (!good) {
        Clear();
        // With an empty tree every control read counts as a stray.
        tree.clear();
    }
    ReleaseStrayControls(file, tree);
    if (!good)
        return false;
    // Taken over only now, so a failed load leaves the old default cursor.
    defaultCursor = cursor;
    GuiUpdateCounter() = counter;
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->SetPosition(int32_t(ClampToWindow(x, GetScreenWidth())), int32_t(ClampToWindow(y, GetScreenHeight())));
    loading = 0;
    return true;
}

bool HUD::IsSoundTree(std::unordered_set<const Control*>& tree) const {
    for (const Core::SmartPointer<Control>& form : forms) {
        if (form->GetParent() || !IsTree(form, tree, 0))
            return false;
    }
    // A control holding anything but its own children could hold itself.
    std::vector<const Control*> held;
    for (const Control* control : tree) {
        held.clear();
        control->ListHeldControls(held);
        for (const Control* entry : held) {
            if (!entry || entry->GetParent() != control || !tree.count(entry))
                return false;
        }
    }
    if (!AllIn(allControls, tree) || !AllIn(deferredDestroys, tree))
        return false;
    // The pointers hold no reference: each must name a registered control.
    for (const Control* pointer :
         {activeForm, activatedControl, focusedControl, pressedControl, hoveredControl, pendingFrontForm, modalForm}) {
        if (pointer && std::find(allControls.begin(), allControls.end(), pointer) == allControls.end())
            return false;
    }
    return true;
}

void HUD::NoteControlRead(Control* control) {
    if (loading)
        controlsRead.push_back(control);
}

// The list has plain pointers; a control that dies during the load must leave it before
// ReleaseStrayControls takes references.
void HUD::ForgetControlRead(Control* control) { RemoveAll(controlsRead, control); }

void HUD::ReleaseStrayControls(Core::File& file, const std::unordered_set<const Control*>& tree) {
    // All are held here while the strays let go of each other.
    const std::vector<Core::SmartPointer<Control>> read(controlsRead.begin(), controlsRead.end());
    controlsRead.clear();
    for (const Core::SmartPointer<Control>& control : read) {
        if (tree.count(control))
            continue;
        file.KeepCreatedUntilClosed(control);
        // Strays can hold one another in a loop that reference counts alone would never free, so
        // each is made to let go.
        control->ReleaseHeldControls();
    }
}

Control* HUD::GetForm(const Core::String& formName) const {
    for (const Core::SmartPointer<Control>& form : forms) {
        if (form->GetName() == formName)
            return form;
    }
    return nullptr;
}

void HUD::RegisterControl(Control* control) { allControls.push_back(control); }

void HUD::RemoveControl(Control* control) {
    RemoveAll(allControls, control);
    ForgetControl(control);
}

// The same set of pointers stands in Clear, Save, Load and IsSoundTree; a new one belongs in all
// of them.
void HUD::ForgetControl(Control* control) {
    Control** pointers[] = {&activeForm,     &activatedControl, &focusedControl, &pressedControl,
                            &hoveredControl, &pendingFrontForm, &modalForm};
    for (Control** pointer : pointers) {
        if (*pointer == control)
            *pointer = nullptr;
    }
}

void HUD::DeferDestroy(Control* control) {
    if (control)
        deferredDestroys.push_back(control);
}

void HUD::QueueFormRemoval(Control* control) {
    // The form stays in forms, and GetForm still finds it, until the next Update; the queue holds
    // a reference up to then.
    formsPendingRemoval.emplace_back(control);
    RemoveAll(allControls, control);
    ForgetControl(control);
}

// The next Update moves the form to the end of the list. Null clears all three, the active form
// included.
void HUD::SetModalForm(Control* control) { pendingFrontForm = activeForm = modalForm = control; }

void HUD::DetachSubtree(Control* control) {
    // Only the registry and the pointers change, not the child lists, so counting by index stays
    // valid.
    for (size_t i = 0; i < control->GetChildCount(); ++i)
        DetachSubtree(control->GetChild(i));
    RemoveControl(control);
}

void HUD::DestroyControl(Control* control) {
    // Has to come before ReleaseHeldControls, while the children can still be reached.
    DetachSubtree(control);
    control->ReleaseHeldControls();
    if (Control* parent = control->GetParent()) {
        parent->AddPendingRemoval(control);
        ForgetControl(control);
    } else {
        QueueFormRemoval(control);
    }
    ForgetControl(control);
}

Control* HUD::FindControlUnderCursor() const {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    int32_t x = 0;
    int32_t y = 0;
    if (mouse)
        mouse->GetPositionXY(x, y);
    Control* best = nullptr;
    for (Control* control : allControls) {
        // A control clipped away entirely has an all-zero visible rectangle.
        const NRectangle& visible = control->GetVisibleRectangle();
        if (!control->IsEffectivelyEnabled() || !control->IsEffectivelyVisible() || visible.width <= 0.0f ||
            visible.height <= 0.0f || !visible.IsInside(float(x), float(y)))
            continue;
        // The last of equal z wins, as after a stable ascending sort.
        if (!best || !CompareByZ(control, best))
            best = control;
    }
    return best;
}

Control* HUD::FindTopmostTopLevel() const {
    Control* best = nullptr;
    for (Control* control : allControls) {
        // Without a parent there is no inherited state, so the control's own flags are enough.
        if (control->GetParent() || !control->GetEnabled() || !control->GetVisible())
            continue;
        if (!best || !CompareByZ(control, best))
            best = control;
    }
    return best;
}

}  // namespace GUI
