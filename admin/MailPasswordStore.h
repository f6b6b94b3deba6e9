#pragma once
// Where the network monitor keeps its mail password: in the desktop's secret
// store (Secret Service or KWallet, through QtKeychain), never in a file.
// Where no secret store answers (no session bus, or one that never answers),
// a password is kept in memory for this run only, and the user is asked for
// it at most once per run.
#include "platform/rtl/Types.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

class TMailPasswordStore {
public:
    // The secret store's name for the password of `username` at `host`.
    static AnsiString AccountKey(const AnsiString& username, const AnsiString& host);

    // The password of the account: this run's, else the secret store's;
    // none when neither has one.
    std::optional<AnsiString> Find(const AnsiString& key);
    // Keeps the password: true when the secret store took it; false when no
    // store answered and it is kept in memory for this run only.
    bool Keep(const AnsiString& key, const AnsiString& password);
    // Asks the user for the password of the account, once per run: a
    // second call after an answer (or a refusal) asks nothing. The answer is
    // kept in memory.
    std::optional<AnsiString> AskOnce(const AnsiString& key, const WideString& prompt);

    // Whether the secret store answered the last time it was asked; true
    // until it is first asked.
    bool StoreAnswers() const { return Answers; }

    // How the user is asked (a masked prompt by default); false when the
    // user declines. Tests answer here.
    std::function<bool(const WideString& prompt, AnsiString& password)> Ask;
    // The longest wait for the secret store.
    int TimeoutMs = 10000;

private:
    std::map<AnsiString, AnsiString> Session;
    std::set<AnsiString> Asked;
    bool Answers = true;
};

// The name under which the program's secrets are kept.
extern const char* const SecretStoreService;
