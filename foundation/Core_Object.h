#pragma once
// Root classes of the engine: Base (script operations and pool allocation)
// and the reference-counted Object with its eight common operations.

#include <cstddef>
#include <cstdint>

#include "Core_ClassRegistry.h"
#include "Core_Memory.h"

struct lua_State;

namespace Quarrow {
class ScriptObject;
}

namespace Core {

class File;

class Base {
public:
    virtual Quarrow::ScriptObject* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // Every engine object lives in a pool block of its class's size.
    static void* operator new(size_t size) { return PoolAllocate(size); }
    static void* operator new(size_t size, const char* file, int line) {
        return TrackedAllocate(size, file, line);
    }
    static void operator delete(void* block, size_t size) { PoolFree(block, size); }
    static void operator delete(void* block, const char* file, int line) {
        TrackedFree(block, file, line);
    }

protected:
    Base() = default;
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    ~Base() = default;
};

class Object : public Base {
public:
    Object() = default;
    // A copy is a new object: it starts unreferenced whatever its source's count.
    Object(const Object&) : Base() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    void PushToScript(lua_State* state) override;
    virtual Object* Clone() const;
    virtual void Save(File& file) const;
    virtual void Load(File& file);
    virtual const char* GetClassName() const;
    virtual size_t GetSize() const;

    void AddReference() { ++referenceCount; }
    // Deletes the object when the last reference goes.
    void ReleaseReference() { ReleaseReferences(1); }
    // Lets go of several references at once, as ReleaseReference that many
    // times would.
    void ReleaseReferences(int32_t count) {
        referenceCount -= count;
        if (referenceCount == 0)
            delete this;
    }
    int32_t GetReferenceCount() const { return referenceCount; }

    static Object* Create();
    static const ClassRegistration registration;

private:
    int32_t referenceCount = 0;
};

// Counted reference: every non-null SmartPointer owns one reference.
template <class T = Object>
class SmartPointer {
public:
    SmartPointer() = default;
    SmartPointer(T* object) : pointer(object) { Acquire(); }
    SmartPointer(const SmartPointer& other) : pointer(other.pointer) { Acquire(); }
    template <class U>
    SmartPointer(const SmartPointer<U>& other) : pointer(other.Get()) { Acquire(); }
    ~SmartPointer() { Release(); }

    SmartPointer& operator=(const SmartPointer& other) { return Assign(other.pointer); }
    SmartPointer& operator=(T* object) { return Assign(object); }
    template <class U>
    SmartPointer& operator=(const SmartPointer<U>& other) { return Assign(other.Get()); }

    T* Get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    operator T*() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

private:
    // The new object is referenced before the old one is let go, so assigning
    // an object reachable only through the old one is safe.
    SmartPointer& Assign(T* object) {
        if (object == pointer)
            return *this;
        if (object)
            object->AddReference();
        T* old = pointer;
        pointer = object;
        if (old)
            old->ReleaseReference();
        return *this;
    }
    void Acquire() {
        if (pointer)
            pointer->AddReference();
    }
    void Release() {
        if (pointer)
            pointer->ReleaseReference();
    }

    T* pointer = nullptr;
};

// Pushes a userdata of one pointer holding the object with the metatable
// registered under the script name.
void PushObjectToScript(lua_State* state, Base* object, const char* scriptName);

}  // namespace Core

// Declares the class-registry members of a registered engine class.
#define CORE_DECLARE_CLASS(Class)                         \
public:                                                   \
    static Core::Object* Create();                        \
    static const Core::ClassRegistration registration;    \
    const char* GetClassName() const override;            \
    size_t GetSize() const override;

// Defines them; the factory allocates through the tracked pool path.
#define CORE_DEFINE_CLASS(Class, RegisteredName, SourceName)                          \
    Core::Object* Class::Create() { return new (SourceName, __LINE__) Class(); }     \
    const Core::ClassRegistration Class::registration(RegisteredName, &Class::Create); \
    const char* Class::GetClassName() const { return registration.GetName(); }        \
    size_t Class::GetSize() const { return sizeof(Class); }
