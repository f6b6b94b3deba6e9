#pragma once
// Which names the desktop's icon theme has pictures for. Asking the theme
// for a name it lacks walks every folder of every theme in the chain, once
// for each file type and each shorter form of the name: tens of thousands of
// file look-ups at start-up. The index lists each folder once instead, and
// keeps its answers in a file, together with the time each folder it read
// last changed: a start whose theme, search paths and folders are unchanged
// takes the answers from the file and lists nothing.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class TIconThemeIndex {
public:
    // `cacheFile` keeps the answers between starts; empty keeps none.
    explicit TIconThemeIndex(QString cacheFile);

    // Whether the current theme (or one it inherits from, or the pictures
    // outside any theme) has a picture of `name` or of a shorter form of it
    // ("document-new", then "document"), as the theme's own look-up finds it.
    bool Has(const QString& name);

    // The folders listed by this index so far (none while the answers come
    // from the file).
    int FoldersListed() const { return Listed; }

private:
    struct TStamp {
        QString Path;
        qint64 Changed; // nanoseconds since the epoch; -1 when missing
    };

    QString Identity() const;
    void Read();
    void AddFileNames(const QString& folder);
    bool Exists(const QString& path);
    bool LoadAnswers();
    void SaveAnswers() const;

    QString CacheFile;
    QString Theme;
    QStringList Paths;
    bool Known = false; // Theme and Paths are those of the answers
    bool NamesRead = false;
    QSet<QString> Names;
    QHash<QString, bool> Answers;
    std::vector<TStamp> Stamps; // every path the index looked at
    QSet<QString> Stamped;
    int Listed = 0;
};
