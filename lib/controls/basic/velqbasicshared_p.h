#ifndef VELQTLIB_VELQBASICSHARED_P_H
#define VELQTLIB_VELQBASICSHARED_P_H

// Helpers shared by the basic controls: the QString forms of the safe JSON
// accessors, the "attr" keys every button-like control reads the same way,
// and the switched-off skin their optional backgrounds start from.

#include "resources/velqjson.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QAbstractButton>
#include <QString>

#include <algorithm>
#include <climits>
#include <string>

namespace VelQtLib {
namespace VelQAttr {

// The keys of "attr" read from the object itself or through a reader of it.
inline bool readString(const Json::Value &attr, const char *key, std::string &out)
{
    return VelQJson::readString(attr, key, out);
}
inline bool readString(const VelQJson::ObjectReader &attr, const char *key, std::string &out)
{
    return attr.readString(key, out);
}
inline bool readInt(const Json::Value &attr, const char *key, int &out)
{
    return VelQJson::readInt(attr, key, out);
}
inline bool readInt(const VelQJson::ObjectReader &attr, const char *key, int &out)
{
    return attr.readInt(key, out);
}

// An image name or other UTF-8 text; `out` is kept when the key is absent.
template <class Attr>
bool readUtf8(const Attr &attr, const char *key, QString &out)
{
    std::string text;
    if (!readString(attr, key, text))
        return false;
    out = QString::fromUtf8(text.data(), int(text.size()));
    return true;
}

// A display text, stored as GBK bytes.
template <class Attr>
bool readGbk(const Attr &attr, const char *key, QString &out)
{
    std::string text;
    if (!readString(attr, key, text))
        return false;
    out = fromGbk(text);
    return true;
}

// "iconX", "iconY", "iconHor", "iconVer", each only when present.
template <class Attr>
void readIconPlacement(const Attr &attr, VelQIconPlacement &placement)
{
    readInt(attr, "iconX", placement.x);
    readInt(attr, "iconY", placement.y);
    readInt(attr, "iconHor", placement.hor);
    readInt(attr, "iconVer", placement.ver);
}

// A node with "attr" always sets the button's text: an "attr" without
// "text" clears whatever was there.
template <class Attr>
void applyButtonText(QWidget *owner, const Attr &attr)
{
    QString text;
    readGbk(attr, "text", text);
    if (auto *button = qobject_cast<QAbstractButton *>(owner))
        button->setText(text);
}

// position + offset for the offsets of a document, which may lie anywhere
// in the int range: saturated instead of overflowing.
inline int offsetBy(int position, qint64 offset)
{
    return int(std::clamp<qint64>(position + offset, INT_MIN, INT_MAX));
}

} // namespace VelQAttr

// A surface that paints nothing until a style sets it.
inline VelQSkinStyle switchedOffSkin()
{
    VelQSkinStyle skin;
    skin.enabled = false;
    return skin;
}
} // namespace VelQtLib

#endif
