#include "net/SmtpTls.h"

// The only unit compiled with the build's folder, so that no other unit's
// compile line names it and a clone in another folder reuses the compiler
// cache for the rest.
const char* const BuiltSmtpTlsModule = VARNIMO_SMTP_TLS_MODULE;
const char* const InstalledSmtpTlsModuleFolder = VARNIMO_INSTALLED_MODULE_FOLDER;
