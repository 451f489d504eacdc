#include "app/RunningCollectionMark.h"

#include <QTableWidget>

namespace tessary {

namespace {

// A state, not a command: the collection is open there now.
const QString kMark = QStringLiteral("  \u2713 open in OBS Studio");
constexpr int kPlainNameRole = Qt::UserRole + 40; // the name without the mark

} // namespace

void markRunningCollection(QTableWidget &list, int nameColumn, const QString &runningName)
{
    for (int row = 0; row < list.rowCount(); ++row) {
        QTableWidgetItem *item = list.item(row, nameColumn);
        if (!item)
            continue;
        QVariant plain = item->data(kPlainNameRole);
        if (!plain.isValid()) {
            plain = item->text();
            item->setData(kPlainNameRole, plain);
        }
        const QString name = plain.toString();
        const bool running = !runningName.isEmpty() && name == runningName;
        item->setText(running ? name + kMark : name);
    }
}

} // namespace tessary
