// The main window: the header with the open command, the status line and the
// tab control. It owns the catalogue and the held collection text and wires
// the controls to the logic.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "analysis/StatusLine.h"
#include "app/UserDialogs.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tessary {

class CollectionOpenJob;
struct OpenedCollection;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // dialogs: the questions to the user; the real ones when null.
    explicit TForm1(std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    const Catalogue &catalogue() const { return m_catalogue; }
    const HeldText &JSONfile() const { return m_JSONfile; }
    // Full path of the loaded file, as the open dialog gave it.
    const QString &openedFileName() const { return m_openedFileName; }
    // The folder the open dialog starts in; new collections are saved there.
    const QString &initialFolder() const { return m_initialFolder; }

    // True while an open-and-analyse runs in the background.
    bool isAnalysing() const;
    // Blocks until a running analysis has been applied to the window.
    void waitForAnalysis();

public slots:
    void Button1Click();
    void ErrortimerTimer();

signals:
    void analysisApplied();

private:
    void FormCreate();
    void buildHeader(QWidget *parent);
    void applyOpened(const OpenedCollection &opened);
    void showStatus(const StatusLine &status);
    void setAnalysing(bool running);

    std::unique_ptr<UserDialogs> m_dialogs;
    CollectionOpenJob *m_openJob = nullptr;

    Catalogue m_catalogue;
    HeldText m_JSONfile;
    QString m_openedFileName;
    QString m_initialFolder;

    QWidget *m_controlLayout = nullptr;
    QPushButton *m_button1 = nullptr;
    QLabel *m_analysisLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QTabWidget *m_mainTabControl = nullptr;
    QWidget *m_openItem = nullptr;
    QTimer m_errortimer;
};

} // namespace tessary
