/*
 * Accepts a drop only when it is a single local file whose name ends in one of three extensions,
 * in upper or lower case; an empty string means the drop is refused.
 */
#include "app/DroppedFile.h"

#include <QMimeData>
#include <QUrl>

namespace tessary {

QString droppedCollection(const QMimeData *data, PathStyle style)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    // In Windows style "/C:/x" loses its first character and becomes "C:/x", while "/home" stays,
    // as its third character is no colon.
    QString file = urls.front().toLocalFile();
    // file:///C:/x reads as /C:/x where the host is not Windows itself.
    if (style == PathStyle::Windows && file.size() > 2 && file[0] == u'/' && file[2] == u':')
        file.remove(0, 1);
    const bool collection = file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ||
                            file.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive) ||
                            file.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
    return collection ? file : QString();
}

} // namespace tessary
