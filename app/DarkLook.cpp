/*
 * Builds one dark palette, gives it to the application and to the window, then lays a style sheet
 * from the program's resources over the window. The colours are written as 0xAARRGGBB with full
 * alpha, so 0xFF464646 is an opaque grey of 70, 70, 70.
 */
#include "app/DarkLook.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QWidget>

namespace tessary {

QPalette darkPalette()
{
    // Roles that are not set below keep what the default palette gives them.
    QPalette palette;
    const QColor background = QColor::fromRgba(0xFF464646);
    const QColor text = QColor::fromRgba(0xFFEDEDED);
    const QColor base = QColor::fromRgba(0xFF3A393A);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(0xFF404040));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFFBDBDBD));
    palette.setColor(QPalette::Button, QColor::fromRgba(0xFF5A5A5A));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(0xFF2F6F8F));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(0xFF505050));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, QColor::fromRgba(0xFF7FD4FF));
    // Greyed out, yet still at 4.5:1 on every background it meets.
    const QColor greyed = QColor::fromRgba(0xFFBDBDBD);
    // setColor without a group writes to all groups, so these Disabled lines must come after the
    // general ones, which would otherwise overwrite them.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    palette.setColor(QPalette::Disabled, QPalette::Text, greyed);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor::fromRgba(0xFF404040));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return palette;
}

void applyDarkLook(QWidget &window)
{
    const QPalette palette = darkPalette();
    // Dialogs and menus are windows of their own and take the application's
    // palette, not this window's; style sheet rules take their default text
    // colour from it too.
    QApplication::setPalette(palette);
    window.setPalette(palette);

    QFile sheet(QStringLiteral(":/window/dark.qss"));
    // If the sheet cannot be opened, the window keeps the palette set above and whatever style
    // sheet it already had.
    if (sheet.open(QIODevice::ReadOnly))
        window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace tessary
