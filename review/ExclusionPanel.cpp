/*
 * Builds the column with the include and exclude buttons and the folder list, and passes the
 * user's actions on as signals. It decides nothing itself: a click on an entry leaves its mark as
 * it is, and setFolderStates is what brings the marks up to date. States are matched to entries by
 * position, so they must follow the order that folders() returns.
 */
#include "review/ExclusionPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessary {

namespace {

QLabel *wrappedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPushButton *smallButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(66, 25);
    return button;
}

} // namespace

ExclusionPanel::ExclusionPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Layout1"));
    resize(241, height());
    setMinimumWidth(kMinimumWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 5, 5, 12);
    column->setSpacing(4);

    column->addWidget(wrappedLabel(QStringLiteral("Label2"),
                                   QStringLiteral("Make your choices as to which files you want "
                                                  "migrated and which ones should stay where they "
                                                  "are"),
                                   this));
    m_button3 = smallButton(QStringLiteral("Button3"), QStringLiteral("&Include all"), this);
    m_button7 = smallButton(QStringLiteral("Button7"), QStringLiteral("&Exclude all"), this);
    column->addWidget(m_button3, 0, Qt::AlignRight);
    column->addWidget(m_button7, 0, Qt::AlignRight);
    column->addWidget(wrappedLabel(QStringLiteral("Label1"),
                                   QStringLiteral("Click below to EXCLUDE entire folders from "
                                                  "migration"),
                                   this));
    m_folderlist = new QListWidget(this);
    m_folderlist->setObjectName(QStringLiteral("Folderlist"));
    // A click leaves the focus where it is (it moves to "Include all"), but
    // the keyboard reaches the list: Enter on an entry excludes its folder.
    m_folderlist->setFocusPolicy(Qt::TabFocus);
    m_folderlist->setMinimumHeight(kFolderlistMinimumHeight);
    column->addWidget(m_folderlist, 1);

    connect(m_button3, &QPushButton::clicked, this, &ExclusionPanel::Button3Click);
    connect(m_button7, &QPushButton::clicked, this, &ExclusionPanel::Button7Click);
    connect(m_folderlist, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit FolderlistClick(item->text()); });
    // A double click can activate an entry too. The focus test keeps such an activation from
    // emitting again on top of itemClicked while the list lacks the focus.
    connect(m_folderlist, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (m_folderlist->hasFocus())
            emit FolderlistClick(item->text());
    });
}

// The hint is taken at the narrowest width, 200, where the labels wrap into the most lines, so the
// height also suffices when the panel is wider.
QSize ExclusionPanel::minimumSizeHint() const
{
    // The wrapped labels need more lines the narrower the panel is.
    return {kMinimumWidth, layout()->minimumHeightForWidth(kMinimumWidth)};
}

void ExclusionPanel::setFolders(const QStringList &folders)
{
    // clear() deletes the old items, so item pointers taken earlier must not be used after this
    // call.
    m_folderlist->clear();
    for (const QString &folder : folders) {
        // Passing the list as parent appends the entry and gives the list ownership of it.
        auto *entry = new QListWidgetItem(folder, m_folderlist);
        // The mark shows the state; only a click on the entry changes it,
        // so the box itself does not take clicks.
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        entry->setCheckState(Qt::Unchecked);
    }
}

QStringList ExclusionPanel::folders() const
{
    QStringList texts;
    for (int i = 0; i < m_folderlist->count(); ++i)
        texts << m_folderlist->item(i)->text();
    return texts;
}

// The loop stops at the shorter of the two: with 5 entries and 3 states, the last 2 entries keep
// their marks.
void ExclusionPanel::setFolderStates(const QVector<Qt::CheckState> &states)
{
    for (int i = 0; i < m_folderlist->count() && i < states.size(); ++i) {
        if (m_folderlist->item(i)->checkState() != states[i])
            m_folderlist->item(i)->setCheckState(states[i]);
    }
}

} // namespace tessary
