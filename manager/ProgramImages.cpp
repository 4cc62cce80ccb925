/*
 * Draws 16 by 16 pixel pictures on a transparent ground with QPainter, without image files. Badge
 * makes the lettered program pictures, and the two glyph functions draw their own shapes. QPixmap
 * needs the application object, so this must run after that is created.
 */
#include "ProgramImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Badge(QColor fill, const char* letter)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so its straight edges stay
    // sharp and inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

}  // namespace

std::vector<QPixmap> MakeProgramImages()
{
    // The position is the program number, by which the main window's buttons pick their picture,
    // so the order must stay.
    return {Badge(QColor(0x2E, 0x8B, 0x57), "Q"), Badge(QColor(0x1E, 0x5A, 0xA8), "P"),
            Badge(QColor(0xD2, 0x69, 0x1E), "X"), Badge(QColor(0x80, 0x3C, 0x9C), "E"),
            Badge(QColor(0x8B, 0x5A, 0x2B), "W")};
}

QIcon MakeOpenGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xF0, 0xC8, 0x40));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    QPolygon lid;
    lid << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
    p.drawPolygon(lid);
    return QIcon(pixmap);
}

QIcon MakeExitGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x20, 0x20), 2.5));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(pixmap);
}
