/*
 * Builds a renamed copy of a collection's text and writes it under a matching new file name. The
 * caller passes one suffix, which ends up in both the "name" value and the file name. The outcome
 * comes back in SavedCollection: saved is true only when the write succeeded, otherwise error
 * holds the reason.
 */
#include "relink/RelinkedCollection.h"

#include "core/NewCollectionNames.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "migration/JsonStringRewriter.h"
#include "platform/FileSystem.h"

namespace tessary {

QString relinkSuffixFor(const platform::LocalDateTime &at)
{
    return newCollectionSuffix(QStringLiteral("relinked"), at);
}

SavedCollection saveAsNewCollection(const HeldText &text, const QString &loadedFile,
                                    const QString &sceneCollectionFolder, const QString &suffix,
                                    PathStyle style)
{
    SavedCollection result;
    JsonStringRewriter rewriter(text.text());
    const std::optional<QString> name = rewriter.topLevelValue(QStringLiteral("name"));
    // Checked before the path is built, so a text without a top-level name leaves path empty and
    // no file is written.
    if (!name) {
        result.error = QStringLiteral("the collection has no \"name\" to mark as new");
        return result;
    }
    const QString shownName = utf8Repair(*name, text.encoding());
    rewriter.setTopLevelValue(QStringLiteral("name"),
                              inTextForm(shownName + suffix, text.encoding()));
    const QByteArray bytes = HeldText(rewriter.text(), text.encoding()).toFileBytes();

    // "Show.json" with the suffix " (relinked 2024.3.7.9.5.3)" becomes "Show (relinked
    // 2024.3.7.9.5.3).json" in the given folder.
    result.path = withTrailingSeparator(sceneCollectionFolder, style) +
                  ExtractPureFilename(lastPart(loadedFile, style), style) + suffix +
                  QStringLiteral(".json");
    std::u16string error;
    result.saved = platform::writeFileAtomically(
        toU16(result.path), std::string(bytes.constData(), size_t(bytes.size())), &error);
    if (!result.saved)
        result.error = fromU16(error);
    return result;
}

} // namespace tessary
