#pragma once
// The class registry: layouts name the classes of their components, and the
// reader creates them through this table. A class is registered once, by its
// Q_OBJECT class name ("TButton"); names are matched without case.
#include "platform/rtl/Component.h"

#include <functional>
#include <type_traits>

struct TClassInfo {
    const QMetaObject* MetaObject = nullptr;
    // Makes a new object of the class; components get the owner, other
    // persistent objects ignore it.
    std::function<TPersistent*(TComponent* Owner)> Create;

    AnsiString ClassName() const { return MetaObject->className(); }
    bool InheritsFrom(const QMetaObject* Base) const;
    bool IsComponent() const { return InheritsFrom(&TComponent::staticMetaObject); }
};
using TPersistentClass = const TClassInfo*;

void RegisterClassInfo(const TClassInfo& Info);

template <class T> void RegisterClass()
{
    static_assert(std::is_base_of_v<TPersistent, T>, "only persistent classes can be registered");
    TClassInfo info;
    info.MetaObject = &T::staticMetaObject;
    if constexpr (std::is_base_of_v<TComponent, T>)
        info.Create = [](TComponent* Owner) -> TPersistent* { return TComponent::Make<T>(Owner); };
    else
        info.Create = [](TComponent*) -> TPersistent* { return new T(); };
    RegisterClassInfo(info);
}

template <class... T> void RegisterClasses()
{
    (RegisterClass<T>(), ...);
}

// Removes a class from the registry (a no-op when it is not there).
void UnRegisterClass(const AnsiString& ClassName);

// The registered class of that name, or nullptr.
TPersistentClass GetClass(const AnsiString& ClassName);
// Like GetClass, but raises EClassNotFound "Class <name> not found".
TPersistentClass FindClass(const AnsiString& ClassName);
// The registered class of a meta-object, or nullptr.
TPersistentClass GetClassOf(const QMetaObject* MetaObject);
