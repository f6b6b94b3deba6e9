#pragma once
// Parts of the program that live in modules of their own (shared objects),
// loaded the first time they are needed, so that the start neither loads nor
// binds the libraries they use: the mail client's TLS, the charts, printing
// on the system's printers, the secret store. A module is looked for beside
// the program, then where an installation puts it (relative to the
// program's folder), and for a program inside the build (a test program)
// where the build put it. Only a factory function is looked up in a module;
// what it makes is an object of an interface the program declares.
#include <string>
#include <vector>

// Where the build puts the modules (its top folder, beside the program).
extern const char* const BuiltModuleFolder;
// Where an installed program keeps them, relative to the program's folder
// ("../lib/varnimo").
extern const char* const InstalledModuleFolder;

// The files `module` ("libvarnimo_chart_view.so") is looked for in, in order, for
// a program in `programFolder` (with its trailing "/"): beside the program,
// where an installation puts it, and for a program inside the build, the
// build's own last. An installed program never loads code from where some
// build once lay.
std::vector<std::string> ProgramModuleFiles(const std::string& programFolder, const std::string& module);

// Why no file of a module loaded.
struct TModuleFailure {
    // In the loader's words: for the first file that is there, else for the
    // first looked for.
    std::string Reason;
    // The first file that is there; empty when none is.
    std::string File;
    // Where that file is made for another processor than the program's (the
    // loader passes over such a file as if it were not there, and says so):
    // the two, as "AArch64, 64-bit". Empty otherwise.
    std::string FileMachine, ProgramMachine;
};

// The first of `files` that loads, kept loaded. Null when none does;
// `failure` then says why.
void* OpenProgramModule(const std::vector<std::string>& files, TModuleFailure& failure);

// Why `module` did not load, once ProgramModuleSymbol has looked for it.
TModuleFailure ProgramModuleFailure(const std::string& module);

// `symbol` of `module`, the module loaded the first time it is asked for
// (and kept loaded: what it made lives on in its callers). Null when no file
// of it loads or it lacks the symbol; `failure` then says why, in the
// loader's words.
void* ProgramModuleSymbol(const std::string& module, const char* symbol, std::string& failure);
