#pragma once
// The desktop's secret store (Secret Service or KWallet) as the mail
// password store uses it: one password read or written at a time. It lives
// in a module of its own (libvarnimo_secrets.so, ProgramModules.h) on
// QtKeychain, loaded when a password is first asked for, so that the start
// neither loads nor binds the keychain library.
#include <QString>

#include <functional>

class TSecretStore {
public:
    enum TAnswer {
        Done,     // read or written
        NotFound, // the store answered: it holds no such password
        Failed    // no store answered, or it refused
    };
    // Starts reading the password `Key` of `Service`; `Finished` is called
    // once, from the calling thread's event loop, when the store has
    // answered (also after the caller stopped waiting).
    virtual void Read(const QString& Service, const QString& Key,
                      std::function<void(TAnswer, const QString& Text)> Finished) = 0;
    // The same for writing `Text` as that password.
    virtual void Write(const QString& Service, const QString& Key, const QString& Text,
                       std::function<void(TAnswer)> Finished) = 0;

protected:
    ~TSecretStore() = default;
};

// The module's one entry: the store, which lives as long as the module.
using TSecretStoreEntry = TSecretStore*();
constexpr const char* SecretStoreSymbol = "VarnimoSecretStore";
constexpr const char* SecretStoreModuleName = "libvarnimo_secrets.so";
