#include "app/Unit1.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/TextBridge.h"
#include "app/AppInfo.h"
#include "app/CollectionOpenJob.h"
#include "app/UserDialogs.h"
#include "migration/PathParts.h"
#include "platform/Environment.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessary {

TForm1::TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(std::move(dialogs))
{
    if (!m_dialogs)
        m_dialogs = std::make_unique<QtUserDialogs>();
    setObjectName(QStringLiteral("Form1"));
    resize(1107, 761);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader(central);
    column->addWidget(m_controlLayout->parentWidget());

    auto *statusStrip = new QWidget(central);
    statusStrip->setObjectName(QStringLiteral("Layout2"));
    statusStrip->setFixedHeight(35);
    auto *statusRow = new QHBoxLayout(statusStrip);
    statusRow->setContentsMargins(0, 0, 5, 10);
    m_analysisLabel = new QLabel(statusStrip);
    m_analysisLabel->setObjectName(QStringLiteral("AnalysisLabel"));
    statusRow->addWidget(m_analysisLabel, 1);
    m_progress = new QProgressBar(statusStrip);
    m_progress->setObjectName(QStringLiteral("AnalysisProgress"));
    m_progress->setMaximumWidth(240);
    m_progress->hide();
    statusRow->addWidget(m_progress);
    column->addWidget(statusStrip);

    m_mainTabControl = new QTabWidget(central);
    m_mainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    m_openItem = new QWidget;
    m_openItem->setObjectName(QStringLiteral("OpenItem"));
    m_mainTabControl->addTab(m_openItem, QStringLiteral("Open and analyze"));
    auto *reporting = new QWidget;
    reporting->setObjectName(QStringLiteral("Reporting"));
    m_mainTabControl->addTab(reporting, QStringLiteral("Report"));
    auto *logging = new QWidget;
    logging->setObjectName(QStringLiteral("Logging"));
    m_mainTabControl->addTab(logging, QStringLiteral("Log"));
    column->addWidget(m_mainTabControl, 1);
    setCentralWidget(central);

    m_errortimer.setObjectName(QStringLiteral("Errortimer"));
    connect(&m_errortimer, &QTimer::timeout, this, &TForm1::ErrortimerTimer);

    m_openJob = new CollectionOpenJob(this);
    connect(m_openJob, &CollectionOpenJob::progress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    connect(m_openJob, &CollectionOpenJob::finished, this, &TForm1::applyOpened);

    m_initialFolder = fromU16(platform::sceneCollectionFolder());
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildHeader(QWidget *parent)
{
    auto *topLayout = new QWidget(parent);
    topLayout->setObjectName(QStringLiteral("TopLayout"));
    topLayout->setFixedHeight(74);
    auto *row = new QHBoxLayout(topLayout);
    row->setContentsMargins(0, 0, 0, 0);

    m_controlLayout = new QWidget(topLayout);
    m_controlLayout->setObjectName(QStringLiteral("Control_Layout"));
    auto *controls = new QHBoxLayout(m_controlLayout);
    controls->setContentsMargins(5, 12, 0, 12);
    m_button1 = new QPushButton(QStringLiteral("Open && analyze OBS JSON file"), m_controlLayout);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setFixedSize(143, 50);
    controls->addWidget(m_button1);
    controls->addStretch(1);
    row->addWidget(m_controlLayout);
    row->addStretch(1);
    connect(m_button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::FormCreate()
{
    m_mainTabControl->hide();
    m_mainTabControl->setCurrentWidget(m_openItem);
    QApplication::setApplicationName(kApplicationTitle);
    setWindowTitle(kApplicationTitle);
    m_analysisLabel->setText(QString());
}

bool TForm1::isAnalysing() const
{
    return m_openJob->isRunning();
}

void TForm1::waitForAnalysis()
{
    m_openJob->waitForFinished();
}

void TForm1::Button1Click()
{
    if (isAnalysing())
        return;
    m_mainTabControl->setCurrentWidget(m_openItem);
    OpenFileRequest request;
    request.title = QStringLiteral("Load OBS scene file");
    request.filter = QStringLiteral("OBS scenes (*.json);;OBS scenes backup (*.bak)");
    request.defaultSuffix = QStringLiteral("json");
    request.initialFolder = m_initialFolder;
    request.fileName = QStringLiteral("*.*");
    const QString chosen = m_dialogs->chooseFile(this, request);
    if (chosen.isEmpty())
        return;

    m_mainTabControl->show();
    m_errortimer.stop();
    m_analysisLabel->setVisible(true);
    m_analysisLabel->setText(QString());
    setAnalysing(true);
    m_openJob->start(chosen);
}

void TForm1::applyOpened(const OpenedCollection &opened)
{
    m_openedFileName = opened.path;
    m_JSONfile = opened.JSONfile;
    m_catalogue.adoptAnalysis(opened.analysis.catalogue);
    const QString fileName = lastPart(opened.path, hostPathStyle());
    setWindowTitle(kApplicationTitle + QStringLiteral(" - ") +
                   ExtractPureFilename(fileName, hostPathStyle()));
    showStatus(statusLineFor(opened.analysis));
    setAnalysing(false);
    emit analysisApplied();
}

void TForm1::showStatus(const StatusLine &status)
{
    m_errortimer.stop();
    m_analysisLabel->setVisible(true);
    m_analysisLabel->setText(status.text);
    const QString colour = status.tone == StatusLine::Tone::Red ? QStringLiteral("#FF0000")
                                                                : QStringLiteral("#FFFFFF");
    m_analysisLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    if (status.blinking)
        m_errortimer.start(500);
}

void TForm1::ErrortimerTimer()
{
    m_analysisLabel->setHidden(!m_analysisLabel->isHidden());
}

void TForm1::setAnalysing(bool running)
{
    m_controlLayout->setEnabled(!running);
    m_openItem->setEnabled(!running);
    m_progress->setVisible(running);
    if (running)
        m_progress->setRange(0, 0);
}

} // namespace tessary
