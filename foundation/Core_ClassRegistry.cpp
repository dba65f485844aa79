#include "Core_ClassRegistry.h"

namespace Core {

ClassRegistration::ClassRegistration(const char* name, ObjectFactory factory) : name(name), factory(factory) {
    ClassRegistry::GetInstance().emplace(name, *this);
}

ClassRegistry::Map& ClassRegistry::GetInstance() {
    // Built on first use, during static initialisation; freed at process exit.
    static Map registry;
    return registry;
}

Object* ClassRegistry::CreateObject(const char* className) {
    if (!className)
        return nullptr;
    const Map& registry = GetInstance();
    const auto entry = registry.find(className);
    return entry == registry.end() ? nullptr : entry->second.GetFactory()();
}

}  // namespace Core
