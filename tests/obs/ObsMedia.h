// Small real media files that OBS Studio opens: a PNG picture and a WAV
// sound of silence, made in the test's own folder.
#pragma once

#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace tessary::test {

inline QString writePng(const QString &path, int width, int height, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "PNG") ? path : QString();
}

// 16-bit mono PCM at 8 kHz: a plain RIFF header and milliseconds of silence.
inline QString writeWav(const QString &path, int milliseconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    constexpr quint32 kRate = 8000;
    const quint32 dataBytes = kRate * 2 * quint32(milliseconds) / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    file.write(QByteArray(int(dataBytes), '\0'));
    return file.error() == QFile::NoError ? path : QString();
}

} // namespace tessary::test
