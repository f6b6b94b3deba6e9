#include "platform/os/ProgramModules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>

namespace {

// The folder of the running program, with its trailing "/".
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

// A module as the first look for it left it.
struct TLoadedModule {
    void* Handle = nullptr;
    std::string Failure;
};

} // namespace

std::vector<std::string> ProgramModuleFiles(const std::string& programFolder, const std::string& module)
{
    if (programFolder.empty())
        return {};
    std::vector<std::string> files{programFolder + module,
                                   programFolder + InstalledModuleFolder + "/" + module};
    const std::string built = std::string(BuiltModuleFolder) + "/";
    if (programFolder.starts_with(built))
        files.push_back(built + module);
    return files;
}

void* ProgramModuleSymbol(const std::string& module, const char* symbol, std::string& failure)
{
    static std::mutex lock;
    static std::map<std::string, TLoadedModule> modules;
    const std::lock_guard guard(lock);
    auto [entry, first] = modules.try_emplace(module);
    TLoadedModule& loaded = entry->second;
    if (first) {
        for (const std::string& file : ProgramModuleFiles(ProgramFolder(), module)) {
            // Kept loaded: what it makes lives on in the program.
            loaded.Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (loaded.Handle)
                break;
            if (loaded.Failure.empty())
                loaded.Failure = dlerror();
        }
    }
    if (!loaded.Handle) {
        failure = loaded.Failure.empty() ? module + ": no such module" : loaded.Failure;
        return nullptr;
    }
    dlerror();
    void* found = dlsym(loaded.Handle, symbol);
    if (!found)
        failure = dlerror();
    return found;
}
