// The secret store on QtKeychain: the module behind SecretStore.h.
#include "admin/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <type_traits>

namespace {

// Only NoError and EntryNotFound are told apart; every other keychain error becomes Failed.
TSecretStore::TAnswer AnswerOf(QKeychain::Error error)
{
    return error == QKeychain::NoError         ? TSecretStore::Done
           : error == QKeychain::EntryNotFound ? TSecretStore::NotFound
                                               : TSecretStore::Failed;
}

class TQtKeychainStore final : public TSecretStore {
public:
    void Read(const QString& service, const QString& key,
              std::function<void(TAnswer, const QString&)> finished) override
    {
        // The job has no parent. setAutoDelete deletes it after finished is emitted. The job is
        // also the connection's context, so the lambda, which holds its own copy of the callback,
        // goes with it.
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, job, [finished](QKeychain::Job* done) {
            finished(AnswerOf(done->error()), static_cast<QKeychain::ReadPasswordJob*>(done)->textData());
        });
        job->setAutoDelete(true);
        job->start();
    }

    void Write(const QString& service, const QString& key, const QString& text,
               std::function<void(TAnswer)> finished) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(text);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [finished](QKeychain::Job* done) { finished(AnswerOf(done->error())); });
        job->setAutoDelete(true);
        job->start();
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) TSecretStore* VarnimoSecretStore()
{
    // A function-local static is made on the first call and lives until the module is unloaded.
    // Every call returns the same store.
    static TQtKeychainStore store;
    return &store;
}

// Stops the build if the exported function's type differs from TSecretStoreEntry, the type the
// header gives the module's entry.
static_assert(std::is_same_v<decltype(VarnimoSecretStore), TSecretStoreEntry>,
              "the entry SecretStore.h names");
