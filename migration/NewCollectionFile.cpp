/*
 * Saves a collection's text as a new file, with the same renaming applied to the file name and to
 * the top-level "name" inside it. No other value is set, and each obstacle returns early with an
 * error before anything is written.
 */
#include "migration/NewCollectionFile.h"

#include "core/NewCollectionNames.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "migration/JsonStringRewriter.h"
#include "platform/FileSystem.h"

namespace tessary {

SavedCollection saveAsNewCollection(const HeldText &text, const QString &loadedFile,
                                    const QString &folder, const QString &suffix, PathStyle style,
                                    const QString &formerWord)
{
    // With a formerWord the earlier suffix is taken off first, so suffixes replace each other
    // instead of piling up.
    const auto renamed = [&formerWord, &suffix](const QString &name) {
        return (formerWord.isEmpty() ? name : withoutNewCollectionSuffix(name, formerWord)) +
               suffix;
    };
    SavedCollection result;
    // Set before the checks, so a failed result also tells which file was meant.
    result.path = withTrailingSeparator(folder, style) +
                  renamed(ExtractPureFilename(lastPart(loadedFile, style), style)) +
                  QStringLiteral(".json");
    if (!text.keepable()) {
        // Writing it would change bytes that no value of ours touches.
        result.error = QStringLiteral("the file's text encoding cannot be kept");
        return result;
    }
    JsonStringRewriter rewriter(text.text(), text.form());
    const std::optional<QString> name = rewriter.topLevelValue(QStringLiteral("name"));
    if (!name) {
        result.error = QStringLiteral("the collection has no \"name\" to mark as new");
        return result;
    }
    // The suffix is added to the repaired name, and the result is turned back into the text's own
    // form before it is stored.
    const QString shownName = utf8Repair(*name, text.form());
    rewriter.setTopLevelValue(QStringLiteral("name"), inTextForm(renamed(shownName), text.form()));
    const QByteArray bytes = HeldText(rewriter.text(), text.form()).toFileBytes();
    std::u16string error;
    result.saved = platform::writeFileAtomically(
        toU16(result.path), std::string(bytes.constData(), size_t(bytes.size())), &error);
    if (!result.saved)
        result.error = fromU16(error);
    return result;
}

} // namespace tessary
