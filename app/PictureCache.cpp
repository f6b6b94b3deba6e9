#include "app/PictureCache.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/varnimo");
}

namespace {

// A picture's file: this mark, its width and height, then its pixels as
// they lie in memory. Read back by one copy, without a decoder.
constexpr char PictureMark[8] = {'V', 'N', 'P', 'I', 'X', '1', '\0', '\0'};
constexpr QImage::Format PictureFormat = QImage::Format_ARGB32_Premultiplied;
constexpr int LargestSide = 4096;

QImage ReadPicture(const QString& file)
{
    // Unbuffered, and the pixels read straight into the picture: no copy.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    char mark[sizeof PictureMark] = {};
    qint32 size[2] = {};
    if (in.read(mark, sizeof mark) != qint64(sizeof mark) ||
        !std::equal(PictureMark, PictureMark + sizeof PictureMark, mark) ||
        in.read(reinterpret_cast<char*>(size), sizeof size) != qint64(sizeof size))
        return {};
    if (size[0] <= 0 || size[1] <= 0 || size[0] > LargestSide || size[1] > LargestSide)
        return {};
    const qint64 pixels = qint64(size[0]) * size[1] * 4;
    if (in.size() != qint64(sizeof mark + sizeof size) + pixels)
        return {};
    QImage picture(size[0], size[1], PictureFormat);
    // A row of four-byte pixels has no padding.
    if (picture.isNull() || picture.sizeInBytes() != pixels ||
        in.read(reinterpret_cast<char*>(picture.bits()), pixels) != pixels)
        return {};
    return picture;
}

QByteArray PictureBytes(const QImage& image)
{
    const QImage picture = image.convertToFormat(PictureFormat);
    const qint32 size[2] = {picture.width(), picture.height()};
    QByteArray bytes(PictureMark, sizeof PictureMark);
    bytes.append(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < picture.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)), qsizetype(picture.width()) * 4);
    return bytes;
}

} // namespace

QImage CachedPicture(const QByteArray& key, const std::function<QImage()>& draw)
{
    const QString file =
        CacheFolder() + QLatin1String("/pictures/") +
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    QImage picture = ReadPicture(file);
    if (!picture.isNull())
        return picture;
    picture = draw();
    if (!picture.isNull() && picture.width() <= LargestSide && picture.height() <= LargestSide)
        WriteCacheFile(file, PictureBytes(picture));
    return picture;
}

bool WriteCacheFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Written beside it and renamed over it: a start that reads it meanwhile,
    // or one that ends while writing, never finds half a file. Not synced to
    // the disk: what a crash loses is drawn again.
    QTemporaryFile out(info.absolutePath() + QLatin1String("/.XXXXXX"));
    if (!out.open() || out.write(bytes) != bytes.size() || !out.flush())
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error)
        return false;
    out.setAutoRemove(false);
    return true;
}

QByteArray ContentKey(const QString& path)
{
    // The program's own drawings are hashed where they lie, as they are
    // stored, without unpacking them.
    if (path.startsWith(':')) {
        const QResource resource(path);
        if (resource.isValid() && resource.data())
            return QCryptographicHash::hash(QByteArrayView(resource.data(), resource.size()),
                                            QCryptographicHash::Sha256) +
                   char('0' + int(resource.compressionAlgorithm()));
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

namespace {

class TCachedSvgEngine : public QIconEngine {
public:
    TCachedSvgEngine(const QString& path, const QByteArray& content) : Path(path), Content(content) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        const quint64 memoryKey =
            quint64(quint32(size.width())) << 32 | quint64(quint16(size.height())) << 8 | quint64(mode);
        if (const auto known = Pixmaps.constFind(memoryKey); known != Pixmaps.constEnd())
            return *known;
        QPixmap made;
        if (mode == QIcon::Normal) {
            QByteArray key = "svg\n" + Content + '\n' + QByteArray::number(size.width()) + 'x' +
                             QByteArray::number(size.height()) + '\n' + qVersion();
            made = QPixmap::fromImage(CachedPicture(key, [&] {
                // Drawn at the size asked for, in device pixels, as the SVG
                // engine draws it.
                return Drawing().pixmap(size, 1.0, QIcon::Normal, state).toImage();
            }));
        } else {
            // As the toolkit makes the other modes of any icon: from the
            // normal picture, by the style and the palette of the moment.
            made = pixmap(size, QIcon::Normal, state);
            if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
                application && !made.isNull()) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, made, &option);
                if (!generated.isNull())
                    made = generated;
            }
        }
        Pixmaps.insert(memoryKey, made);
        return made;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QIconEngine* clone() const override { return new TCachedSvgEngine(*this); }
    QString key() const override { return QStringLiteral("varnimo-cached-svg"); }

private:
    // The SVG itself, parsed only when a picture must be drawn.
    QIcon& Drawing()
    {
        if (!Svg)
            Svg = QIcon(Path);
        return *Svg;
    }

    QString Path;
    QByteArray Content;
    std::optional<QIcon> Svg;
    QHash<quint64, QPixmap> Pixmaps; // by width, height and mode
};

} // namespace

QIcon CachedSvgIcon(const QString& path)
{
    const QByteArray content = ContentKey(path);
    if (content.isEmpty())
        return {};
    return QIcon(new TCachedSvgEngine(path, content));
}
