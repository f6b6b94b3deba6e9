#include "platform/os/ProgramModules.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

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
    TModuleFailure Failure;
};

std::mutex ModulesLock;
std::map<std::string, TLoadedModule> Modules;

// What an ELF file's header says of the processor it is made for: its
// word size, byte order and machine; none for a file that is no ELF file.
struct TElfMachine {
    unsigned char Class = 0, Data = 0;
    unsigned Machine = 0;
    bool operator==(const TElfMachine&) const = default;
};

std::optional<TElfMachine> ElfMachineOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[20] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    TElfMachine machine{header[EI_CLASS], header[EI_DATA], 0};
    machine.Machine = machine.Data == ELFDATA2MSB ? unsigned(header[18]) << 8 | header[19]
                                                  : unsigned(header[19]) << 8 | header[18];
    return machine;
}

// "AArch64, 64-bit": the processor's common name where it has one.
std::string Described(const TElfMachine& machine)
{
    static const std::map<unsigned, const char*> names = {
        {EM_386, "x86"},      {EM_X86_64, "x86-64"}, {EM_ARM, "ARM"},     {EM_AARCH64, "AArch64"},
        {EM_RISCV, "RISC-V"}, {EM_MIPS, "MIPS"},     {EM_PPC, "PowerPC"}, {EM_PPC64, "PowerPC 64"},
        {EM_S390, "S/390"},   {EM_SPARCV9, "SPARC"}, {258, "LoongArch"},
    };
    const auto name = names.find(machine.Machine);
    std::string described = name != names.end() ? name->second : "ELF " + std::to_string(machine.Machine);
    described += machine.Class == ELFCLASS64 ? ", 64-bit" : ", 32-bit";
    if (machine.Data == ELFDATA2MSB)
        described += ", big-endian";
    return described;
}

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

void* OpenProgramModule(const std::vector<std::string>& files, TModuleFailure& failure)
{
    // A file that is there and does not load says why (another machine's,
    // cut short, a library it needs missing); only where no file is there
    // does the first place looked in speak for all.
    failure = {};
    std::string missing;
    for (const std::string& file : files) {
        if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        const char* reason = dlerror();
        const std::string said = reason ? reason : file;
        if (access(file.c_str(), F_OK) != 0) {
            if (missing.empty())
                missing = said;
            continue;
        }
        if (!failure.File.empty())
            continue;
        failure.File = file;
        failure.Reason = said;
        const std::optional<TElfMachine> made = ElfMachineOf(file), program = ElfMachineOf("/proc/self/exe");
        if (made && program && !(*made == *program)) {
            failure.FileMachine = Described(*made);
            failure.ProgramMachine = Described(*program);
            failure.Reason = file + ": made for " + failure.FileMachine + ", not " + failure.ProgramMachine;
        }
    }
    if (failure.File.empty())
        failure.Reason = missing;
    return nullptr;
}

void* ProgramModuleSymbol(const std::string& module, const char* symbol, std::string& failure)
{
    const std::lock_guard guard(ModulesLock);
    auto [entry, first] = Modules.try_emplace(module);
    TLoadedModule& loaded = entry->second;
    // Kept loaded: what it makes lives on in the program.
    if (first)
        loaded.Handle = OpenProgramModule(ProgramModuleFiles(ProgramFolder(), module), loaded.Failure);
    if (!loaded.Handle) {
        failure = loaded.Failure.Reason.empty() ? module + ": no such module" : loaded.Failure.Reason;
        return nullptr;
    }
    dlerror();
    void* found = dlsym(loaded.Handle, symbol);
    if (!found)
        failure = dlerror();
    return found;
}

TModuleFailure ProgramModuleFailure(const std::string& module)
{
    const std::lock_guard guard(ModulesLock);
    const auto found = Modules.find(module);
    return found == Modules.end() ? TModuleFailure{} : found->second.Failure;
}
