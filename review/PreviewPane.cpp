#include "review/PreviewPane.h"

#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/FileSystem.h"
#include "review/PreviewKind.h"
#include "review/ScaledPicture.h"

#include <QApplication>
#include <QAudioOutput>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMediaPlayer>
#include <QMovie>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVideoWidget>

namespace tessary {

namespace {

// Shows the busy cursor while a large picture is decoded.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The picture, or a null one with the reader's reason in reason.
QPixmap loadPicture(const QString &path, QString &reason)
{
    BusyCursor busy;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        reason = reader.errorString();
    return QPixmap::fromImage(image);
}

// A picture with more than one frame (an animated GIF or WebP).
bool isAnimated(const QString &path)
{
    QImageReader reader(path);
    return reader.supportsAnimation() && reader.imageCount() != 1;
}

} // namespace

PreviewPane::PreviewPane(PreviewPictures pictures, QWidget *parent)
    : QWidget(parent), m_pictures(std::move(pictures))
{
    setObjectName(QStringLiteral("Layout4"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    // The background, then the picture and the video area in the same
    // place; the video area lies on top.
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("Rectangle1"));
    background->setAutoFillBackground(true);
    QPalette shade = background->palette();
    shade.setColor(QPalette::Window, QColor::fromRgba(0xFF3A393A));
    background->setPalette(shade);
    grid->addWidget(background, 0, 0);

    m_stage = new QWidget(this);
    m_stageGrid = new QGridLayout(m_stage);
    m_stageGrid->setContentsMargins(0, 5, 0, 5);
    m_displayFileImage = new ScaledPicture(m_stage);
    m_displayFileImage->setObjectName(QStringLiteral("DisplayFileImage"));
    m_stageGrid->addWidget(m_displayFileImage, 0, 0);
    m_description = new QLabel(m_stage);
    m_description->setObjectName(QStringLiteral("PreviewDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setMargin(12);
    QPalette light = m_description->palette();
    light.setColor(QPalette::WindowText, QColor::fromRgba(0xFFE6E6E6));
    m_description->setPalette(light);
    m_description->hide();
    m_stageGrid->addWidget(m_description, 0, 0);
    grid->addWidget(m_stage, 0, 0);

    // The playback bar, shown while a sound or video is in the player.
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("PreviewControls"));
    auto *bar = new QHBoxLayout(m_controls);
    bar->setContentsMargins(0, 4, 0, 0);
    m_playPause = new QPushButton(QStringLiteral("P&ause"), m_controls);
    m_playPause->setObjectName(QStringLiteral("PreviewPlayPause"));
    m_mute = new QPushButton(QStringLiteral("Mu&te"), m_controls);
    m_mute->setObjectName(QStringLiteral("PreviewMute"));
    m_volume = new QSlider(Qt::Horizontal, m_controls);
    m_volume->setObjectName(QStringLiteral("PreviewVolume"));
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(kStartVolume);
    bar->addWidget(m_playPause);
    bar->addWidget(m_mute);
    bar->addWidget(m_volume, 1);
    m_controls->hide();
    grid->addWidget(m_controls, 1, 0);

    connect(m_playPause, &QPushButton::clicked, this, &PreviewPane::togglePlayback);
    connect(m_mute, &QPushButton::clicked, this, [this] { setMuted(!m_muted); });
    connect(m_volume, &QSlider::valueChanged, this, [this](int percent) {
        if (m_audioOutput)
            m_audioOutput->setVolume(percent / 100.0f);
    });

    // Moving through the list restarts the wait; only a resting selection
    // loads a picture or starts the player.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        const QString path = m_pending; // Playmedia forgets the waiting file
        Playmedia(path);
    });
}

void PreviewPane::ensurePlayer()
{
    if (m_mediaPlayer1)
        return;
    // Made at the first playback: the media back-end takes long to start and
    // would otherwise delay the window's first appearance. Qt Multimedia
    // opens every type through its own back-ends, so nothing is registered.
    m_mediaPlayerControl1 = new QVideoWidget(m_stage);
    m_mediaPlayerControl1->setObjectName(QStringLiteral("MediaPlayerControl1"));
    m_mediaPlayerControl1->hide();
    m_stageGrid->addWidget(m_mediaPlayerControl1, 0, 0);
    m_mediaPlayer1 = new QMediaPlayer(this);
    m_mediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    m_audioOutput = new QAudioOutput(this);
    m_audioOutput->setVolume(m_volume->value() / 100.0f);
    m_audioOutput->setMuted(m_muted);
    m_mediaPlayer1->setAudioOutput(m_audioOutput);
    m_mediaPlayer1->setVideoOutput(m_mediaPlayerControl1);
    connect(m_mediaPlayer1, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &reason) {
                if (error != QMediaPlayer::NoError && !m_playing.isEmpty())
                    showPlaybackFailure(reason);
            });
    connect(m_mediaPlayer1, &QMediaPlayer::playbackStateChanged, this,
            &PreviewPane::showPlaybackState);
    // A file that turns out to hold sound alone shows the audio picture,
    // not an empty video area.
    connect(m_mediaPlayer1, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia && !m_mediaPlayer1->hasVideo())
                    m_mediaPlayerControl1->hide();
            });
}

PreviewPane::~PreviewPane()
{
    // A player left running (silenced while the list moved) is stopped and
    // lets go of its video area before both go.
    if (m_mediaPlayer1) {
        m_mediaPlayer1->stop();
        m_mediaPlayer1->setVideoOutput(nullptr);
    }
}

void PreviewPane::stopPlayback()
{
    halt(false);
}

void PreviewPane::halt(bool mayWait)
{
    m_settle.stop();
    m_pending.clear();
    m_playing.clear();
    m_controls->hide();
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (!m_mediaPlayer1)
        return;
    m_mediaPlayerControl1->hide();
    if (m_mediaPlayer1->playbackState() == QMediaPlayer::StoppedState)
        return;
    if (mayWait) {
        // Stopping can hold the window for up to a second while the back-end
        // opens or winds down a file; while the list moves the player only
        // falls silent, and stops when the selection rests.
        m_audioOutput->setMuted(true);
        return;
    }
    m_mediaPlayer1->stop();
}

void PreviewPane::clear()
{
    stopPlayback();
    m_displayFileImage->clear();
    m_description->hide();
}

void PreviewPane::setStartMuted(bool on)
{
    m_startMuted = on;
    if (on)
        setMuted(true);
}

void PreviewPane::setMuted(bool muted)
{
    m_muted = muted;
    m_mute->setText(muted ? QStringLiteral("Unmu&te") : QStringLiteral("Mu&te"));
    if (m_audioOutput)
        m_audioOutput->setMuted(muted);
}

void PreviewPane::togglePlayback()
{
    if (!m_mediaPlayer1 || m_playing.isEmpty())
        return;
    if (m_mediaPlayer1->playbackState() == QMediaPlayer::PlayingState)
        m_mediaPlayer1->pause();
    else
        m_mediaPlayer1->play();
}

void PreviewPane::showPlaybackState()
{
    const bool playing = m_mediaPlayer1->playbackState() == QMediaPlayer::PlayingState;
    m_playPause->setText(playing ? QStringLiteral("P&ause") : QStringLiteral("Pl&ay"));
}

void PreviewPane::previewWhenSettled(const QString &DaFilename)
{
    // Nothing of the row left behind plays or shows while the list moves.
    halt(true);
    m_displayFileImage->clear();
    m_description->hide();
    m_pending = DaFilename;
    m_settle.start();
}

void PreviewPane::Playmedia(const QString &DaFilename)
{
    clear();
    const bool isFolder = IsDirectoryPath(DaFilename);
    m_displayFileImage->setPicture(isFolder ? m_pictures.StatusDir : m_pictures.AUDIO);
    if (!isFolder && !platform::fileExists(toU16(DaFilename))) {
        describe(DaFilename);
        return;
    }

    switch (previewKindOf(DaFilename, m_style)) {
    case PreviewKind::StillImage:
        showStill(DaFilename);
        break;
    case PreviewKind::Playable:
        play(DaFilename);
        break;
    case PreviewKind::Other:
        if (!isFolder)
            describe(DaFilename);
        break; // otherwise the folder or audio picture stays
    }
}

void PreviewPane::say(const QString &text)
{
    m_displayFileImage->clear();
    m_description->setText(text);
    m_description->show();
}

void PreviewPane::describe(const QString &DaFilename)
{
    const QString name = lastPart(DaFilename, m_style);
    const QString role = describeFileRole(fileRoleOf(DaFilename, m_style));
    const bool missing = !platform::fileExists(toU16(DaFilename));
    if (!missing && role.isEmpty())
        return; // the audio picture stays
    const QString said = missing ? QStringLiteral("The file is missing: %1").arg(name) : name;
    say(role.isEmpty() ? said : role + QStringLiteral("\n\n") + said);
}

void PreviewPane::showStill(const QString &path)
{
    if (isAnimated(path)) {
        auto *movie = new QMovie(path, QByteArray(), this);
        if (movie->isValid()) {
            m_animation = movie;
            connect(movie, &QMovie::frameChanged, this, [this, movie] {
                if (movie == m_animation)
                    m_displayFileImage->setPicture(movie->currentPixmap());
            });
            movie->start();
            return;
        }
        delete movie;
    }
    QString reason;
    const QPixmap picture = loadPicture(path, reason);
    if (picture.isNull())
        say(QStringLiteral("This picture cannot be shown here: %1").arg(reason));
    else
        m_displayFileImage->setPicture(picture);
}

void PreviewPane::play(const QString &path)
{
    if (!m_mediaPlayer1) {
        // The first playback starts the media back-end, which takes a moment:
        // the window shows the new selection and picture before it waits.
        if (QWidget *top = window(); top && top->isVisible())
            top->repaint();
        ensurePlayer();
    }
    if (m_startMuted)
        setMuted(true);
    m_audioOutput->setMuted(m_muted);
    m_playing = path;
    m_controls->show();
    m_mediaPlayer1->setSource(QUrl::fromLocalFile(path));
    if (m_playing.isEmpty())
        return; // the player refused the file at once
    m_mediaPlayer1->play();
    if (!isSoundOnly(path, m_style) && !m_playing.isEmpty())
        m_mediaPlayerControl1->show();
}

void PreviewPane::showPlaybackFailure(const QString &reason)
{
    const QString failed = m_playing;
    // Only silenced: stopping a file the back-end failed on can hold the
    // window while it tries the file again. The next preview stops it.
    halt(true);
    if (!platform::fileExists(toU16(failed))) {
        describe(failed);
        return;
    }
    say(QStringLiteral("This file cannot be played here: %1")
            .arg(reason.isEmpty() ? QStringLiteral("the player gave no reason") : reason));
}

} // namespace tessary
