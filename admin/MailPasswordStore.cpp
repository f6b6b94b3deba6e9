#include "admin/MailPasswordStore.h"

#include "admin/SecretStore.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/ProgramModules.h"
#include "platform/os/SessionBus.h"
#include "platform/rtl/Conversions.h"
#include "widgets/dialogs/UniDialogs.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

const char* const SecretStoreService = "Varnimo";

namespace {

QString ToQString(const AnsiString& text)
{
    const WideString wide = AnsiToWide(text);
    return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

AnsiString FromQString(const QString& text)
{
    return WideToAnsi(WideString(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

// What a request to the secret store came to.
struct TJobOutcome {
    bool Finished = false;
    TSecretStore::TAnswer Answer = TSecretStore::Failed;
    QString Text;
};

// The secret store's module, loaded the first time; null when it cannot be
// (which counts as no store).
TSecretStore* Store()
{
    std::string failure;
    auto* entry = reinterpret_cast<TSecretStoreEntry*>(
        ProgramModuleSymbol(SecretStoreModuleName, SecretStoreSymbol, failure));
    if (!entry) {
        qWarning("The secret store cannot be reached: %s", failure.c_str());
        return nullptr;
    }
    return entry();
}

// What the store says when a request ends: the answer and a password read.
using TFinished = std::function<void(TSecretStore::TAnswer, const QString& text)>;

// Runs a request to the secret store to its end, or until `timeoutMs` have
// passed (which counts as no answer). The user's input waits meanwhile. A
// request the wait gave up on ends by itself. A session bus that takes the
// connection and never answers would hold the request's first call for
// ever, past any wait: such a bus counts as no store, and nothing is asked.
TJobOutcome Run(const std::function<void(TSecretStore&, const TFinished&)>& start, int timeoutMs)
{
    if (ProbeSessionBus(std::min(SessionBusAnswerBound, std::chrono::milliseconds(timeoutMs))) ==
        TSessionBusState::Silent)
        return {};
    TSecretStore* store = Store();
    if (!store)
        return {};
    auto outcome = std::make_shared<TJobOutcome>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    start(*store, [outcome, waiting](TSecretStore::TAnswer answer, const QString& text) {
        outcome->Finished = true;
        outcome->Answer = answer;
        outcome->Text = text;
        if (waiting)
            waiting->quit();
    });
    if (!outcome->Finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    TJobOutcome result = *outcome;
    if (!result.Finished)
        result.Answer = TSecretStore::Failed;
    return result;
}

bool StoreAnswered(TSecretStore::TAnswer answer)
{
    return answer != TSecretStore::Failed;
}

} // namespace

AnsiString TMailPasswordStore::AccountKey(const AnsiString& username, const AnsiString& host)
{
    return "Network monitor mail " + username + "@" + host;
}

std::optional<AnsiString> TMailPasswordStore::Find(const AnsiString& key)
{
    if (auto kept = Session.find(key); kept != Session.end())
        return kept->second;
    const TJobOutcome outcome =
        Run([&key](TSecretStore& store,
                   const TFinished& finished) { store.Read(SecretStoreService, ToQString(key), finished); },
            TimeoutMs);
    Answers = StoreAnswered(outcome.Answer);
    if (outcome.Answer != TSecretStore::Done)
        return std::nullopt;
    return FromQString(outcome.Text);
}

bool TMailPasswordStore::Keep(const AnsiString& key, const AnsiString& password)
{
    const TJobOutcome outcome = Run(
        [&key, &password](TSecretStore& store, const TFinished& finished) {
            store.Write(SecretStoreService, ToQString(key), ToQString(password),
                        [finished](TSecretStore::TAnswer answer) { finished(answer, QString()); });
        },
        TimeoutMs);
    Answers = outcome.Answer == TSecretStore::Done;
    if (Answers)
        Session.erase(key);
    else
        Session[key] = password;
    return Answers;
}

std::optional<AnsiString> TMailPasswordStore::AskOnce(const AnsiString& key, const WideString& prompt)
{
    if (auto kept = Session.find(key); kept != Session.end())
        return kept->second;
    if (!Asked.insert(key).second)
        return std::nullopt;
    AnsiString password;
    bool given = false;
    if (Ask) {
        given = Ask(prompt, password);
    } else {
        WideString typed;
        given = WidePasswordQuery(MessageText(TextMailPasswordCaption), prompt, typed);
        password = WideToAnsi(typed);
    }
    if (!given || password.empty())
        return std::nullopt;
    Session[key] = password;
    return password;
}
