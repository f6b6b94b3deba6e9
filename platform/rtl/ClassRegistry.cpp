#include "platform/rtl/ClassRegistry.h"

#include "platform/rtl/Exceptions.h"

#include <map>
#include <mutex>
#include <strings.h>

namespace {

struct NoCase {
    bool operator()(const AnsiString& a, const AnsiString& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct Registry {
    std::mutex Lock;
    std::map<AnsiString, TClassInfo, NoCase> Classes;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

bool TClassInfo::InheritsFrom(const QMetaObject* Base) const
{
    return MetaObject && MetaObject->inherits(Base);
}

void RegisterClassInfo(const TClassInfo& Info)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    r.Classes[Info.MetaObject->className()] = Info;
}

void UnRegisterClass(const AnsiString& ClassName)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    r.Classes.erase(ClassName);
}

TPersistentClass GetClass(const AnsiString& ClassName)
{
    auto& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    auto it = r.Classes.find(ClassName);
    // Entries are never moved by later insertions into a std::map.
    return it == r.Classes.end() ? nullptr : &it->second;
}

TPersistentClass FindClass(const AnsiString& ClassName)
{
    TPersistentClass info = GetClass(ClassName);
    if (!info)
        throw EClassNotFound("Class " + ClassName + " not found");
    return info;
}

TPersistentClass GetClassOf(const QMetaObject* MetaObject)
{
    TPersistentClass info = MetaObject ? GetClass(MetaObject->className()) : nullptr;
    return info && info->MetaObject == MetaObject ? info : nullptr;
}
