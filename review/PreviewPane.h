// The preview area "Layout4": a folder shows the folder picture, a still
// image is shown scaled (an animated one plays), a video file plays in the
// video area that lies over the picture, a sound plays under the audio
// picture, a page, text, colour table, script or shader is named in words,
// anything else shows the audio picture.
#pragma once

#include <QPixmap>
#include <QWidget>

class QAudioOutput;
class QMovie;
class QGridLayout;
class QLabel;
class QMediaPlayer;
class QVideoWidget;

namespace tessary {

class ScaledPicture;

// The pictures the preview puts up in place of the item itself.
struct PreviewPictures
{
    QPixmap StatusDir;  // a folder
    QPixmap AUDIO;      // a file that is not shown as a picture
    QPixmap Nada;       // a file that cannot be shown (missing, unreadable): empty
    QPixmap Cannotplay; // an existing file the player cannot play: empty
};

class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPane(PreviewPictures pictures, QWidget *parent = nullptr);

    const PreviewPictures &pictures() const { return m_pictures; }
    ScaledPicture *DisplayFileImage() const { return m_displayFileImage; }
    // The video area and the player exist from the first playback on.
    QVideoWidget *MediaPlayerControl1() const { return m_mediaPlayerControl1; }
    QMediaPlayer *MediaPlayer1() const { return m_mediaPlayer1; }
    // Says what a file is that is neither shown nor played; hidden otherwise.
    QLabel *PreviewDescription() const { return m_description; }
    // The animation of an animated picture while it plays; null otherwise.
    QMovie *animation() const { return m_animation; }

    // Previews the file or folder at DaFilename. Failures leave an empty
    // preview and show no message.
    void Playmedia(const QString &DaFilename);
    // Stops playback and hides the video area; the picture stays.
    void stopPlayback();
    // Starts the media back-end now, which takes a moment, so that the first
    // playback does not hold the window later.
    void preparePlayer() { ensurePlayer(); }
    // Stops playback and empties the picture.
    void clear();

private:
    void ensurePlayer();
    void play(const QString &path);
    void showPlaybackFailure();
    void describe(const QString &DaFilename);
    void showStill(const QString &path);

    PreviewPictures m_pictures;
    QWidget *m_stage;
    QGridLayout *m_stageGrid;
    ScaledPicture *m_displayFileImage;
    QLabel *m_description;
    QVideoWidget *m_mediaPlayerControl1 = nullptr;
    QMediaPlayer *m_mediaPlayer1 = nullptr;
    QAudioOutput *m_audioOutput = nullptr;
    QMovie *m_animation = nullptr;
    QString m_playing; // the file handed to the player last
};

} // namespace tessary
