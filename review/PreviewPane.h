// The preview area "Layout4": a folder shows the folder picture, a still
// image is shown scaled (an animated one plays), a video file plays in the
// video area that lies over the picture, a sound plays under the audio
// picture, a page, text, colour table, script or shader is named in words,
// anything else shows the audio picture. A missing file, a picture that
// cannot be read and a file the player cannot play are said so in words.
//
// While a sound or video plays, a bar under it offers play/pause, mute and
// the volume; none of them is remembered between runs.
#pragma once

#include "core/PathStyle.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QAudioOutput;
class QMovie;
class QGridLayout;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QVideoWidget;

namespace tessary {

class ScaledPicture;

// The pictures the preview puts up in place of the item itself.
struct PreviewPictures
{
    QPixmap StatusDir; // a folder
    QPixmap AUDIO;     // a file that is not shown as a picture
};

class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    // How long the selection rests before its preview starts, so that
    // moving through the list never waits for a picture or the player.
    static constexpr int kSettleMs = 150;
    // The volume a run starts with, in percent.
    static constexpr int kStartVolume = 50;

    explicit PreviewPane(PreviewPictures pictures, QWidget *parent = nullptr);
    ~PreviewPane() override;

    // How the previewed paths are spelled; the host's own unless set.
    void setPathStyle(PathStyle style) { m_style = style; }

    const PreviewPictures &pictures() const { return m_pictures; }
    ScaledPicture *DisplayFileImage() const { return m_displayFileImage; }
    // The video area and the player exist from the first playback on.
    QVideoWidget *MediaPlayerControl1() const { return m_mediaPlayerControl1; }
    QMediaPlayer *MediaPlayer1() const { return m_mediaPlayer1; }
    // Says what a file is that is neither shown nor played, or why it is not
    // shown; hidden otherwise.
    QLabel *PreviewDescription() const { return m_description; }
    // The animation of an animated picture while it plays; null otherwise.
    QMovie *animation() const { return m_animation; }
    QPushButton *playPauseButton() const { return m_playPause; }
    QPushButton *muteButton() const { return m_mute; }
    QSlider *volumeSlider() const { return m_volume; }
    bool isMuted() const { return m_muted; }

    // Previews the file or folder at DaFilename now.
    void Playmedia(const QString &DaFilename);
    // Stops what plays now and previews DaFilename once the selection has
    // rested for kSettleMs; a newer call replaces a waiting one.
    void previewWhenSettled(const QString &DaFilename);
    // True while a preview waits for the selection to rest.
    bool isWaitingToPreview() const { return m_settle.isActive(); }
    // Stops playback, forgets a waiting preview and hides the video area;
    // the picture stays.
    void stopPlayback();
    // Starts the media back-end now, which takes a moment, so that the first
    // playback does not hold the window later.
    void preparePlayer() { ensurePlayer(); }
    // Stops playback and empties the picture and the words.
    void clear();
    // While on, every preview starts muted (as while OBS Studio streams or
    // records); turning it on mutes what plays now as well.
    void setStartMuted(bool on);
    bool startsMuted() const { return m_startMuted; }

private:
    void ensurePlayer();
    // Stops playback; mayWait only silences and hides the player, to be
    // stopped by the next preview, so that the window is not held.
    void halt(bool mayWait);
    void play(const QString &path);
    void showPlaybackFailure(const QString &reason);
    void describe(const QString &DaFilename);
    void say(const QString &text);
    void showStill(const QString &path);
    void setMuted(bool muted);
    void togglePlayback();
    void showPlaybackState();

    PreviewPictures m_pictures;
    QWidget *m_stage;
    QGridLayout *m_stageGrid;
    ScaledPicture *m_displayFileImage;
    QLabel *m_description;
    QWidget *m_controls;
    QPushButton *m_playPause;
    QPushButton *m_mute;
    QSlider *m_volume;
    QVideoWidget *m_mediaPlayerControl1 = nullptr;
    QMediaPlayer *m_mediaPlayer1 = nullptr;
    QAudioOutput *m_audioOutput = nullptr;
    QMovie *m_animation = nullptr;
    QString m_playing; // the file handed to the player last
    QTimer m_settle;
    QString m_pending; // the file waiting for the selection to rest
    PathStyle m_style = hostPathStyle();
    bool m_startMuted = false;
    bool m_muted = false;
};

} // namespace tessary
