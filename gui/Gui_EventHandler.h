#pragma once
// Subscribed handlers of a control's events. A handler calls a member
// function of its target with the sending control (and, for the events that
// carry one, the argument). A list owns its handlers; there is no
// unsubscribe, and subscribing the same target and function twice keeps one.

#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class Control;

// What a mouse-move, mouse-up or mouse-down handler receives. Button 0 left,
// 1 middle, 2 right, 3 none; x and y in window client coordinates.
struct MouseEventArgs {
    int32_t button = 3;
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    float x = 0.0f;
    float y = 0.0f;
};

template <class... Args>
class MemberFunctionBase {
public:
    virtual ~MemberFunctionBase() = default;
    virtual void Invoke(Control* sender, Args... args) = 0;
    virtual bool IsSame(const MemberFunctionBase& other) const = 0;
};

template <class T, class... Args>
class MemberFunction : public MemberFunctionBase<Args...> {
public:
    using Function = void (T::*)(Control*, Args...);

    MemberFunction(T* target, Function function) : target(target), function(function) {}

    void Invoke(Control* sender, Args... args) override { (target->*function)(sender, args...); }
    bool IsSame(const MemberFunctionBase<Args...>& other) const override {
        const MemberFunction* same = dynamic_cast<const MemberFunction*>(&other);
        return same && same->target == target && same->function == function;
    }

private:
    T* target;
    Function function;
};

template <class... Args>
class HandlerList {
public:
    template <class T>
    void Subscribe(T* target, void (T::*function)(Control*, Args...)) {
        if (!target || !function)
            return;
        auto handler = std::make_unique<MemberFunction<T, Args...>>(target, function);
        for (const auto& existing : handlers) {
            if (existing->IsSame(*handler))
                return;
        }
        handlers.push_back(std::move(handler));
    }

    // Calls the handlers in subscription order. A handler may subscribe
    // further handlers; they are called from the next raise on.
    void Invoke(Control* sender, Args... args) {
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i)
            handlers[i]->Invoke(sender, args...);
    }

    size_t GetCount() const { return handlers.size(); }

private:
    std::vector<std::unique_ptr<MemberFunctionBase<Args...>>> handlers;
};

// The handlers of an event without argument.
using MemberFunctionBase1Param = MemberFunctionBase<>;
template <class T>
using MemberFunction1Param = MemberFunction<T>;
using EventHandlerList = HandlerList<>;
// The handlers of the mouse events and of the spare event with an argument.
using MouseEventHandlerList = HandlerList<const MouseEventArgs&>;
using ArgEventHandlerList = HandlerList<void*>;

}  // namespace GUI
