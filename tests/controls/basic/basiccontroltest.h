#ifndef VELQTEST_BASICCONTROLTEST_H
#define VELQTEST_BASICCONTROLTEST_H

// Small helpers the basic-control tests share: documents, rendering onto a
// marker colour, synthetic input and naming style records for comparisons.

#include "render.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "testdocument.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace BasicTest {

using VelQtTest::colorBounds;
using VelQtTest::countNear;
using VelQtTest::isNear;
using VelQtTest::nearBounds;
using VelQtTest::parse;

constexpr QRgb kMarker = 0xFFFF00FF;

// Loads a style array into the process-wide registry.
inline void loadStyles(const QByteArray &styleArray)
{
    VelQtLib::VelQResourceManager::instance()->loadStyles(parse(styleArray));
}

// Skins A-D (opaque blue 0xaa-0xdd, drawn as fills) and text styles tA, tB
// (blue 0xa0, 0xb0), black, red and blue, for the slot tables and painting,
// followed by the entries of the array `more`: a load replaces every style
// loaded before.
inline void loadCommonStyles(const QByteArray &more = "[]")
{
    Json::Value styles = parse(R"([
        {"type":1, "name":"A", "drawImg":false, "clr":"ff0000aa"},
        {"type":1, "name":"B", "drawImg":false, "clr":"ff0000bb"},
        {"type":1, "name":"C", "drawImg":false, "clr":"ff0000cc"},
        {"type":1, "name":"D", "drawImg":false, "clr":"ff0000dd"},
        {"type":2, "name":"tA", "clr":"0000a0"},
        {"type":2, "name":"tB", "clr":"0000b0"},
        {"type":2, "name":"black", "clr":"000000"},
        {"type":2, "name":"red", "clr":"ff0000"},
        {"type":2, "name":"blue", "clr":"0000ff"}
    ])");
    for (const Json::Value &entry : parse(more))
        styles.append(entry);
    VelQtLib::VelQResourceManager::instance()->loadStyles(styles);
}

// How describe() names the common styles' records.
namespace Named {
inline const QString off = QStringLiteral("off");
inline const QString none = QStringLiteral("-");
inline const QString a = QStringLiteral("#ff0000aa");
inline const QString b = QStringLiteral("#ff0000bb");
inline const QString c = QStringLiteral("#ff0000cc");
inline const QString ta = QStringLiteral("#ff0000a0");
inline const QString tb = QStringLiteral("#ff0000b0");
} // namespace Named

// The widget alone over magenta: unpainted pixels keep the marker.
inline QImage render(QWidget *widget)
{
    return VelQtTest::renderWidget(widget, QColor::fromRgba(kMarker));
}

inline QImage blank(const QSize &size, QRgb color = kMarker)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Bounding rectangle of every pixel that is not `background`.
inline QRect inkBounds(const QImage &image, QRgb background = kMarker, const QRect &area = QRect())
{
    const QRect scan = area.isNull() ? image.rect() : area & image.rect();
    QRect bounds;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline void sendEvent(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// A mouse event delivered to the widget as the implicit grab would.
inline void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline QString describe(const VelQtLib::VelQSkinStyle &skin)
{
    return skin.enabled ? skin.fill.color.name(QColor::HexArgb) : QStringLiteral("off");
}

inline QString describe(const VelQtLib::VelQTextStyle &text)
{
    return text.color.isValid() ? text.color.name(QColor::HexArgb) : QStringLiteral("-");
}

// A built-in glyph as it looks drawn over the marker colour.
inline QImage glyphOverMarker(const char *name)
{
    QImage expected = blank(QSize(16, 16));
    if (const QImage *glyph = VelQtLib::VelQResourceManager::instance()->findImage(QString::fromLatin1(name))) {
        QPainter painter(&expected);
        painter.drawImage(0, 0, *glyph);
    }
    return expected;
}

template <class Record, int N>
void describeAll(QStringList &out, const Record (&records)[N])
{
    for (const Record &record : records)
        out << describe(record);
}

// An image whose every pixel names its coordinates: red x*4, green y*4.
inline QImage coordinateImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 0));
    return image;
}

} // namespace BasicTest

#endif
