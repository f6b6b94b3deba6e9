#pragma once
// A shared object's first bytes as a build for another processor than this
// one leaves them: a whole ELF header of this word size and byte order, for
// a machine this is not (AArch64 here on x86, x86-64 elsewhere).
#include <elf.h>
#include <link.h>

#include <cstring>
#include <string>

namespace testsupport {

inline std::string ForeignModuleBytes()
{
    ElfW(Ehdr) header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
#if defined(__x86_64__) || defined(__i386__)
    header.e_machine = EM_AARCH64;
#else
    header.e_machine = EM_X86_64;
#endif
    header.e_version = EV_CURRENT;
    header.e_phoff = sizeof header;
    header.e_ehsize = sizeof header;
    header.e_phentsize = sizeof(ElfW(Phdr));
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.resize(4096, '\0');
    return bytes;
}

// The name the program gives that processor.
inline const char* ForeignModuleMachine()
{
#if defined(__x86_64__) || defined(__i386__)
    return "AArch64";
#else
    return "x86-64";
#endif
}

} // namespace testsupport
