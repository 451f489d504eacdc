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
#include <QImageReader>
#include <QLabel>
#include <QMediaPlayer>
#include <QMovie>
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

QPixmap loadPicture(const QString &path)
{
    BusyCursor busy;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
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
    m_mediaPlayer1->setAudioOutput(m_audioOutput);
    m_mediaPlayer1->setVideoOutput(m_mediaPlayerControl1);
    connect(m_mediaPlayer1, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError && !m_playing.isEmpty())
            showPlaybackFailure();
    });
    // A file that turns out to hold sound alone shows the audio picture,
    // not an empty video area.
    connect(m_mediaPlayer1, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia && !m_mediaPlayer1->hasVideo())
                    m_mediaPlayerControl1->hide();
            });
}

void PreviewPane::stopPlayback()
{
    m_playing.clear();
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (!m_mediaPlayer1)
        return;
    m_mediaPlayer1->stop();
    m_mediaPlayerControl1->hide();
}

void PreviewPane::clear()
{
    stopPlayback();
    m_displayFileImage->clear();
    m_description->hide();
}

void PreviewPane::Playmedia(const QString &DaFilename)
{
    clear();
    const bool isFolder = IsDirectoryPath(DaFilename);
    m_displayFileImage->setPicture(isFolder ? m_pictures.StatusDir : m_pictures.AUDIO);

    switch (previewKindOf(DaFilename, hostPathStyle())) {
    case PreviewKind::StillImage:
        showStill(DaFilename);
        break;
    case PreviewKind::Playable:
        if (!platform::fileExists(toU16(DaFilename))) {
            m_displayFileImage->setPicture(m_pictures.Nada);
            break;
        }
        play(DaFilename);
        break;
    case PreviewKind::Other:
        if (!isFolder)
            describe(DaFilename);
        break; // otherwise the folder or audio picture stays
    }
}

void PreviewPane::describe(const QString &DaFilename)
{
    const QString role = describeFileRole(fileRoleOf(DaFilename, hostPathStyle()));
    if (role.isEmpty())
        return;
    m_displayFileImage->clear();
    QString text = role + QStringLiteral("\n\n") + lastPart(DaFilename, hostPathStyle());
    if (!platform::fileExists(toU16(DaFilename)))
        text += QStringLiteral("\n(file not found)");
    m_description->setText(text);
    m_description->show();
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
    const QPixmap picture = loadPicture(path);
    m_displayFileImage->setPicture(picture.isNull() ? m_pictures.Nada : picture);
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
    m_playing = path;
    m_mediaPlayer1->setSource(QUrl::fromLocalFile(path));
    m_mediaPlayer1->play();
    if (!isSoundOnly(path, hostPathStyle()))
        m_mediaPlayerControl1->show();
}

void PreviewPane::showPlaybackFailure()
{
    const QString failed = m_playing;
    stopPlayback();
    m_displayFileImage->setPicture(platform::fileExists(toU16(failed)) ? m_pictures.Cannotplay
                                                                       : m_pictures.Nada);
}

} // namespace tessary
