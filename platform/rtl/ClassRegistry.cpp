#include "platform/rtl/ClassRegistry.h"

#include "platform/rtl/Exceptions.h"

#include <atomic>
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
    // Counts the classes taken out, so that a pointer to an entry kept from
    // before is known to be stale.
    std::atomic<uint64_t> Removals{0};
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
    if (r.Classes.erase(ClassName))
        r.Removals.fetch_add(1, std::memory_order_release);
}

TPersistentClass GetClass(const AnsiString& ClassName)
{
    auto& r = TheRegistry();
    // A layout names the same class over and over: the last one found (by
    // this thread) is kept at hand while no class was taken out since.
    thread_local AnsiString lastName;
    thread_local TPersistentClass lastInfo = nullptr;
    thread_local uint64_t lastRemovals = 0;
    if (lastInfo && ClassName == lastName && r.Removals.load(std::memory_order_acquire) == lastRemovals)
        return lastInfo;
    std::lock_guard lock(r.Lock);
    auto it = r.Classes.find(ClassName);
    if (it == r.Classes.end())
        return nullptr;
    // Entries are never moved by later insertions into a std::map.
    lastName = ClassName;
    lastInfo = &it->second;
    lastRemovals = r.Removals.load(std::memory_order_relaxed);
    return lastInfo;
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
