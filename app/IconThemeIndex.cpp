#include "app/IconThemeIndex.h"

#include "app/PictureCache.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace {

constexpr const char* CacheHeader = "varnimo icon theme index 1";

// A folder that changed this recently may change again within the same tick
// of the file system's clock without its time showing it; answers that rest
// on it are not kept.
constexpr qint64 SettleNanoseconds = 2'000'000'000;

// When a path last changed, in nanoseconds; -1 when it does not exist. The
// program's own resources (":/...") change only with the program.
qint64 ChangedAt(const QString& path)
{
    if (path.startsWith(':'))
        return QFile::exists(path) ? 0 : -1;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

// The `Key=` values of the [Icon Theme] group of an index.theme, the first
// of each key.
QHash<QString, QStringList> Values(const QString& file)
{
    QHash<QString, QStringList> values;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream text(&in);
    bool group = false;
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('['))
            group = line == QLatin1String("[Icon Theme]");
        else if (group && equals > 0 && !values.contains(line.left(equals)))
            values.insert(line.left(equals), line.mid(equals + 1).split(',', Qt::SkipEmptyParts));
    }
    return values;
}

} // namespace

TIconThemeIndex::TIconThemeIndex(QString cacheFile) : CacheFile(std::move(cacheFile)) {}

QString TIconThemeIndex::Identity() const
{
    QString identity = QLatin1String(CacheHeader) + QLatin1String("\ntheme\t") + Theme +
                       QLatin1String("\nfallback\t") + QIcon::fallbackThemeName();
    for (const QString& path : Paths)
        identity += QLatin1String("\npath\t") + path;
    for (const QString& path : QIcon::fallbackSearchPaths())
        identity += QLatin1String("\npixmaps\t") + path;
    return identity;
}

bool TIconThemeIndex::Has(const QString& name)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    if (theme != Theme || paths != Paths || !Known) {
        Known = true;
        Theme = theme;
        Paths = paths;
        NamesRead = false;
        Names.clear();
        Answers.clear();
        Stamps.clear();
        Stamped.clear();
        LoadAnswers();
    }
    if (const auto known = Answers.constFind(name); known != Answers.constEnd())
        return *known;
    if (!NamesRead) {
        NamesRead = true;
        Stamps.clear();
        Stamped.clear();
        Read();
    }
    // The theme's own look-up falls back on shorter forms of the name
    // ("document-new", then "document").
    bool found = false;
    for (QString form = name; !form.isEmpty() && !found;
         form.truncate(std::max(0, int(form.lastIndexOf('-')))))
        found = Names.contains(form);
    Answers.insert(name, found);
    SaveAnswers();
    return found;
}

bool TIconThemeIndex::Exists(const QString& path)
{
    // A missing path is watched through the nearest folder above it that
    // exists: its time changes when the next step down is made. Most of the
    // folders a theme names are missing, and many share that folder.
    QString watched = path;
    qint64 changed = ChangedAt(watched);
    while (changed < 0 && !watched.startsWith(':') && QFileInfo(watched).path() != watched) {
        watched = QFileInfo(watched).path();
        changed = ChangedAt(watched);
    }
    if (!Stamped.contains(watched)) {
        Stamped.insert(watched);
        Stamps.push_back({watched, changed});
    }
    return watched == path && changed >= 0;
}

// The names of the files of a folder (hidden ones not), without their last
// extension. Read without sorting or a file-information object per entry:
// theme folders hold thousands.
void TIconThemeIndex::AddFileNames(const QString& folder)
{
    if (!Exists(folder))
        return;
    ++Listed;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.toStdString(), error), end; !error && it != end;
         it.increment(error)) {
        const QString file = QString::fromStdString(it->path().filename().string());
        std::error_code kind;
        if (!file.startsWith('.') && it->is_regular_file(kind))
            Names.insert(file.section('.', 0, -2));
    }
}

void TIconThemeIndex::Read()
{
    QStringList chain;
    if (!Theme.isEmpty())
        chain.append(Theme);
    for (int i = 0; i < chain.size(); ++i) {
        // The first index.theme found describes the theme; its folders may
        // lie under any of the search paths.
        QString index;
        for (const QString& base : Paths)
            if (index.isEmpty() && Exists(base + '/' + chain[i] + QLatin1String("/index.theme")))
                index = base + '/' + chain[i] + QLatin1String("/index.theme");
        if (!index.isEmpty()) {
            const QHash<QString, QStringList> values = Values(index);
            const QStringList folders = values.value(QStringLiteral("Directories")) +
                                        values.value(QStringLiteral("ScaledDirectories"));
            for (const QString& base : Paths) {
                if (!Exists(base + '/' + chain[i]) || !QFileInfo(base + '/' + chain[i]).isDir())
                    continue;
                for (const QString& sub : folders)
                    AddFileNames(base + '/' + chain[i] + '/' + sub.trimmed());
            }
            for (const QString& parent : values.value(QStringLiteral("Inherits")))
                if (!chain.contains(parent.trimmed()))
                    chain.append(parent.trimmed());
        }
        // After the chain, the fallback theme (hicolor) as the theme's own
        // look-up does.
        for (const QString& last : {QIcon::fallbackThemeName(), QStringLiteral("hicolor")})
            if (i + 1 == chain.size() && !last.isEmpty() && !chain.contains(last))
                chain.append(last);
    }
    // Pictures outside any theme, by their bare name.
    for (const QString& folder : QIcon::fallbackSearchPaths())
        AddFileNames(folder);
}

// The answers of the file, when it was written for this theme and these
// paths and none of the folders it rests on has changed since.
bool TIconThemeIndex::LoadAnswers()
{
    QFile in(CacheFile);
    if (CacheFile.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(in.readAll());
    const QString identity = Identity() + '\n';
    if (!text.startsWith(identity))
        return false;
    std::vector<TStamp> stamps;
    QHash<QString, bool> answers;
    for (const QString& line :
         QStringView(text).mid(identity.size()).toString().split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        bool number = false;
        if (fields.size() == 3 && fields[0] == QLatin1String("folder")) {
            const qint64 changed = fields[1].toLongLong(&number);
            if (!number || ChangedAt(fields[2]) != changed)
                return false;
            stamps.push_back({fields[2], changed});
        } else if (fields.size() == 3 && fields[0] == QLatin1String("has") &&
                   (fields[2] == QLatin1String("0") || fields[2] == QLatin1String("1"))) {
            answers.insert(fields[1], fields[2] == QLatin1String("1"));
        } else {
            return false;
        }
    }
    if (stamps.empty())
        return false;
    Stamps = std::move(stamps);
    Answers = std::move(answers);
    return true;
}

void TIconThemeIndex::SaveAnswers() const
{
    if (CacheFile.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    QString text = Identity() + '\n';
    for (const TStamp& stamp : Stamps) {
        if (stamp.Changed > now - SettleNanoseconds)
            return;
        text += QStringLiteral("folder\t%1\t%2\n").arg(stamp.Changed).arg(stamp.Path);
    }
    for (auto answer = Answers.constBegin(); answer != Answers.constEnd(); ++answer)
        text += QStringLiteral("has\t%1\t%2\n").arg(answer.key()).arg(answer.value() ? 1 : 0);
    // A path or name that would break a line is not written; the next start
    // then reads the folders again.
    const auto clean = [](const QString& field) { return !field.contains('\n') && !field.contains('\t'); };
    if (!std::all_of(Stamps.begin(), Stamps.end(), [&](const TStamp& stamp) { return clean(stamp.Path); }) ||
        !std::all_of(Answers.keyBegin(), Answers.keyEnd(), clean) ||
        !std::all_of(Paths.begin(), Paths.end(), clean) || !clean(Theme))
        return;
    WriteCacheFile(CacheFile, text.toUtf8());
}
