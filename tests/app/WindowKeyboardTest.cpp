// The window without a mouse: Tab walks the controls in reading order, Enter
// and Space press the focused button, Enter on a folder excludes it.
#include "app/WindowHarness.h"
#include "support/PathStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

class WindowKeyboardTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};

    void SetUp() override
    {
        window.form->setDonationAddress(QStringLiteral("https://donate.invalid/"));
        window.open(window.collection("Show.json", "Show",
                                      {{"Logo", window.picture("media/logo.png", {8, 8})},
                                       {"Other", window.picture("other/x.png", {8, 8})}}));
        window.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
        QApplication::setActiveWindow(window.form.get());
        // Loading asks OBS Studio (here nobody listens); its buttons are
        // disabled, and out of the Tab order, until the answer.
        auto *connectTo = window.child<QWidget>("LiveConnectButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return connectTo->isEnabled(); }, 5000));
    }

    std::vector<bool> marks() const
    {
        std::vector<bool> result;
        for (const TSource &row : window.form->catalogue().SourceList)
            result.push_back(row.ExludeFromMigration);
        return result;
    }
    // What has the focus, by name; the tab bar has none of its own.
    static QString focusName()
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("(nothing)");
        if (qobject_cast<QTabBar *>(focused))
            return QStringLiteral("tabs");
        return focused->objectName();
    }
    void press(QWidget *widget, Qt::Key key)
    {
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, key);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothStyles, WindowKeyboardTest, bothPathStyles(), pathStyleName);

TEST_P(WindowKeyboardTest, TabWalksTheControlsInReadingOrder)
{
    window.child<QWidget>("Button1")->setFocus(Qt::TabFocusReason);
    QStringList order{focusName()};
    for (int step = 0; step < 12 && (order.size() == 1 || order.last() != order.first()); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focusName();
    }
    // The locate, save and unpack buttons are disabled for this collection;
    // of OBS Studio's, only "Ask OBS Studio again" and "Connect to..." are
    // shown.
    EXPECT_EQ(order, (QStringList{"Button1", "Button2", "LiveRefreshButton", "LiveConnectButton",
                                  "tabs", "Button3", "Button7", "Folderlist", "ShowMissingOnly",
                                  "MasterListBox", "MigrateButton", "PackButton", "Button1"}));
}

TEST_P(WindowKeyboardTest, EnterAndSpacePressTheFocusedButton)
{
    const std::size_t rows = marks().size();
    press(window.child<QPushButton>("Button7"), Qt::Key_Return);
    EXPECT_EQ(marks(), std::vector<bool>(rows, true));
    press(window.child<QPushButton>("Button3"), Qt::Key_Space);
    EXPECT_EQ(marks(), std::vector<bool>(rows, false));
    press(window.child<QPushButton>("Button7"), Qt::Key_Enter);
    EXPECT_EQ(marks(), std::vector<bool>(rows, true));

    std::vector<ShellCall> expected{{"url", QStringLiteral("https://donate.invalid/"), {}}};
    press(window.child<QPushButton>("Button2"), Qt::Key_Return);
    EXPECT_EQ(window.shellCalls, expected);
}

TEST_P(WindowKeyboardTest, CtrlOOpensF1HelpsAndCtrlQQuits)
{
    window.dialogs().nextFile.clear(); // the open dialog is cancelled
    const int asked = window.dialogs().fileRequests;
    QTest::keyClick(window.form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(window.dialogs().fileRequests, asked + 1);

    QTest::keyClick(window.form.get(), Qt::Key_F1);
    ASSERT_EQ(window.dialogs().told.size(), 1);
    EXPECT_TRUE(window.dialogs().told[0].contains("Ctrl+O open, Ctrl+Q quit"));

    QTest::keyClick(window.form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.form->isVisible());
}

// Alt and a letter press a control; no two controls shown together share a
// letter, so none of them is left unreachable by it.
TEST_P(WindowKeyboardTest, EveryControlShownHasAMnemonicOfItsOwn)
{
    QMap<QString, QString> holders; // letter -> control
    for (QAbstractButton *control : window.form->findChildren<QAbstractButton *>()) {
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        const QString key = QKeySequence::mnemonic(control->text()).toString();
        const std::string name = control->objectName().toStdString();
        EXPECT_FALSE(key.isEmpty())
            << name << " has no mnemonic: " << control->text().toStdString();
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(holders.contains(key)) << name << " shares " << key.toStdString() << " with "
                                            << holders.value(key).toStdString();
        holders.insert(key, control->objectName());
    }
    EXPECT_GE(holders.size(), 8);

    // A check box ticks by its letter as a button presses.
    auto *missingOnly = window.child<QCheckBox>("ShowMissingOnly");
    ASSERT_FALSE(missingOnly->isChecked());
    QTest::keyClick(window.form.get(), Qt::Key_H, Qt::AltModifier);
    // A mnemonic presses the way a click looks: a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return missingOnly->isChecked(); }, 2000));
}

TEST_P(WindowKeyboardTest, EnterOnAFolderExcludesItsItems)
{
    auto *folders = window.child<QListWidget>("Folderlist");
    folders->setFocus(Qt::TabFocusReason);
    folders->setCurrentRow(1); // the second folder: "Other" lies there
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true}));
}
