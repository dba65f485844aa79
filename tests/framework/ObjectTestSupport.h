#pragma once
// Game objects that write their hooks into a log, and stream helpers for the
// framework's object tests.

#include <string>
#include <vector>

#include "Core_File.h"
#include "Quarrow_GameObject.h"

namespace ObjectTest {

using Log = std::vector<std::string>;

class LoggingObject : public Quarrow::GameObject {
public:
    explicit LoggingObject(Log& log) : log(log) {}
    void OnStart() override { Write("OnStart"); }
    void OnEnd() override { Write("OnEnd"); }
    void Update(float) override {
        Write("Update");
        if (destroyInUpdate)
            Destroy();
    }
    void PostUpdate(float) override { Write("PostUpdate"); }
    void PrePhysicsUpdate(float) override { Write("PrePhysicsUpdate"); }
    void ApplyModulationColor(float) override { Write("Color"); }

    void Write(const char* what) { log.push_back(what + std::string(" ") + std::to_string(GetID())); }

    Log& log;
    bool destroyInUpdate = false;
};

// The bytes an object's Save writes (without the class name).
inline std::vector<uint8_t> SavedBytes(const Core::Object& object) {
    Core::MemoryFile file;
    object.Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// Writes the object through the stream's object form and reads it back.
template <class T>
Core::SmartPointer<T> RoundTrip(const T& object) {
    Core::MemoryFile out;
    out.WriteObject(&object);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::Object* read = in.ReadObject();
    T* typed = dynamic_cast<T*>(read);
    if (!typed)
        delete read;
    return typed;
}

// The names of a method table after its heading entry.
inline std::vector<std::string> MethodNames(const ScriptMethodEntry* table) {
    std::vector<std::string> names;
    for (const ScriptMethodEntry* entry = table + 1; entry->name; ++entry)
        names.push_back(entry->name);
    return names;
}

}  // namespace ObjectTest
