#pragma once
// Map from class name to factory, filled by static initialisers before main.

#include <cstring>
#include <map>

namespace Core {

class Object;

using ObjectFactory = Object* (*)();

class ClassRegistration {
public:
    // Registers the class; a second registration of a name is ignored.
    ClassRegistration(const char* name, ObjectFactory factory);

    const char* GetName() const { return name; }
    ObjectFactory GetFactory() const { return factory; }

private:
    const char* name;
    ObjectFactory factory;
};

class ClassRegistry {
public:
    // Byte-wise name order, as strcmp.
    struct CompareNames {
        bool operator()(const char* left, const char* right) const { return std::strcmp(left, right) < 0; }
    };
    using Map = std::map<const char*, ClassRegistration, CompareNames>;

    // Created on first use, which may be during static initialisation.
    static Map& GetInstance();

    // A new object of the named class with count 0, or null when the name is
    // not registered.
    static Object* CreateObject(const char* className);
};

}  // namespace Core
