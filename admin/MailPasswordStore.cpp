#include "admin/MailPasswordStore.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/SessionBus.h"
#include "platform/rtl/Conversions.h"
#include "widgets/dialogs/UniDialogs.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <chrono>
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

// What a keychain job came to.
struct TJobOutcome {
    bool Finished = false;
    QKeychain::Error Error = QKeychain::NoBackendAvailable;
    QString Text;
};

// Runs a keychain job to its end, or until `timeoutMs` have passed (which
// counts as no answer). The user's input waits meanwhile. The job frees
// itself when it ends, also after the wait gave up on it. A session bus that
// takes the connection and never answers would hold the job's first call
// for ever, past any wait: such a bus counts as no store, and the job is
// not started.
TJobOutcome Run(QKeychain::Job* job, int timeoutMs)
{
    if (ProbeSessionBus(std::min(SessionBusAnswerBound, std::chrono::milliseconds(timeoutMs))) ==
        TSessionBusState::Silent) {
        delete job;
        return {};
    }
    auto outcome = std::make_shared<TJobOutcome>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiting](QKeychain::Job* done) {
        outcome->Finished = true;
        outcome->Error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->Text = read->textData();
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!outcome->Finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    TJobOutcome result = *outcome;
    if (!result.Finished)
        result.Error = QKeychain::NoBackendAvailable;
    return result;
}

bool StoreAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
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
    auto* job = new QKeychain::ReadPasswordJob(SecretStoreService);
    job->setKey(ToQString(key));
    const TJobOutcome outcome = Run(job, TimeoutMs);
    Answers = StoreAnswered(outcome.Error);
    if (outcome.Error != QKeychain::NoError)
        return std::nullopt;
    return FromQString(outcome.Text);
}

bool TMailPasswordStore::Keep(const AnsiString& key, const AnsiString& password)
{
    auto* job = new QKeychain::WritePasswordJob(SecretStoreService);
    job->setKey(ToQString(key));
    job->setTextData(ToQString(password));
    Answers = Run(job, TimeoutMs).Error == QKeychain::NoError;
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
