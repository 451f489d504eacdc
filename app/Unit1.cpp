#include "app/Unit1.h"

#include "analysis/CollectionAnalysis.h"
#include "app/DarkLook.h"
#include "app/DialogPlacement.h"
#include "app/DonationPage.h"
#include "app/DroppedFile.h"
#include "app/HeaderStrip.h"
#include "app/ItemPictures.h"
#include "app/LivePanel.h"
#include "app/LoadedFileWatch.h"
#include "app/OpenItemTab.h"
#include "app/ScrollingPage.h"
#include "app/StartPage.h"
#include "app/StatusLineLabel.h"
#include "app/UserDialogsQuestions.h"
#include "app/WindowPlacement.h"
#include "core/AppInfo.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "flows/CollectionOpenJob.h"
#include "flows/RelinkFlow.h"
#include "flows/UnpackFlow.h"
#include "live/ObsServerSettings.h"
#include "migration/BundlePaths.h"
#include "migration/LogTab.h"
#include "migration/MigrationController.h"
#include "migration/Unpacking.h"
#include "relink/RelinkDialog.h"
#include "report/AnalysisReport.h"
#include "report/ReportTab.h"
#include "review/ReviewModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

namespace tessary {

namespace {

constexpr int kRowPictureSize = 40;

PreviewPictures previewPictures()
{
    PreviewPictures pictures;
    pictures.StatusDir = itemPicture(ItemIcon::StatusDir, 256);
    pictures.AUDIO = QPixmap(QStringLiteral(":/window/audio.svg"));
    return pictures;
}

} // namespace

TForm1::TForm1(WindowServices services, QWidget *parent)
    : QMainWindow(parent), m_dialogs(std::move(services.dialogs)),
      m_shell(std::move(services.shell)),
      m_paths(services.paths ? std::move(*services.paths) : HostPaths::ofThisHost()),
      m_clock(services.clock ? *services.clock : m_systemClock)
{
    if (!m_dialogs)
        m_dialogs = std::make_unique<QtUserDialogs>();
    if (!m_shell)
        m_shell = std::make_unique<PlatformShell>();
    setObjectName(QStringLiteral("Form1"));
    resize(1107, 761);
    applyDarkLook(*this);
    new DialogPlacement(this);

    m_loaded = new LoadedCollection(this);
    m_reviewModel = new ReviewModel(*m_loaded, this);
    m_reviewModel->setPictureProvider(
        [](ItemIcon icon) { return QVariant(itemPicture(icon, kRowPictureSize)); });

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new HeaderStrip(central);
    column->addWidget(m_header);
    column->addWidget(buildStatusStrip(central));

    m_mainTabControl = new QTabWidget(central);
    m_mainTabControl->setObjectName(QStringLiteral("MainTabControl"));
    // The way back to the user's collections, first and for good.
    m_startPage = new StartPage(m_paths.collectionFolders, m_paths.style);
    m_mainTabControl->addTab(m_startPage, QStringLiteral("Scene collections"));
    m_openItem = new OpenItemTab(*m_reviewModel, *m_shell, previewPictures(), m_paths.style);
    m_mainTabControl->addTab(m_openItem, QStringLiteral("Open and analyze"));
    m_reportTab = new ReportTab;
    m_reportTab->setObjectName(QStringLiteral("Reporting"));
    m_mainTabControl->addTab(m_reportTab, QStringLiteral("Report"));
    m_logging = new LogTab;
    m_logging->setObjectName(QStringLiteral("Logging"));
    m_mainTabControl->addTab(m_logging, QStringLiteral("Log"));
    // Until a collection is opened the start page is the only tab.
    showReviewTabs(false);
    m_migrationQuestions = std::make_unique<UserDialogsQuestions>(*m_dialogs, m_paths.style, this);
    m_migration = new MigrationController(*m_migrationQuestions, this, services.clock);
    m_logging->follow(*m_migration);
    column->addWidget(m_mainTabControl, 1);
    // Until the first open the tab control is hidden and this takes the
    // height, so the header and the status line stay at the top.
    column->addStretch(0);
    setCentralWidget(scrollingPage(central, this));
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    m_errortimer.setObjectName(QStringLiteral("Errortimer"));
    connect(&m_errortimer, &QTimer::timeout, this, &TForm1::ErrortimerTimer);
    connect(m_header->openButton(), &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_header->donationButton(), &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_openItem->MigrateButton(), &QPushButton::clicked, this, &TForm1::MigrateButtonClick);
    connect(m_openItem->LocateButton(), &QPushButton::clicked, this, &TForm1::LocateButtonClick);
    connect(m_openItem->PackButton(), &QPushButton::clicked, this, &TForm1::PackButtonClick);
    connect(m_openItem->UnpackButton(), &QPushButton::clicked, this, &TForm1::UnpackButtonClick);
    connect(m_openItem->SaveRelinkedButton(), &QPushButton::clicked, this,
            &TForm1::SaveRelinkedButtonClick);
    connect(m_mainTabControl, &QTabWidget::currentChanged, this, &TForm1::showCurrentTab);
    connect(m_startPage, &StartPage::openRequested, this, &TForm1::openPath);
    connect(m_logging, &LogTab::Button4Clicked, this, &TForm1::Button4Click);
    connect(m_migration, &MigrationController::attemptStarted, this, &TForm1::enterMigrationState);
    connect(m_migration, &MigrationController::attemptFinished, this, &TForm1::showMigrationResult);
    connect(m_loaded, &LoadedCollection::stateChanged, this, &TForm1::showLoadedState);

    m_openJob = new CollectionOpenJob(*m_loaded, m_paths.style, this);
    connect(m_openJob, &CollectionOpenJob::progress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });
    connect(m_openJob, &CollectionOpenJob::finished, this, &TForm1::queueApplying);
    m_applyStep.setSingleShot(true);
    m_applyStep.setInterval(0);
    connect(&m_applyStep, &QTimer::timeout, this, &TForm1::applyStep);

    // The running OBS Studio, asked from a thread of its own.
    auto *link = new LiveLink(services.obsEndpoints ? *services.obsEndpoints
                                                    : userObsEndpoints(m_paths.collectionFolders),
                              services.obsTimeLimit, this);
    // A strip of its own under the header, so that what OBS Studio says
    // always has room.
    m_livePanel = new LivePanel(*link, *m_dialogs, central);
    column->insertWidget(column->indexOf(m_header) + 1, m_livePanel);
    QWidget *before = m_header->donationButton();
    setTabOrder(m_header->openButton(), before);
    for (QWidget *button : m_livePanel->focusChain()) {
        setTabOrder(before, button);
        before = button;
    }
    connect(this, &TForm1::analysisApplied, m_livePanel,
            [this] { m_livePanel->setLoadedCollection(catalogue()); });
    connect(m_livePanel, &LivePanel::useObsPaths, this, &TForm1::applyRelink);
    // OBS Studio saves the collection it has open when it switches away or
    // quits: the window says so and offers a new analysis.
    auto *fileWatch = new LoadedFileWatch(this);
    connect(this, &TForm1::analysisApplied, fileWatch,
            [this, fileWatch] { fileWatch->watch(openedFileName()); });
    connect(fileWatch, &LoadedFileWatch::saved, m_livePanel, &LivePanel::showFileSaved);
    connect(m_livePanel, &LivePanel::analyseAgain, this, [this] { openPath(openedFileName()); });
    connect(m_livePanel, &LivePanel::differingSourcesChanged, m_reviewModel,
            &ReviewModel::setDifferingSources);
    // While OBS Studio streams or records, previews start muted.
    connect(m_livePanel, &LivePanel::liveChanged, m_openItem->preview(),
            &PreviewPane::setStartMuted);
    connect(m_livePanel, &LivePanel::runningCollectionChanged, m_startPage,
            &StartPage::setRunningCollection);
    connect(m_migration, &MigrationController::attemptFinished, m_livePanel,
            [this](const MigrationOutcome &outcome) {
                // A packed show lies in its bundle, not where OBS Studio looks.
                if (outcome.saved && QFileInfo(outcome.newFilePath).absolutePath() ==
                                         QFileInfo(saveFolder()).absoluteFilePath())
                    m_livePanel->offerSwitch(outcome.newFilePath);
            });

    // A desktop program's keys: Ctrl+O opens, Ctrl+Q quits, F1 helps.
    auto *openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, [this] {
        if (m_header->controlLayout()->isEnabled())
            Button1Click();
    });
    auto *quitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quitKey, &QShortcut::activated, this, &QWidget::close);
    auto *helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, &TForm1::showAbout);

    FormCreate();
    setDonationAddress(kDonationAddress);
    enableKeyboardPress();
}

void TForm1::enableKeyboardPress()
{
    // Outside a dialog a push button answers Space only; auto-default ones
    // answer Enter too.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    if (auto *log = m_logging->findChild<QPlainTextEdit *>(QStringLiteral("Logmemo")))
        log->setTabChangesFocus(true);
}

TForm1::~TForm1() = default;

QWidget *TForm1::buildStatusStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    m_statusStrip = strip;
    strip->setObjectName(QStringLiteral("Layout2"));
    strip->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 3, 12, 3);
    m_analysisLabel = new StatusLineLabel(strip);
    m_analysisLabel->setObjectName(QStringLiteral("AnalysisLabel"));
    QFont font = m_analysisLabel->font();
    font.setPixelSize(26);
    m_analysisLabel->setFont(font);
    // The strip is as high as the line's letters need, descenders included.
    strip->setFixedHeight(QFontMetrics(font).height() + 6);
    // Hidden while blinking, the label must keep its place in the strip.
    QSizePolicy keepPlace = m_analysisLabel->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_analysisLabel->setSizePolicy(keepPlace);
    row->addWidget(m_analysisLabel, 1);
    m_progress = new QProgressBar(strip);
    m_progress->setObjectName(QStringLiteral("AnalysisProgress"));
    m_progress->setMaximumWidth(240);
    m_progress->hide();
    row->addWidget(m_progress);
    return strip;
}

void TForm1::FormCreate()
{
    // The start page stands where the review will be.
    m_mainTabControl->setCurrentWidget(m_startPage);
    setAcceptDrops(true);
    QApplication::setApplicationName(kApplicationTitle);
    setWindowTitle(kApplicationTitle);
    m_analysisLabel->setText(QString());
    updateStatusStrip();
    // Qt Multimedia opens every media type through its own back-ends, so
    // nothing is registered with it here.
}

bool TForm1::isAnalysing() const
{
    // Until the report of the loaded collection is shown too.
    return m_loaded->state() == LoadedCollection::State::Analysing || m_pendingApply;
}

void TForm1::waitForAnalysis()
{
    m_openJob->waitForFinished();
    m_applyStep.stop();
    while (m_pendingApply)
        applyStep();
    m_reportTab->finishFilling();
}

void TForm1::Button1Click()
{
    if (isAnalysing())
        return;
    // From the start page the user stays there until a file is chosen.
    if (reviewTabsShown() && m_mainTabControl->currentWidget() != m_startPage)
        m_mainTabControl->setCurrentWidget(m_openItem);
    OpenFileRequest request;
    request.title = QStringLiteral("Load OBS scene file");
    // First every kind the program opens, so that no bundle hides.
    request.filter = QStringLiteral("Scene collections and bundles (*.json *.bak *.zip);;"
                                    "OBS scenes (*.json);;OBS scenes backup (*.bak);;"
                                    "Packed scene collection (*.zip)");
    request.defaultSuffix = QStringLiteral("json");
    request.initialFolder = initialFolder();
    request.fileName = QStringLiteral("*.*");
    // The dialog's answer enters here, so it is brought into native form here.
    const QString chosen = nativeForm(m_dialogs->chooseFile(this, request), m_paths.style);
    if (!chosen.isEmpty())
        openFile(chosen);
}

bool TForm1::openPath(const QString &path)
{
    if (m_loaded->isBusy() || m_pendingApply || path.isEmpty())
        return false;
    // A path from outside enters here, so it is brought into native form here.
    openFile(nativeForm(path, m_paths.style));
    return true;
}

QString TForm1::statusText() const
{
    return m_analysisLabel->text();
}

void TForm1::showReviewTabs(bool shown)
{
    for (QWidget *page : {static_cast<QWidget *>(m_openItem), static_cast<QWidget *>(m_reportTab),
                          static_cast<QWidget *>(m_logging)})
        m_mainTabControl->setTabVisible(m_mainTabControl->indexOf(page), shown);
}

bool TForm1::reviewTabsShown() const
{
    return m_mainTabControl->isTabVisible(m_mainTabControl->indexOf(m_openItem));
}

void TForm1::showOpening(const QString &text)
{
    showReviewTabs(true);
    m_mainTabControl->setCurrentWidget(m_openItem);
    m_mainTabControl->show();
    showMessage(text, StatusLineLabel::Tone::White);
    m_openItem->preview()->clear();
}

bool TForm1::openFile(const QString &chosen)
{
    if (!mayLeaveUnsavedRelink())
        return false;
    // Before the start, which takes the start page out of reach.
    m_openedFromStartPage = m_mainTabControl->currentWidget() == m_startPage;
    if (isBundleArchive(chosen)) {
        // Extracted beside it and unpacked in the background, then opened.
        if (!m_openJob->startArchive(chosen, unpackSettingFor(chosen, m_paths, m_clock)))
            return false;
        showOpening(tr("Unpacking %1 ...").arg(chosen));
        return true;
    }
    if (!m_openJob->start(chosen))
        return false;
    showOpening(QString());
    return true;
}

void TForm1::queueApplying(const OpenedWithReport &result)
{
    m_pendingApply = std::make_shared<OpenedWithReport>(result);
    m_pendingOpened = true;
    m_applyStep.start();
}

void TForm1::applyStep()
{
    if (!m_pendingApply)
        return;
    if (std::exchange(m_pendingOpened, false)) {
        // applyOpened() lets go of an unreadable file's result.
        const std::shared_ptr<OpenedWithReport> pending = m_pendingApply;
        applyOpened(*pending);
    } else {
        finishApplying();
    }
}

// In turns of the event loop, so that none holds the window long: the rows
// first (the loaded collection took them), then the caption and the state,
// then the report, the folder list and the status.
void TForm1::applyOpened(const OpenedWithReport &result)
{
    if (result.unpacked)
        showUnpacked(*result.unpacked);
    // "Open it in OBS Studio" names the collection saved last, while the
    // status line speaks of it: an unpacked bundle is one, another file ends it.
    if (result.unpacked && unpackFailure(*result.unpacked).isEmpty())
        m_livePanel->offerSwitch(result.unpacked->unpacked.newFilePath);
    else if (result.opened.path != m_livePanel->switchFile())
        m_livePanel->withdrawSwitch();
    if (!result.readFailure.isEmpty()) {
        // Nothing of the file was read: the collection loaded before stays,
        // with its list, marks, report and caption.
        m_pendingApply.reset();
        m_statusNote.clear();
        m_statusDetails.clear();
        // Chosen on the start page, or nothing loaded to review: the user is
        // led back to the collections, with the reason above them.
        if (m_openedFromStartPage || m_loaded->state() == LoadedCollection::State::Empty)
            m_mainTabControl->setCurrentWidget(m_startPage);
        if (m_loaded->state() == LoadedCollection::State::Empty)
            showReviewTabs(false);
        showMessage(result.unpacked
                        ? result.readFailure
                        : tr("Could not open %1: %2").arg(result.opened.path, result.readFailure),
                    StatusLineLabel::Tone::Red);
        emit analysisApplied();
        return;
    }
    const QString fileName = lastPart(result.opened.path, m_paths.style);
    setWindowTitle(kApplicationTitle + QStringLiteral(" - ") +
                   ExtractPureFilename(fileName, m_paths.style));
    // Still analysing until the report is shown too.
    showLoadedState(m_loaded->state());
    m_applyStep.start();
}

void TForm1::finishApplying()
{
    if (!m_pendingApply)
        return;
    const std::shared_ptr<OpenedWithReport> result = std::move(m_pendingApply);
    const AnalysisOutcome &analysis = result->opened.analysis;
    if (analysis.ok() && result->report) {
        m_reportTab->setLines(result->report->lines);
        m_openItem->showReportLists(*result->report);
    } else {
        // Nothing was analysed: no report, no folders, nothing to migrate.
        m_reportTab->setLines({});
        m_openItem->showReportLists({});
    }
    m_openItem->setMigrationAllowed(analysis.ok());
    StatusLine status = statusLineFor(analysis);
    // What the command that led here has to say follows the analysis' line.
    if (!m_statusNote.isEmpty()) {
        status.text += QStringLiteral(" - ") + m_statusNote;
        m_statusNote.clear();
    }
    showAnalysisStatus(status, std::exchange(m_statusDetails, QString()));
    showLoadedState(m_loaded->state());
    emit analysisApplied();
}

void TForm1::showAnalysisStatus(const StatusLine &status, const QString &details)
{
    switch (status.verdict) {
    case StatusLine::Verdict::ItemsMissing:
        showMessage(status.text, StatusLineLabel::Tone::Red, true, details);
        return;
    case StatusLine::Verdict::NotAnalysed:
        showMessage(status.text, StatusLineLabel::Tone::Red, false, details);
        return;
    case StatusLine::Verdict::Verified:
    case StatusLine::Verdict::Cancelled:
        break;
    }
    showMessage(status.text, StatusLineLabel::Tone::White, false, details);
}

void TForm1::showMessage(const QString &text, StatusLineLabel::Tone tone, bool blinking,
                         const QString &details)
{
    m_errortimer.stop();
    m_analysisLabel->setVisible(true);
    m_analysisLabel->setText(text);
    m_analysisLabel->setDetails(details);
    m_analysisLabel->setTone(tone);
    if (blinking) {
        // Five seconds draw the eye; longer would keep drawing it.
        m_blinksLeft = 10;
        m_errortimer.start(500);
    }
    updateStatusStrip();
}

void TForm1::updateStatusStrip()
{
    // An empty black band above the collections would only puzzle.
    const bool silent = m_analysisLabel->text().isEmpty() && m_progress->isHidden();
    m_statusStrip->setVisible(!silent || m_mainTabControl->currentWidget() != m_startPage);
}

void TForm1::ErrortimerTimer()
{
    if (--m_blinksLeft <= 0) {
        m_errortimer.stop();
        m_analysisLabel->setVisible(true);
        return;
    }
    m_analysisLabel->setHidden(!m_analysisLabel->isHidden());
}

void TForm1::setDonationAddress(const QString &address)
{
    m_donationAddress = address;
    m_header->donationButton()->setVisible(!address.isEmpty());
}

void TForm1::Button2Click()
{
    if (!m_donationAddress.isEmpty())
        m_shell->openUrl(m_donationAddress);
}

void TForm1::MigrateButtonClick()
{
    startMigration(MigrationKind::Migrate);
}

void TForm1::PackButtonClick()
{
    if (isAnalysing())
        return;
    // One .zip file to send, or a folder.
    const std::optional<int> kind =
        m_dialogs->choose(this, tr("Pack into one .zip file to send, or into a folder?"),
                          {tr(".zip file"), tr("Folder")});
    if (!kind)
        return;
    if (*kind == 1) {
        startMigration(MigrationKind::Pack);
        return;
    }
    OpenFileRequest request;
    request.title = tr("Save the packed scene collection as");
    request.filter = tr("Packed scene collection (*.zip)");
    request.defaultSuffix = QStringLiteral("zip");
    request.initialFolder = m_paths.migrationStartFolder;
    request.fileName =
        ExtractPureFilename(lastPart(openedFileName(), m_paths.style), m_paths.style) +
        QStringLiteral(".zip");
    const QString file = nativeForm(m_dialogs->chooseNewFile(this, request), m_paths.style);
    if (!file.isEmpty())
        startMigration(MigrationKind::PackIntoFile, file);
}

void TForm1::startMigration(MigrationKind kind, const QString &archiveFile)
{
    if (isAnalysing())
        return;
    // The migration refuses to start while items are missing; the window
    // says which, beside the refusal in the log.
    const bool refused = catalogue().BlockingErrorCount() > 0;
    m_migration->start(migrationInputsFor(*m_loaded, m_paths, kind, archiveFile));
    if (refused)
        showRefusal();
}

void TForm1::UnpackButtonClick()
{
    if (isAnalysing() || openedFileName().isEmpty())
        return;
    const MovedUnpackOutcome moved = unpackLoaded(*m_loaded, m_paths, m_clock);
    const UnpackOutcome &unpacked = moved.unpacked;
    const QString failure = unpackFailure(moved);
    showUnpacked(moved);
    if (failure.isEmpty()) {
        // The new collection is what the user goes on with.
        m_livePanel->offerSwitch(unpacked.newFilePath);
        if (openFile(unpacked.newFilePath))
            return;
        // Kept on the collection it came from: the saved one is said now.
        showMessage(tr("Unpacked and saved as new collection %1")
                        .arg(lastPart(unpacked.newFilePath, m_paths.style)),
                    StatusLineLabel::Tone::White, false, m_statusDetails);
        m_statusNote.clear();
        m_statusDetails.clear();
        return;
    }
    showMessage(failure, StatusLineLabel::Tone::Red);
}

void TForm1::showRefusal()
{
    // The line says how to go on; the tool tip names every missing item,
    // one per line, and the list shows them after "Close".
    QStringList names;
    for (const TSource &row : catalogue().SourceList) {
        if (!row.Valid && row.BlocksWhenMissing)
            names << QStringLiteral("\"%1\": %2").arg(row.Name, row.Filename);
    }
    const int missing = int(names.size());
    const QString text =
        (missing == 1 ? tr("Migration not started: 1 item is missing. ")
                      : tr("Migration not started: %1 items are missing. ").arg(missing)) +
        // OBS Studio writes the collection only when it switches collections
        // or quits: a source removed there is gone from the file after that.
        tr("Find them with Locate missing files..., or remove them in OBS Studio, let it save "
           "(switch collections or quit OBS Studio) and open the collection again");
    // A sentence is read, not noticed: no blinking.
    showMessage(text, StatusLineLabel::Tone::Red, false, names.join(u'\n'));
    m_openItem->setMissingOnly(true);
    // Enter on "Close" leads straight to them.
    if (auto *close = m_logging->findChild<QPushButton *>(QStringLiteral("Button4")))
        close->setFocus(Qt::OtherFocusReason);
}

void TForm1::enterMigrationState()
{
    // Nothing may read or change the text, the catalogue or the marks until
    // "Close": the open command, the review and the report are held back.
    m_openItem->releaseSelection();
    m_loaded->beginMigration();
    m_livePanel->withdrawSwitch(); // the attempt's outcome is what the line says now
    m_mainTabControl->setCurrentWidget(m_logging);
}

void TForm1::Button4Click()
{
    if (!m_migration->close())
        return;
    m_loaded->endMigration();
    m_mainTabControl->setCurrentWidget(m_openItem);
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        // Before it is first mapped: inside the free area of its screen.
        m_placed = true;
        const QMargins frame =
            expectedFrame(windowHandle() ? windowHandle()->frameMargins() : QMargins());
        setGeometry(windowPlacement(screen()->availableGeometry(), size(), minimumSize(), frame));
    }
    QMainWindow::showEvent(event);
    // Without a display (tests, benchmarks) nothing is ever shown or played.
    static constexpr int kAfterFirstPaintMs = 300;
    if (!m_playerPrepared && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        m_playerPrepared = true;
        QTimer::singleShot(kAfterFirstPaintMs, m_openItem->preview(), &PreviewPane::preparePlayer);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_loaded->isBusy() && !m_pendingApply &&
        !droppedCollection(event->mimeData(), m_paths.style).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString file = droppedCollection(event->mimeData(), m_paths.style);
    if (!file.isEmpty() && openPath(file))
        event->acceptProposedAction();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_migration->isRunning() && !mayLeaveUnsavedRelink()) {
        event->ignore();
        return;
    }
    if (m_migration->isRunning()) {
        const bool stop = m_dialogs->ask(
            this, tr("A migration is running. Stop it after the current file and close "
                     "Tessary? Nothing will be saved, and its log closes with the window."));
        if (!stop) {
            event->ignore();
            return;
        }
        m_migration->stop();
        m_migration->waitForFinished();
    }
    QMainWindow::closeEvent(event);
}

// While a migration holds the collection, the open command, the review and
// the report are held back; while an analysis runs, the open command and the
// review, and the progress shows.
void TForm1::showLoadedState(LoadedCollection::State state)
{
    const bool analysing = state == LoadedCollection::State::Analysing;
    const bool migrating = state == LoadedCollection::State::Migrating;
    m_header->controlLayout()->setEnabled(!analysing && !migrating);
    // A migration is not slowed by looking for OBS Studio meanwhile.
    m_livePanel->setPaused(migrating);
    m_mainTabControl->setTabEnabled(m_mainTabControl->indexOf(m_openItem), !migrating);
    m_mainTabControl->setTabEnabled(m_mainTabControl->indexOf(m_reportTab), !migrating);
    // Nothing is opened from the list while the loaded collection is busy.
    m_mainTabControl->setTabEnabled(m_mainTabControl->indexOf(m_startPage),
                                    !isAnalysing() && !migrating);
    m_openItem->setAnalysing(analysing);
    m_progress->setVisible(analysing);
    if (analysing)
        m_progress->setRange(0, 0);
    updateCollectionButtons();
    updateStatusStrip();
}

void TForm1::showCurrentTab(int tabIndex)
{
    QWidget *page = m_mainTabControl->widget(tabIndex);
    // The report, the log and the collections show nothing of the selected
    // item, and a playing preview stops.
    if (page != m_openItem)
        m_openItem->releaseSelection();
    if (page == m_startPage) {
        // What was saved since the page was last shown is listed too.
        m_startPage->setLoadedPath(openedFileName());
        m_startPage->refresh();
    }
    updateStatusStrip();
}

void TForm1::updateCollectionButtons()
{
    // These are shown only where they apply, so the migration area stays calm.
    const auto offer = [](QPushButton *button, bool applies) {
        button->setEnabled(applies);
        button->setVisible(applies);
    };
    const bool ready = m_loaded->state() == LoadedCollection::State::Ready && !m_pendingApply;
    offer(m_openItem->LocateButton(), ready && catalogue().ErrorCount() > 0);
    offer(m_openItem->SaveRelinkedButton(), ready && m_loaded->hasUnsavedRelink());
    offer(m_openItem->UnpackButton(), ready && namesBundlePaths(catalogue()));
}

void TForm1::LocateButtonClick()
{
    if (isAnalysing() || catalogue().ErrorCount() == 0)
        return;
    m_openItem->releaseSelection();
    auto *dialog = new RelinkDialog(
        missingItemsOf(catalogue()),
        [this](QWidget *parent, const QString &title, const QString &start) {
            return m_dialogs->chooseFolder(parent, title, start);
        },
        previewPictures(), folderPart(openedFileName(), m_paths.style), m_paths.style, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_livePanel->offerChoices(dialog->choices());
        applyRelink(dialog->choices());
    });
    dialog->open();
    // The first folder is asked for at once; the search starts when one is given.
    dialog->addFolder();
    dialog->search();
}

void TForm1::applyRelink(const RelinkChoices &choices)
{
    if (choices.isEmpty() || isAnalysing())
        return;
    if (m_openJob->startWithText(relinkLoaded(*m_loaded, choices, m_paths.style).JSONfile))
        m_openItem->preview()->clear();
}

void TForm1::SaveRelinkedButtonClick()
{
    if (!m_loaded->hasUnsavedRelink() || isAnalysing())
        return;
    const SavedCollection saved = saveRelinked(*m_loaded, m_paths, m_clock);
    if (saved.saved) {
        showMessage(tr("Saved as new collection: %1").arg(saved.path), StatusLineLabel::Tone::White,
                    false, tr("In %1").arg(folderPart(saved.path, m_paths.style)));
        m_livePanel->offerSwitch(saved.path);
    } else {
        showMessage(tr("The relinked collection could not be saved: %1").arg(saved.error),
                    StatusLineLabel::Tone::Red);
    }
}

bool TForm1::mayLeaveUnsavedRelink()
{
    if (!m_loaded->hasUnsavedRelink())
        return true;
    return m_dialogs->ask(this, tr("The found files are applied but not saved. Leave them "
                                   "unsaved? Choose No, then \"Save as new collection\", to "
                                   "keep them."));
}

void TForm1::showMigrationResult(const MigrationOutcome &outcome)
{
    const QString folder = folderPart(outcome.newFilePath, m_paths.style);
    switch (outcome.result) {
    case MigrationResult::Saved:
        showMessage(isBundleArchive(outcome.newFilePath)
                        ? tr("Packing completed - saved as %1")
                              .arg(lastPart(outcome.newFilePath, m_paths.style))
                        : tr("Migration completed - saved as new collection %1")
                              .arg(lastPart(outcome.newFilePath, m_paths.style)),
                    StatusLineLabel::Tone::White, false, tr("In %1").arg(folder));
        return;
    case MigrationResult::Stopped:
        showMessage(tr("Migration stopped after %n copied item(s), which stay in the target "
                       "folder; no new collection saved",
                       nullptr, outcome.copiedItems),
                    StatusLineLabel::Tone::Red, false, outcome.targetFolder);
        return;
    case MigrationResult::Failed:
        showMessage(tr("Migration failed - no new collection saved; the log says why"),
                    StatusLineLabel::Tone::Red);
        return;
    case MigrationResult::Refused:
        return; // missing items are named by showRefusal; a cancel needs no word
    }
}

void TForm1::showAbout()
{
    m_dialogs->inform(
        this, tr("%1\n\n"
                 "Open an OBS Studio scene collection (Ctrl+O) to see every file it makes OBS "
                 "Studio read and whether each exists.\n"
                 "Migrate scene collection: gathers the files into one folder and saves a new "
                 "collection beside your others; the loaded file is never written.\n"
                 "Pack for another computer: the same into a folder or one .zip file to carry; "
                 "open it there and unpack it.\n"
                 "Locate missing files: searches folders you name for files that moved.\n\n"
                 "Keys: Ctrl+O open, Ctrl+Q quit, F1 this help.")
                  .arg(kApplicationTitle));
}

void TForm1::showUnpacked(const MovedUnpackOutcome &moved)
{
    // The "Log" tab keeps the whole account; the status line, after the
    // analysis of the new collection, says what was saved.
    QStringList lines = unpackLog(moved, m_paths.style);
    const QString failure = unpackFailure(moved);
    if (!failure.isEmpty())
        lines << failure;
    m_logging->clearLog();
    m_logging->setStripColour(StripColour::Grey);
    m_logging->appendLines(lines);
    const UnpackStatus status = unpackStatus(moved, m_paths.style);
    m_statusNote = status.note;
    m_statusDetails = status.details;
}

} // namespace tessary
