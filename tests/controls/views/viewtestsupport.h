#ifndef VELQTEST_VIEWTESTSUPPORT_H
#define VELQTEST_VIEWTESTSUPPORT_H

// Fixtures shared by the item-view tests: parsed nodes, a handful of plainly
// coloured styles and painting a delegate row into an image.

#include "render.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "testdocument.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <QtTest>


namespace VelQtTest {

inline const QColor red(255, 0, 0);
inline const QColor green(0, 255, 0);
inline const QColor blue(0, 0, 255);
inline const QColor yellow(255, 255, 0);
inline const QColor cyan(0, 255, 255);
inline const QColor magenta(255, 0, 255);
inline const QColor white(255, 255, 255);

// Skin styles "red", "green", "blue", "yellow", "cyan", "magenta" (opaque
// fills without border) and text styles "textRed", "textGreen", "textBlue"
// (distinct sizes 11, 13, 15, so records are told apart by size as well) and
// "textHuge" (40 pixels), followed by the entries of the array `more`: a
// load replaces every style loaded before.
inline void loadColourStyles(const char *more = "[]")
{
    Json::Value styles = parse(R"([
        {"type":1, "name":"red", "drawImg":false, "clr":"ffff0000"},
        {"type":1, "name":"green", "drawImg":false, "clr":"ff00ff00"},
        {"type":1, "name":"blue", "drawImg":false, "clr":"ff0000ff"},
        {"type":1, "name":"yellow", "drawImg":false, "clr":"ffffff00"},
        {"type":1, "name":"cyan", "drawImg":false, "clr":"ff00ffff"},
        {"type":1, "name":"magenta", "drawImg":false, "clr":"ffff00ff"},
        {"type":2, "name":"textRed", "clr":"ff0000", "size":11},
        {"type":2, "name":"textGreen", "clr":"00ff00", "size":13},
        {"type":2, "name":"textBlue", "clr":"0000ff", "size":15},
        {"type":2, "name":"textHuge", "clr":"000000", "size":40}
    ])");
    for (const Json::Value &entry : parse(more))
        styles.append(entry);
    VelQtLib::VelQResourceManager::instance()->loadStyles(styles);
}

// Paints one row through `delegate` into a `size` image with `state` set on
// the option; the image starts black.
inline QImage paintRow(const QAbstractItemDelegate *delegate, const QModelIndex &index, QStyle::State state,
                       const QSize &size = QSize(80, 20))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = state;
    delegate->paint(&painter, option, index);
    painter.end();
    return image;
}

// One letter per skin record, by its fill colour of the styles above ('w'
// for the constructed white, 'x' for a record that is switched off).
inline QString skinLetters(const VelQtLib::VelQSkinStyle *skins, int count)
{
    QString letters;
    for (int i = 0; i < count; ++i) {
        const QColor c = skins[i].fill.color;
        letters += !skins[i].enabled ? 'x'
            : c == white             ? 'w'
            : c == red               ? 'r'
            : c == green             ? 'g'
            : c == blue              ? 'b'
                                     : '?';
    }
    return letters;
}

// How thick a scroll bar lays itself out, as its style and style sheet say:
// the width of a vertical bar, the height of a horizontal one.
inline int barThickness(const QScrollBar *bar)
{
    const QSize hint = bar->sizeHint();
    return bar->orientation() == Qt::Vertical ? hint.width() : hint.height();
}

inline QList<int> fontSizes(const VelQtLib::VelQTextStyle (&fonts)[4])
{
    return {fonts[0].size, fonts[1].size, fonts[2].size, fonts[3].size};
}

// The rows of a "record by state" table (columns "state" and "expected"):
// red normally, green under the pointer, blue when selected, and `both`
// when the row is selected and under the pointer.
inline void addRowStateRows(const QColor &both)
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << int(QStyle::State_None) << red;
    QTest::newRow("under the pointer") << int(QStyle::State_MouseOver) << green;
    QTest::newRow("selected") << int(QStyle::State_Selected) << blue;
    QTest::newRow("selected and under the pointer") << int(QStyle::State_Selected | QStyle::State_MouseOver) << both;
}

} // namespace VelQtTest

#endif
