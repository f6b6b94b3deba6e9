#pragma once
// Pictures drawn once and kept as files under the user's cache folder, so
// that a start reads the tool bars' pictures instead of parsing and drawing
// their SVG files again. A picture is found by a key that holds everything it
// is drawn from (the drawing's own bytes, the size, the toolkit's version),
// so a changed drawing, size or screen scale is drawn anew. A cache that
// cannot be read or written only costs the drawing.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

// The folder of the program's cached files ($XDG_CACHE_HOME/varnimo).
QString CacheFolder();

// The picture of `key`: read from the cache, else drawn by `draw` and kept
// for the next time (a null picture is not kept).
QImage CachedPicture(const QByteArray& key, const std::function<QImage()>& draw);

// Replaces a file of the cache with `bytes` at once; false when it cannot.
bool WriteCacheFile(const QString& path, const QByteArray& bytes);

// The bytes of a file that identify its content in a key (a digest).
QByteArray ContentKey(const QString& path);

// An icon of an SVG file that takes each size it is asked for from the
// cache; the file is parsed and drawn only for a size the cache lacks. The
// other modes (disabled, selected) are made from the normal picture as the
// style makes them. Null when the file cannot be read.
QIcon CachedSvgIcon(const QString& path);
