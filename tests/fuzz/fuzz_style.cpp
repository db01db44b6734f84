// Fuzz target: a style document. Its "style" array is loaded into a
// registry of its own; every record a name of the document (and each
// reserved name) yields is painted with the primitives and through a
// container and a label.

#include "fuzzsupport.h"

#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabel.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <json/value.h>

namespace {

using VelQtLib::VelQControlBaseImpl;

// Nothing is compared here. A run passes when the calls return without a crash and without a Qt
// warning, which initialise() turns into an abort. The 64 x 48 image clips whatever the larger
// rectangles would draw outside it.
void paint(const VelQtLib::VelQSkinStyle &skin, const VelQtLib::VelQTextStyle &text)
{
    // Ordinary, empty, inverted and huge rectangles.
    const QRect rects[] = {QRect(0, 0, 64, 48), QRect(3, 2, 20, 10), QRect(0, 0, 0, 0), QRect(10, 10, -30, -30),
                           QRect(-100, -100, 400, 300), QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)};
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    for (const QRect &rect : rects) {
        VelQControlBaseImpl::drawSkin(&painter, skin, rect);
        VelQControlBaseImpl::drawStyledText(&painter, QString::fromUtf8("Text \xE6\x96\x87"), text, rect);
        VelQControlBaseImpl::drawStyledText(&painter, QStringLiteral("Vertical"), text, rect.x(), rect.y(),
                                            rect.width(), rect.height(), false);
    }
    VelQControlBaseImpl::textExtent(text, QStringLiteral("extent"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelQtFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    VelQtLib::VelQDocument document;
    if (!VelQtLib::VelQJson::parseDocument(reinterpret_cast<const char *>(data), size, document))
        return 0;
    // member() and not arrayMember(), so a "style" value of another kind still reaches
    // loadStyles(). The isArray() test further down then keeps the collecting of names from
    // walking such a value.
    const VelQtLib::VelQNode *styles = VelQtLib::VelQJson::member(*document.root(), "style");
    if (!styles)
        return 0;
    VelQtLib::VelQResourceManager registry;
    registry.loadStyles(*styles);

    QStringList names = {QStringLiteral("empty"), QStringLiteral("emptyRect"), QString()};
    if (styles->isArray()) {
        for (uint32_t i = 0; i < styles->size(); ++i) {
            if (const VelQtLib::VelQNode *entry = VelQtLib::VelQJson::element(*styles, i))
                names << QString::fromStdString(VelQtLib::VelQJson::stringOr(*entry, "name"));
        }
    }
    // Entries may share a name or use a reserved one. An empty name also equals the null one in
    // the list, since QString compares the two as equal, so each distinct name is painted once.
    names.removeDuplicates();

    VelQtLib::VelQContainer container;
    container.resize(40, 30);
    VelQtLib::VelQLabel label;
    label.resize(40, 30);
    for (const QString &name : qAsConst(names)) {
        // A fresh pair for each name. Both lookups may find nothing and their results are ignored,
        // so records kept outside the loop could carry the previous name's values into this round.
        VelQtLib::VelQSkinStyle skin;
        VelQtLib::VelQTextStyle text;
        registry.findSkinStyle(name, skin);
        registry.findTextStyle(name, text);
        paint(skin, text);
        container.setSkin(skin);
        // The record is assigned straight to the field, so applyTextStyle() has to come after it
        // to work from the new values.
        label.d()->textStyle = text;
        label.d()->applyTextStyle();
        label.setFullText(QStringLiteral("label text"));
        VelQtFuzz::render(&container);
        VelQtFuzz::render(&label);
    }
    return 0;
}
