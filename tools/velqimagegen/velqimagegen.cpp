// velqimagegen: draws the images of the resource packages.
//
//     velqimagegen [--set demo|gallery] <output folder>
//
// Writes <output folder>/images/<name>.png and, for 2x screens,
// <name>@2x.png (the same drawing on twice the pixels): the demo client's
// images, or with "--set gallery" those of the control gallery. The demo's
// dark skin gets its own drawing of every image whose light one would not
// suit a dark window, as images/dark/<name>.png; images that suit both
// (the file types, the logo, the caption glyphs) exist once. Line icons
// are drawn on a 24-unit grid and scaled to their size, so one drawing
// serves every size and colour; the nine-patch images are drawn at the size
// their slices expect.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

namespace Palette {
// Some drawings repeat these values as literals, for example 0x2f, 0x6b, 0xff in drawDiskType and
// drawCaptionBackground, so a change here does not reach them.
const QColor accent(0x2f, 0x6b, 0xff);
const QColor accentHot(0x4a, 0x80, 0xff);
const QColor accentDown(0x1e, 0x54, 0xe6);
const QColor icon(0x5f, 0x6b, 0x7a);
const QColor iconDark(0x3c, 0x46, 0x54);
const QColor iconMuted(0x9a, 0xa3, 0xb2);
const QColor danger(0xe5, 0x48, 0x4d);
const QColor white(0xff, 0xff, 0xff);
} // namespace Palette

using Drawing = std::function<void(QPainter &)>;

// Filled by brace lists in member order, so reordering the members breaks the lists below. Nothing
// is drawn when a recipe is made; writeImage runs `draw` later, once for each scale.
struct ImageRecipe
{
    // File name without suffix. Two recipes with the same name in one set would overwrite each
    // other's files.
    QString name;
    // Width and height are in logical pixels; writeImage multiplies them by the scale.
    int width;
    int height;
    // Runs twice, each time with a new painter on a cleared image, so it can leave pen, brush or
    // clip changed but must not count on state from an earlier run.
    Drawing draw;
};

// Round caps add half the width beyond each end point, so shapes must keep that much distance from
// the image edge. The width follows the painter's scale.
QPen strokePen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A line icon: `shape` draws on a 24 x 24 grid with the pen already set.
ImageRecipe lineIcon(const QString &name, int size, const QColor &color, const Drawing &shape, qreal stroke = 2.0)
{
    // Captures by copy, because the drawing runs long after the arguments of this call are gone.
    return {name, size, size, [=](QPainter &p) {
                // The divisor is a floating-point number, as 18 / 24 in integers would give 0. The
                // stroke scales with the shape: 2.0 units at size 18 become 1.5 pixels.
                p.scale(size / 24.0, size / 24.0);
                p.setPen(strokePen(color, stroke));
                p.setBrush(Qt::NoBrush);
                shape(p);
            }};
}

// ---------------------------------------------------------------------------
// Line shapes, 24-unit grid
// ---------------------------------------------------------------------------

QPainterPath folderPath()
{
    // Runs clockwise from the left edge. The control points of the quadTo calls are the corners
    // being rounded, and closing the path adds the left side from (3, 16.5) up to (3, 8).
    QPainterPath path;
    path.moveTo(3, 8);
    path.quadTo(3, 5, 6, 5);
    path.lineTo(9.5, 5);
    path.lineTo(11.5, 7.5);
    path.lineTo(18, 7.5);
    path.quadTo(21, 7.5, 21, 10.5);
    path.lineTo(21, 16.5);
    path.quadTo(21, 19.5, 18, 19.5);
    path.lineTo(6, 19.5);
    path.quadTo(3, 19.5, 3, 16.5);
    path.closeSubpath();
    return path;
}

void drawClock(QPainter &p)
{
    // Radius 9 plus half of a 2-unit stroke reaches from 2 to 22, which leaves a margin of 2 units
    // on the grid.
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14.5}}));
}

void drawFolder(QPainter &p)
{
    p.drawPath(folderPath());
}

void drawNewFolder(QPainter &p)
{
    p.drawPath(folderPath());
    // The plus is centred at (12, 13.5), the middle of the folder's body below the tab, with arms
    // of 3 units.
    p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
    p.drawLine(QPointF(9, 13.5), QPointF(15, 13.5));
}

void drawPicture(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 2.5, 2.5);
    p.drawPolyline(QPolygonF({{4, 18}, {9.5, 12.5}, {13.5, 16.5}, {16, 14}, {20, 18}}));
    // The dot takes the pen's colour, so it follows the icon's colour. The brush is set only after
    // the frame is drawn, which would otherwise be filled too.
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(9, 9.5), 1.6, 1.6);
}

void drawDocument(QPainter &p)
{
    // drawPolygon closes the outline down the left side by itself; the polyline after it adds the
    // folded corner.
    p.drawPolygon(QPolygonF({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}));
    p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
    p.drawLine(QPointF(9, 13), QPointF(16, 13));
    p.drawLine(QPointF(9, 17), QPointF(14, 17));
}

void drawVideo(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 3, 3);
    // Set after the frame, so that only the play triangle is filled.
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({{10.5, 9.5}, {10.5, 14.5}, {14.8, 12}}));
}

void drawMusic(QPainter &p)
{
    // The stems end at the height of the note heads. Each head is centred 2.2 units left of its
    // stem with radius 2.3, so head and stem touch: 6.8 + 2.3 is 9.1, just past the stem at 9.
    p.drawPolyline(QPolygonF({{9, 17}, {9, 5.5}, {19, 3.5}, {19, 15}}));
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(6.8, 17), 2.3, 2.3);
    p.drawEllipse(QPointF(16.8, 15), 2.3, 2.3);
}

void drawShare(QPainter &p)
{
    // The lines stop at the rings and not at their centres, because the rings are unfilled and
    // would show them inside. (8.2, 10.9) is about 2.46 from (6, 12), which lies under the stroke
    // of the ring of radius 2.6.
    p.drawLine(QPointF(8.2, 10.9), QPointF(15.8, 7.1));
    p.drawLine(QPointF(8.2, 13.1), QPointF(15.8, 16.9));
    p.drawEllipse(QPointF(6, 12), 2.6, 2.6);
    p.drawEllipse(QPointF(18, 6), 2.6, 2.6);
    p.drawEllipse(QPointF(18, 18), 2.6, 2.6);
}

void drawTrash(QPainter &p)
{
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawPolyline(QPolygonF({{9, 7}, {9, 4.5}, {15, 4.5}, {15, 7}}));
    p.drawPolyline(QPolygonF({{6, 7}, {7, 20}, {17, 20}, {18, 7}}));
    p.drawLine(QPointF(10, 11), QPointF(10, 16));
    p.drawLine(QPointF(14, 11), QPointF(14, 16));
}

void drawDownload(QPainter &p)
{
    // The shaft ends at (12, 15), which is also the middle point of the arrow head; move both
    // together. drawUpload does the same with its tip at (12, 5).
    p.drawLine(QPointF(12, 4), QPointF(12, 15));
    p.drawPolyline(QPolygonF({{7, 10}, {12, 15}, {17, 10}}));
    p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
}

void drawUpload(QPainter &p)
{
    p.drawLine(QPointF(12, 16), QPointF(12, 5));
    p.drawPolyline(QPolygonF({{7, 10}, {12, 5}, {17, 10}}));
    p.drawLine(QPointF(5, 19.5), QPointF(19, 19.5));
}

void drawDone(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({{8, 12.5}, {11, 15.5}, {16.5, 9.5}}));
}

// The theme button: a crescent to switch to the dark skin, a sun back.
void drawMoon(QPainter &p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 8, 8);
    QPainterPath bite;
    bite.addEllipse(QPointF(17, 8), 7, 7);
    p.drawPath(disc.subtracted(bite));
}

void drawSun(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    for (int ray = 0; ray < 8; ++ray) {
        p.save();
        p.translate(12, 12);
        p.rotate(45.0 * ray);
        p.drawLine(QPointF(0, -7.5), QPointF(0, -10));
        p.restore();
    }
}

void drawSearch(QPainter &p)
{
    p.drawEllipse(QPointF(11, 11), 6.5, 6.5);
    // The handle starts about 7.1 units from the lens centre. That is just outside the radius of
    // 6.5, but the stroke widths close the gap.
    p.drawLine(QPointF(16, 16), QPointF(20.5, 20.5));
}

void drawPause(QPainter &p)
{
    p.drawLine(QPointF(9, 6.5), QPointF(9, 17.5));
    p.drawLine(QPointF(15, 6.5), QPointF(15, 17.5));
}

// ---------------------------------------------------------------------------
// Caption buttons, 16 x 16, drawn directly
// ---------------------------------------------------------------------------

ImageRecipe captionGlyph(const QString &name, const Drawing &shape)
{
    // There is no scaling here, so shapes use image pixels. A line at y = 8.5 covers 8 to 9 at
    // normal size and 16 to 18 on the doubled image, whole pixels in both cases.
    return {name, 16, 16, [=](QPainter &p) {
                // One pixel on half-pixel coordinates stays crisp.
                p.setPen(QPen(Palette::white, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                // The shape runs after pen and brush are set, so it may replace them, as
                // "cap_close" does with the pen.
                p.setBrush(Qt::NoBrush);
                shape(p);
            }};
}

// ---------------------------------------------------------------------------
// File type icons of the grid, 24 x 24, filled
// ---------------------------------------------------------------------------

void drawFolderType(QPainter &p)
{
    // Painted from back to front. The front starts at y = 8, so the back stays visible as a strip
    // above it and in the front's rounded upper corners.
    QPainterPath back;
    back.addRoundedRect(QRectF(2, 4, 20, 16), 2.5, 2.5);
    p.fillPath(back, QColor(0xf0, 0xa9, 0x1c));
    QPainterPath tab;
    tab.moveTo(2, 6.5);
    tab.quadTo(2, 4, 4.5, 4);
    tab.lineTo(9, 4);
    tab.lineTo(11, 6);
    tab.lineTo(11, 8);
    tab.lineTo(2, 8);
    tab.closeSubpath();
    p.fillPath(tab, QColor(0xe0, 0x95, 0x0c));
    QPainterPath front;
    front.addRoundedRect(QRectF(2, 8, 20, 12), 2.5, 2.5);
    // Gradient points are in the painter's coordinates, not relative to the shape. They repeat the
    // top and bottom of the front, 8 and 20, and must move with it.
    QLinearGradient shade(0, 8, 0, 20);
    shade.setColorAt(0, QColor(0xff, 0xd1, 0x5c));
    shade.setColorAt(1, QColor(0xfb, 0xbf, 0x36));
    p.fillPath(front, shade);
}

void drawArchiveType(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 2, 16, 20), 2.5, 2.5);
    QLinearGradient shade(0, 2, 0, 22);
    shade.setColorAt(0, QColor(0x9b, 0x6d, 0xff));
    shade.setColorAt(1, QColor(0x7c, 0x4d, 0xf0));
    p.fillPath(body, shade);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // Two columns of zip teeth, the right one lowered by 1.2, half of the 2.4 step, so that they
    // interlock. The last right tooth ends at 4.2 + 3 * 2.4 + 1.2 = 12.6, just above the slider at
    // 13.
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(10.5, 3 + i * 2.4, 1.6, 1.2));
        p.drawRect(QRectF(12.1, 4.2 + i * 2.4, 1.6, 1.2));
    }
    p.drawRoundedRect(QRectF(9.8, 13, 4.4, 5.5), 1, 1);
    // The slot in the slider uses the gradient's lower colour, so that it looks like a hole
    // showing the body.
    p.setBrush(QColor(0x7c, 0x4d, 0xf0));
    p.drawRect(QRectF(10.9, 15.2, 2.2, 1.4));
}

void drawPictureType(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 4, 19, 16), 2.5, 2.5);
    QLinearGradient shade(0, 4, 0, 20);
    shade.setColorAt(0, QColor(0x34, 0xc7, 0x89));
    shade.setColorAt(1, QColor(0x1a, 0xa8, 0x6c));
    p.fillPath(body, shade);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(8, 9), 1.9, 1.9);
    // The hills start and end in the square corners of the body's bounds, at (2.5, 20) and (21.5,
    // 20). The clip cuts them to the rounded corners.
    p.setClipPath(body);
    p.drawPolygon(QPolygonF({{2.5, 20}, {9.5, 12.5}, {13.5, 16.5}, {16, 14}, {21.5, 20}}));
}

void drawDiskType(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 5, 19, 14), 3, 3);
    QLinearGradient shade(0, 5, 0, 19);
    shade.setColorAt(0, QColor(0x5b, 0x9b, 0xff));
    shade.setColorAt(1, QColor(0x2f, 0x6b, 0xff));
    p.fillPath(body, shade);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
    // Without this, the lamps and the label would get the translucent outline used for the
    // dividing line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(17.5, 15.8), 1.2, 1.2);
    p.drawEllipse(QPointF(14.2, 15.8), 1.2, 1.2);
    p.drawRoundedRect(QRectF(5.5, 7.6, 7, 2), 1, 1);
}

// A paused transfer: grey tile, two white bars.
void drawPausedType(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 2.5, 19, 19), 5, 5);
    p.fillPath(body, QColor(0x8a, 0x94, 0xa6));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::white);
    // The bars cover 8 to 10.6 and 13.4 to 16, evenly placed around the centre at 12.
    p.drawRoundedRect(QRectF(8, 7, 2.6, 10), 1, 1);
    p.drawRoundedRect(QRectF(13.4, 7, 2.6, 10), 1, 1);
}

// ---------------------------------------------------------------------------
// Marks and pictures
// ---------------------------------------------------------------------------

// The product mark: a cloud on a rounded tile with a rising arrow, read as
// "your files, up in the sky".
void drawLogo(QPainter &p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, 35, 35), 10, 10);
    p.fillPath(tile, Palette::white);

    QPainterPath cloud;
    // Winding fill: the overlapping circles unite instead of cancelling.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(12.5, 20.5), 6.5, 6.5);
    cloud.addEllipse(QPointF(19.5, 15.5), 8, 8);
    cloud.addEllipse(QPointF(26, 21), 5.5, 5.5);
    cloud.addRoundedRect(QRectF(10, 19, 20, 7.5), 3.5, 3.5);
    // Merges the overlapping parts into a single outline without inner edges.
    cloud = cloud.simplified();
    QLinearGradient sky(6, 8, 30, 28);
    sky.setColorAt(0, QColor(0x3d, 0x7b, 0xff));
    sky.setColorAt(1, QColor(0x1f, 0xc2, 0xe8));
    p.fillPath(cloud, sky);

    // The arrow has the same white as the tile, so it shows only where the cloud lies behind it.
    // The shaft's cap ends at 25 + 1.2 = 26.2, still above the cloud's lower edge at 26.5.
    p.setPen(strokePen(Palette::white, 2.4));
    p.drawLine(QPointF(19, 25), QPointF(19, 14.5));
    p.drawPolyline(QPolygonF({{15, 18.5}, {19, 14.5}, {23, 18.5}}));
}

void drawAvatar(QPainter &p)
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0.5, 0.5, 27, 27));
    QLinearGradient warm(0, 0, 28, 28);
    warm.setColorAt(0, QColor(0xff, 0xc0, 0x6e));
    warm.setColorAt(1, QColor(0xff, 0x7a, 0x59));
    p.fillPath(disc, warm);
    // The shoulder ellipse reaches down to y = 32, beyond the disc and the 28-pixel image; the
    // clip gives it the disc's round edge.
    p.setClipPath(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawEllipse(QPointF(14, 11), 4.6, 4.6);
    p.drawEllipse(QRectF(5.5, 18, 17, 14));
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.2));
    p.setBrush(Qt::NoBrush);
    // The ring's outer edge has radius 13.2 + 0.6 = 13.8, while the disc has 13.5, so the clip
    // would shave the ring.
    p.setClipping(false);
    p.drawEllipse(QRectF(0.8, 0.8, 26.4, 26.4));
}

struct CheckLook
{
    QColor on;
    QColor tick;
    QColor offBorder;
    QColor offFill;
};

const CheckLook lightCheck{Palette::accent, Palette::white, QColor(0xb8, 0xc1, 0xcf), Palette::white};

void drawCheck(QPainter &p, bool checked, const CheckLook &look = lightCheck)
{
    const QRectF box(1.5, 1.5, 13, 13);
    if (checked) {
        p.setPen(QPen(look.on, 1));
        p.setBrush(look.on);
        p.drawRoundedRect(box, 3.5, 3.5);
        p.setPen(strokePen(look.tick, 1.8));
        p.drawPolyline(QPolygonF({{4.6, 8.2}, {7, 10.6}, {11.6, 5.6}}));
    } else {
        p.setPen(QPen(look.offBorder, 1));
        p.setBrush(look.offFill);
        p.drawRoundedRect(box, 3.5, 3.5);
    }
}

// ---------------------------------------------------------------------------
// Nine-patch images
// ---------------------------------------------------------------------------

struct CaptionLook
{
    QColor left;
    QColor middle;
    QColor right;
    int glossAlpha;
    // A hairline along the bottom edge; invalid: none.
    QColor bottomLine;
};

// The caption bar: stretched over the whole bar (no slices).
void drawCaptionBackground(QPainter &p, int w, int h, const CaptionLook &look)
{
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0, look.left);
    band.setColorAt(0.55, look.middle);
    band.setColorAt(1, look.right);
    p.fillRect(QRect(0, 0, w, h), band);
    QLinearGradient gloss(0, 0, 0, h);
    gloss.setColorAt(0, QColor(255, 255, 255, look.glossAlpha));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, w, h), gloss);
    if (look.bottomLine.isValid())
        p.fillRect(QRect(0, h - 1, w, 1), look.bottomLine);
}

// The sliding indicator: the pill lives in the 108-pixel left slice, the
// rest is transparent, so the indicator may stretch to any width on its
// right and still shows one pill under the active button.
struct NavLook
{
    QColor fill;
    QColor border;
    QColor mark;
};

void drawNavIndicator(QPainter &p, const NavLook &look)
{
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0.5, 0.5, 107, 35), 17.5, 17.5);
    p.fillPath(pill, look.fill);
    p.setPen(QPen(look.border, 1));
    p.drawPath(pill);
    p.setPen(strokePen(look.mark, 3));
    p.drawLine(QPointF(42, 33.5), QPointF(66, 33.5));
}

// A default-constructed QColor is invalid and means "leave this part out" for border and shadow;
// drawButton tests for it. The fill is not tested.
struct ButtonLook
{
    QColor fill;
    QColor border;
    QColor shadow;
};

// Buttons, 24 x 36 with 10-pixel slices on every side.
void drawButton(QPainter &p, const ButtonLook &look)
{
    // The body ends at 34.5 in a 36-pixel image, which leaves room for the shadow one pixel lower.
    // The corners of radius 8 end at 8.5, inside the 10-pixel slices, so stretching does not
    // distort them.
    const QRectF body(0.5, 0.5, 23, 34);
    // The shadow goes first, so that an opaque fill hides all of it but the strip below the body.
    if (look.shadow.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.shadow);
        p.drawRoundedRect(body.translated(0, 1), 8, 8);
    }
    p.setPen(look.border.isValid() ? QPen(look.border, 1) : QPen(Qt::NoPen));
    p.setBrush(look.fill);
    p.drawRoundedRect(body, 8, 8);
}

struct SurfaceLook
{
    QColor fill;
    QColor border;
};

// The search field, 40 x 36 with 18-pixel side slices and a 4-pixel centre.
void drawSearchField(QPainter &p, const SurfaceLook &look)
{
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 39, 35), 17.5, 17.5);
}

struct CardLook
{
    SurfaceLook surface;
    // The shadow's colour; its rings get `shadowAlpha` + i * `shadowStep`
    // from the outermost (i = 0) inwards.
    QColor shadow;
    int shadowAlpha;
    int shadowStep;
};

// A card with a soft shadow, 48 x 48 with 16-pixel slices.
void drawCard(QPainter &p, const CardLook &look)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const qreal grow = 7 - i;
        QColor ring = look.shadow;
        ring.setAlpha(look.shadowAlpha + i * look.shadowStep);
        p.setBrush(ring);
        p.drawRoundedRect(QRectF(8 - grow, 9 - grow, 32 + 2 * grow, 32 + 2 * grow), 10 + grow, 10 + grow);
    }
    p.setBrush(look.surface.fill);
    p.setPen(QPen(look.surface.border, 1));
    p.drawRoundedRect(QRectF(7.5, 7.5, 33, 33), 10, 10);
}

// What the images of one skin are drawn in. The light skin's images keep
// their bare names; another skin's go to a folder of their own.
struct Theme
{
    QString folder;
    QColor accent;
    QColor icon;
    QColor iconDark;
    QColor iconMuted;
    QColor danger;
    // The theme button's glyphs on the caption bar.
    QColor captionIcon;
    CheckLook check;
    CaptionLook caption;
    NavLook nav;
    SurfaceLook search;
    CardLook card;
    ButtonLook primary;
    ButtonLook primaryHot;
    ButtonLook primaryDown;
    ButtonLook plain;
    ButtonLook plainHot;
    ButtonLook plainDown;
};

Theme lightTheme()
{
    Theme theme;
    theme.accent = Palette::accent;
    theme.icon = Palette::icon;
    theme.iconDark = Palette::iconDark;
    theme.iconMuted = Palette::iconMuted;
    theme.danger = Palette::danger;
    theme.captionIcon = Palette::white;
    theme.check = lightCheck;
    theme.caption = {QColor(0x1b, 0x47, 0xd1), QColor(0x2f, 0x6b, 0xff), QColor(0x3a, 0x9a, 0xf5), 28, QColor()};
    theme.nav = {QColor(255, 255, 255, 48), QColor(255, 255, 255, 90), Palette::white};
    theme.search = {Palette::white, QColor(0xd6, 0xdc, 0xe6)};
    theme.card = {{Palette::white, QColor(0xe6, 0xea, 0xf2)}, QColor(0x1b, 0x2a, 0x4a), 3, 2};
    theme.primary = {Palette::accent, QColor(), QColor(0x1e, 0x54, 0xe6, 70)};
    theme.primaryHot = {Palette::accentHot, QColor(), QColor(0x1e, 0x54, 0xe6, 90)};
    theme.primaryDown = {Palette::accentDown, QColor(), QColor()};
    theme.plain = {Palette::white, QColor(0xd6, 0xdc, 0xe6), QColor(0x1b, 0x2a, 0x4a, 14)};
    theme.plainHot = {QColor(0xf4, 0xf7, 0xff), QColor(0x9d, 0xb8, 0xff), QColor(0x2f, 0x6b, 0xff, 24)};
    theme.plainDown = {QColor(0xe6, 0xee, 0xff), QColor(0x7f, 0xa2, 0xff), QColor()};
    return theme;
}

// The dark skin: blue-grey surfaces that get lighter the nearer they are
// (page, menu, card, controls), light grey icons, and the accent a step
// brighter so that it keeps its weight on the dark ground. Shadows are
// black, as a blue-grey one would vanish.
Theme darkTheme()
{
    Theme theme;
    theme.folder = QStringLiteral("dark/");
    theme.accent = QColor(0x6d, 0x9b, 0xff);
    theme.icon = QColor(0x8b, 0x95, 0xa7);
    theme.iconDark = QColor(0xc3, 0xca, 0xd6);
    theme.iconMuted = QColor(0x76, 0x80, 0x92);
    theme.danger = QColor(0xff, 0x6b, 0x70);
    theme.captionIcon = QColor(0xff, 0xd4, 0x6e);
    theme.check = {QColor(0x3d, 0x78, 0xff), Palette::white, QColor(0x64, 0x6e, 0x82), QColor(0x17, 0x1b, 0x23)};
    theme.caption = {QColor(0x10, 0x14, 0x1f), QColor(0x14, 0x1b, 0x2c), QColor(0x17, 0x22, 0x3a), 10,
                     QColor(0x24, 0x2a, 0x36)};
    theme.nav = {QColor(255, 255, 255, 20), QColor(255, 255, 255, 36), QColor(0x6d, 0x9b, 0xff)};
    theme.search = {QColor(0x1a, 0x1f, 0x29), QColor(0x30, 0x37, 0x45)};
    theme.card = {{QColor(0x1d, 0x22, 0x2c), QColor(0x29, 0x2f, 0x3b)}, QColor(0, 0, 0), 6, 5};
    theme.primary = {QColor(0x2a, 0x5c, 0xd6), QColor(), QColor(0, 0, 0, 90)};
    theme.primaryHot = {QColor(0x38, 0x6c, 0xea), QColor(), QColor(0, 0, 0, 110)};
    theme.primaryDown = {QColor(0x24, 0x50, 0xbd), QColor(), QColor()};
    theme.plain = {QColor(0x23, 0x29, 0x34), QColor(0x34, 0x3b, 0x49), QColor(0, 0, 0, 60)};
    theme.plainHot = {QColor(0x28, 0x30, 0x40), QColor(0x4a, 0x6a, 0xb8), QColor(0, 0, 0, 70)};
    theme.plainDown = {QColor(0x1f, 0x27, 0x3a), QColor(0x5b, 0x82, 0xe0), QColor()};
    return theme;
}

// The images a skin draws in its own colours.
void addThemedRecipes(std::vector<ImageRecipe> &recipes, const Theme &theme)
{
    const auto named = [&theme](const char *name) { return theme.folder + QString::fromLatin1(name); };

    // Line icons of the side menus: grey, and the accent for the chosen entry.
    const struct
    {
        const char *name;
        Drawing shape;
    } menuIcons[] = {
        {"menu_recent", drawClock},     {"menu_files", drawFolder},   {"menu_pics", drawPicture},
        {"menu_docs", drawDocument},    {"menu_video", drawVideo},    {"menu_music", drawMusic},
        {"menu_share", drawShare},      {"menu_trash", drawTrash},    {"menu_download", drawDownload},
        {"menu_upload", drawUpload},    {"menu_done", drawDone},
    };
    for (const auto &icon : menuIcons) {
        recipes.push_back(lineIcon(named(icon.name), 18, theme.icon, icon.shape));
        recipes.push_back(lineIcon(named(icon.name) + "_on", 18, theme.accent, icon.shape));
    }

    // Toolbars (the upload icon sits on the primary button: see the shared ones).
    recipes.push_back(lineIcon(named("tb_newfolder"), 16, theme.iconDark, drawNewFolder, 2.2));
    recipes.push_back(lineIcon(named("tb_download"), 16, theme.iconDark, drawDownload, 2.2));
    recipes.push_back(lineIcon(named("tb_share"), 16, theme.iconDark, drawShare, 2.2));
    recipes.push_back(lineIcon(named("tb_delete"), 16, theme.iconDark, drawTrash, 2.2));
    recipes.push_back(lineIcon(named("tb_pause"), 16, theme.iconDark, drawPause, 2.4));
    recipes.push_back(lineIcon(named("tb_search"), 16, theme.iconMuted, drawSearch, 2.2));

    // Operation buttons of the transfer rows, grey and hovered.
    recipes.push_back(lineIcon(named("op_pause"), 16, theme.icon, drawPause, 2.4));
    recipes.push_back(lineIcon(named("op_pause_hot"), 16, theme.accent, drawPause, 2.4));
    recipes.push_back(lineIcon(named("op_folder"), 16, theme.icon, drawFolder, 2.2));
    recipes.push_back(lineIcon(named("op_folder_hot"), 16, theme.accent, drawFolder, 2.2));
    recipes.push_back(lineIcon(named("op_delete"), 16, theme.icon, drawTrash, 2.2));
    recipes.push_back(lineIcon(named("op_delete_hot"), 16, theme.danger, drawTrash, 2.2));

    recipes.push_back(lineIcon(named("theme_dark"), 16, theme.captionIcon, drawMoon, 1.8));
    recipes.push_back(lineIcon(named("theme_light"), 16, theme.captionIcon, drawSun, 1.8));

    const CheckLook check = theme.check;
    recipes.push_back({named("chk_off"), 16, 16, [check](QPainter &p) { drawCheck(p, false, check); }});
    recipes.push_back({named("chk_on"), 16, 16, [check](QPainter &p) { drawCheck(p, true, check); }});

    const CaptionLook caption = theme.caption;
    recipes.push_back(
        {named("caption_bg"), 256, 60, [caption](QPainter &p) { drawCaptionBackground(p, 256, 60, caption); }});
    const NavLook nav = theme.nav;
    recipes.push_back({named("nav_indicator"), 118, 36, [nav](QPainter &p) { drawNavIndicator(p, nav); }});
    const CardLook card = theme.card;
    recipes.push_back({named("card"), 48, 48, [card](QPainter &p) { drawCard(p, card); }});
    const SurfaceLook search = theme.search;
    recipes.push_back({named("search_bg"), 40, 36, [search](QPainter &p) { drawSearchField(p, search); }});

    const struct
    {
        const char *name;
        ButtonLook look;
    } buttons[] = {
        {"btn_primary", theme.primary}, {"btn_primary_hot", theme.primaryHot}, {"btn_primary_down", theme.primaryDown},
        {"btn_plain", theme.plain},     {"btn_plain_hot", theme.plainHot},     {"btn_plain_down", theme.plainDown},
    };
    for (const auto &button : buttons)
        recipes.push_back({named(button.name), 24, 36, [look = button.look](QPainter &p) { drawButton(p, look); }});
}

std::vector<ImageRecipe> imageRecipes()
{
    std::vector<ImageRecipe> recipes;
    addThemedRecipes(recipes, lightTheme());
    addThemedRecipes(recipes, darkTheme());

    // Shared by both skins: white on the primary button or the caption bar,
    // or colours of their own.
    recipes.push_back(lineIcon("tb_upload", 16, Palette::white, drawUpload, 2.2));

    // Caption buttons.
    recipes.push_back(captionGlyph("cap_min", [](QPainter &p) { p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5)); }));
    recipes.push_back(captionGlyph("cap_max", [](QPainter &p) { p.drawRect(QRectF(3.5, 3.5, 9, 9)); }));
    recipes.push_back(captionGlyph("cap_restore", [](QPainter &p) {
        p.drawRect(QRectF(3.5, 5.5, 7, 7));
        p.drawPolyline(QPolygonF({{5.5, 3.5}, {12.5, 3.5}, {12.5, 10.5}}));
    }));
    recipes.push_back(captionGlyph("cap_close", [](QPainter &p) {
        p.setPen(QPen(Palette::white, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }));

    // File types of the grids.
    recipes.push_back({"folder", 24, 24, drawFolderType});
    recipes.push_back({"rar", 24, 24, drawArchiveType});
    recipes.push_back({"pic", 24, 24, drawPictureType});
    recipes.push_back({"disk", 24, 24, drawDiskType});
    recipes.push_back({"paused", 24, 24, drawPausedType});

    recipes.push_back({"logo", 36, 36, drawLogo});
    recipes.push_back({"avatar", 28, 28, drawAvatar});
    return recipes;
}

// A radio mark, 16 x 16, in the look of the check boxes.
void drawRadio(QPainter &p, bool chosen)
{
    const QRectF ring(1.5, 1.5, 13, 13);
    // Only the outline's colour and the dot depend on the state; the inside stays white in both.
    p.setPen(QPen(chosen ? Palette::accent : QColor(0xb8, 0xc1, 0xcf), 1));
    p.setBrush(Palette::white);
    p.drawEllipse(ring);
    if (chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::accent);
        // The dot shares the ring's centre, (8, 8), and leaves a white band of 2.5 pixels up to
        // the inner edge of the outline.
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    }
}

// A small landscape for the picture controls, 96 x 64.
void drawLandscape(QPainter &p)
{
    // Painted from the farthest layer to the nearest, so each hill covers what lies behind it.
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(0x8e, 0xc5, 0xff));
    sky.setColorAt(1, QColor(0xdd, 0xee, 0xff));
    p.fillRect(QRect(0, 0, 96, 64), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    p.drawEllipse(QPointF(72, 18), 9, 9);
    QPainterPath far;
    far.moveTo(0, 50);
    far.quadTo(26, 26, 52, 46);
    far.quadTo(74, 34, 96, 44);
    // Both hills are closed through the image's lower corners, which fills everything below their
    // crest.
    far.lineTo(96, 64);
    far.lineTo(0, 64);
    far.closeSubpath();
    p.fillPath(far, QColor(0x5f, 0xb0, 0x7a));
    QPainterPath near;
    near.moveTo(0, 58);
    near.quadTo(40, 44, 96, 60);
    near.lineTo(96, 64);
    near.lineTo(0, 64);
    near.closeSubpath();
    p.fillPath(near, QColor(0x3e, 0x8e, 0x5c));
}

// A chevron on a 10 x 10 grid pointing `direction` (0 up, 1 right, 2 down,
// 3 left), for the scroll bars' arrow buttons and the combo box.
ImageRecipe chevron(const QString &name, int direction, const QColor &color)
{
    return {name, 10, 10, [=](QPainter &p) {
                // The origin moves to the centre before the turn; the other way round, the arrow
                // would swing about the image's upper left corner.
                p.translate(5, 5);
                // Positive angles turn clockwise, as y grows downwards. For direction 1 the tip
                // moves from (0, -1.5) to (1.5, 0), so the arrow points right.
                p.rotate(90.0 * direction);
                p.setPen(strokePen(color, 1.6));
                p.drawPolyline(QPolygonF({{-3, 1.5}, {0, -1.5}, {3, 1.5}}));
            }};
}

// The control gallery's images: buttons in their four looks, an icon,
// marks, a picture and the arrows of scroll bars and combo boxes.
std::vector<ImageRecipe> galleryRecipes()
{
    std::vector<ImageRecipe> recipes;
    const struct
    {
        const char *name;
        ButtonLook look;
    } buttons[] = {
        {"g_btn", {Palette::accent, QColor(), QColor(0x1e, 0x54, 0xe6, 70)}},
        {"g_btn_hot", {Palette::accentHot, QColor(), QColor(0x1e, 0x54, 0xe6, 90)}},
        {"g_btn_down", {Palette::accentDown, QColor(), QColor()}},
        {"g_btn_off", {QColor(0xc9, 0xd1, 0xdd), QColor(), QColor()}},
    };
    for (const auto &button : buttons)
        recipes.push_back({button.name, 24, 36, [look = button.look](QPainter &p) { drawButton(p, look); }});

    recipes.push_back(lineIcon("g_icon_white", 16, Palette::white, drawUpload, 2.2));
    recipes.push_back({"g_chk_off", 16, 16, [](QPainter &p) { drawCheck(p, false); }});
    recipes.push_back({"g_chk_on", 16, 16, [](QPainter &p) { drawCheck(p, true); }});
    recipes.push_back({"g_radio_off", 16, 16, [](QPainter &p) { drawRadio(p, false); }});
    recipes.push_back({"g_radio_on", 16, 16, [](QPainter &p) { drawRadio(p, true); }});
    recipes.push_back({"g_landscape", 96, 64, drawLandscape});
    recipes.push_back(chevron("g_arrow_up", 0, Palette::icon));
    recipes.push_back(chevron("g_arrow_right", 1, Palette::icon));
    recipes.push_back(chevron("g_arrow_down", 2, Palette::icon));
    recipes.push_back(chevron("g_arrow_left", 3, Palette::icon));
    recipes.push_back(chevron("g_arrow_down_hot", 2, Palette::accent));
    return recipes;
}

// `scale` 2 makes the "@2x" variant: the painter draws in the same logical
// coordinates on an image of twice the size.
bool writeImage(const QDir &folder, const ImageRecipe &recipe, int scale)
{
    QImage image(recipe.width * scale, recipe.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    recipe.draw(painter);
    painter.end();
    const QString path = folder.filePath(recipe.name + (scale == 2 ? "@2x.png" : ".png"));
    if (!folder.mkpath(QFileInfo(path).path()) || !image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "velqimagegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: velqimagegen [--set demo|gallery] <output folder>\n"
                    "\n"
                    "Draws the demo's (default) or the gallery's images, each with its @2x\n"
                    "variant, as PNG files into <output folder>/images.\n"
                    "\n"
                    "Exit codes: 0 written, 1 a folder or file could not be written,\n"
                    "2 wrong arguments.\n");
        return 0;
    }
    // Anything else that starts with a dash is a mistake, not a folder.
    if (argc >= 2 && argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: velqimagegen [--set demo|gallery] <output folder>\n");
        return 2;
    }
    const bool gallery = argc == 4 && std::strcmp(argv[1], "--set") == 0 && std::strcmp(argv[2], "gallery") == 0;
    const bool demo = argc == 2 || (argc == 4 && std::strcmp(argv[1], "--set") == 0 && std::strcmp(argv[2], "demo") == 0);
    if (!gallery && !demo) {
        std::fprintf(stderr, "usage: velqimagegen [--set demo|gallery] <output folder>\n");
        return 2;
    }
    const char *output = argv[argc - 1];
    QDir root(QString::fromLocal8Bit(output));
    if (!root.mkpath("images")) {
        std::fprintf(stderr, "velqimagegen: cannot create %s/images\n", output);
        return 1;
    }
    const QDir folder(root.filePath("images"));
    for (const ImageRecipe &recipe : gallery ? galleryRecipes() : imageRecipes()) {
        if (!writeImage(folder, recipe, 1) || !writeImage(folder, recipe, 2))
            return 1;
    }
    return 0;
}
