#include "platform/os/ProgramModules.h"

// The only unit compiled with the build's folder, so that no other unit's
// compile line names it and a clone in another folder reuses the compiler
// cache for the rest.
const char* const BuiltModuleFolder = VARNIMO_BUILT_MODULE_FOLDER;
const char* const InstalledModuleFolder = VARNIMO_INSTALLED_MODULE_FOLDER;
