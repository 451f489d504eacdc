#include "app/DarkLook.h"

#include <QFile>
#include <QPalette>
#include <QWidget>

namespace tessary {

void applyDarkLook(QWidget &window)
{
    QPalette palette = window.palette();
    const QColor background = QColor::fromRgba(0xFF464646);
    const QColor text = QColor::fromRgba(0xFFEDEDED);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor::fromRgba(0xFF3A393A));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(0xFF404040));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor::fromRgba(0xFF5A5A5A));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(0xFF2F6F8F));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(0xFF505050));
    palette.setColor(QPalette::ToolTipText, text);
    const QColor greyed = QColor::fromRgba(0xFF8A8A8A);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    palette.setColor(QPalette::Disabled, QPalette::Text, greyed);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
    window.setPalette(palette);

    QFile sheet(QStringLiteral(":/window/dark.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace tessary
