// The collection the user has loaded, with one owner: the loaded file's
// path, the text held as read (or as an applied relink changed it), the
// catalogue of its last analysis with the exclusion marks and the selected
// item, and what is being done with it. The review model shows it and
// changes the marks through it; the flows (open, migrate, pack, unpack,
// relink) read it; only the open flow replaces what it holds.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/CollectionAnalysis.h"
#include "analysis/HeldText.h"
#include "core/PathStyle.h"

#include <QObject>

namespace tessary {

class LoadedCollection : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Empty,     // nothing loaded yet
        Analysing, // an open or a new analysis of the held text runs
        Ready,     // analysed: it can be reviewed, migrated, packed, relinked
        Unusable,  // loaded but not analysable: nothing to migrate
        Migrating, // from a migration's start until "Close" on the log
    };
    Q_ENUM(State)

    explicit LoadedCollection(QObject *parent = nullptr);

    State state() const { return m_state; }
    // An analysis or a migration holds the text and the catalogue.
    bool isBusy() const { return m_state == State::Analysing || m_state == State::Migrating; }
    bool isAnalysed() const { return m_state == State::Ready || m_state == State::Migrating; }

    // The loaded file's full path, in the host's native form.
    const QString &path() const { return m_path; }
    const HeldText &text() const { return m_text; }
    const Catalogue &catalogue() const { return m_catalogue; }
    // The held text carries paths a relink gave it that are not saved yet.
    bool hasUnsavedRelink() const { return m_unsavedRelink; }
    // Why the last open could not read its file; empty when it could.
    const QString &readFailure() const { return m_readFailure; }

    // An open or a new analysis starts. False (and nothing changes) while
    // one is running or a migration holds the collection.
    bool beginAnalysis();
    // The open could not read its file: what was loaded before stays.
    void keepAfterUnreadable(const QString &failure);
    // The open's result becomes the loaded collection. relinked: the text is
    // the loaded one with relinked paths, not yet saved.
    void take(const OpenedCollection &opened, bool relinked = false);
    // Shows a fresh catalogue in place of the current one, with every mark
    // cleared but those of rows kept where they are, which start ticked.
    // keepMarks: a new analysis of the same collection, whose rows keep the
    // marks the user gave them.
    void replaceCatalogue(Catalogue fresh, bool keepMarks = false);

    bool beginMigration();
    void endMigration();
    // The relinked text was saved as a new collection.
    void relinkSaved() { m_unsavedRelink = false; }

    // False for a file of OBS Studio's own installation: its mark stays set.
    static bool canInclude(const TSource &row);
    // Row n (from 1); false when the mark cannot change that way.
    bool setExcluded(int n, bool excluded);
    // "Include all" / "Exclude all": every mark that can change.
    void setAllExcluded(bool excluded);
    // Excludes exactly the rows whose folder part equals folder; never
    // clears a mark.
    void excludeFolder(const QString &folder, PathStyle style);
    // Remembers row n (from 1) as the selected item; the row, or null.
    const TSource *selectItem(int n);

signals:
    void stateChanged(tessary::LoadedCollection::State state);
    void catalogueAboutToBeReplaced();
    void catalogueReplaced();
    // The marks of rows first..last (from 1) changed.
    void marksChanged(int first, int last);

private:
    void setState(State state);

    State m_state = State::Empty;
    State m_beforeAnalysis = State::Empty;
    QString m_path;
    HeldText m_text;
    Catalogue m_catalogue;
    bool m_unsavedRelink = false;
    QString m_readFailure;
};

} // namespace tessary
