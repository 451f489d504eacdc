#include "analysis/NewCollectionFile.h"

#include "analysis/JsonStringRewriter.h"
#include "core/NewCollectionNames.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "platform/FileSystem.h"

namespace tessary {

SavedCollection saveAsNewCollection(const HeldText &text, const QString &loadedFile,
                                    const QString &folder, const QString &suffix, PathStyle style,
                                    const QString &formerWord)
{
    const auto renamed = [&formerWord, &suffix](const QString &name) {
        return (formerWord.isEmpty() ? name : withoutNewCollectionSuffix(name, formerWord)) +
               suffix;
    };
    SavedCollection result;
    const QString folderPath = withTrailingSeparator(folder, style);
    // The loaded file's path may come as Qt spells it, with slashes on
    // Windows too, which a Windows-style name does not split at.
    const QString loaded = nativeForm(loadedFile, style);
    const QString fileName =
        renamed(ExtractPureFilename(lastPart(loaded, style), style)) + QStringLiteral(".json");
    result.path = folderPath + fileName;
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
    const QString shownName = utf8Repair(*name, text.form());
    rewriter.setTopLevelValue(QStringLiteral("name"), inTextForm(renamed(shownName), text.form()));
    const QByteArray bytes = HeldText(rewriter.text(), text.form()).toFileBytes();
    // A taken name (another collection saved in the same second) gets " (2)"
    // and so on: nothing that exists is ever replaced.
    const platform::NewFile file = platform::writeNewFile(
        [&](int number) {
            return toU16(folderPath + numberedName(fileName, number, false, style));
        },
        std::string(bytes.constData(), size_t(bytes.size())));
    result.saved = file.written;
    if (file.written)
        result.path = fromU16(file.path);
    else
        result.error = fromU16(file.error);
    return result;
}

} // namespace tessary
