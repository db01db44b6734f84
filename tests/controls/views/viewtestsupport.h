#ifndef VELQTEST_VIEWTESTSUPPORT_H
#define VELQTEST_VIEWTESTSUPPORT_H

// Fixtures shared by the item-view tests: parsed nodes, a handful of plainly
// coloured styles and painting a delegate row into an image.

#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <cstring>

namespace VelQtTest {

inline Json::Value parseJson(const char *text)
{
    Json::Value value;
    VelQtLib::VelQJson::parseDocument(text, std::strlen(text), value);
    return value;
}

inline Json::Value parseJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseJson(utf8.constData());
}

// Skin styles "red", "green", "blue", "yellow", "cyan", "magenta" (opaque
// fills without border) and text styles "textRed", "textGreen", "textBlue"
// (distinct sizes 11, 13, 15, so records are told apart by size as well) and
// "textHuge" (40 pixels).
inline void loadColourStyles()
{
    VelQtLib::VelQResourceManager::instance()->loadStyles(parseJson(R"([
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
    ])"));
}

// Renders `widget` and its children without the window background, so that
// pixels nobody paints keep the given colour.
inline QImage renderWidget(QWidget *widget, const QColor &empty = QColor(Qt::black))
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(empty);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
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

} // namespace VelQtTest

#endif
