// The name a scene collection carries (its top-level "name", which OBS
// Studio shows in its "Scene Collection" menu), read from the start of the
// file as far as needed rather than from the whole file.
#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <QStringView>

namespace tessary {

struct CollectionNameRead
{
    QString name;
    QString problem; // why no name could be read; empty when it was

    bool ok() const { return problem.isEmpty(); }
};

// Reads path's name, decoding the bytes as a collection is loaded (byte-order
// mark, else codePage or UTF-8, then the UTF-8 repair).
CollectionNameRead readCollectionName(const QString &path,
                                      platform::CodePage codePage = platform::ansiCodePage());

enum class NameScan
{
    Found,
    Absent,   // no top-level "name" string, or the text is no JSON object
    NeedMore, // the text ends before the answer; only when it is a prefix
};

// Looks for the top-level "name" member of the JSON object in text, skipping
// every other member's value unread. complete: text is the whole file, not
// a prefix of it.
NameScan scanTopLevelName(QStringView text, bool complete, QString *name);

} // namespace tessary
