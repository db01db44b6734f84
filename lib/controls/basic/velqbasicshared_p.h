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

// An image name or other UTF-8 text; `out` is kept when the key is absent.

inline bool readUtf8(const VelQNode &attr, VelQJson::Key key, QString &out)
{
    std::string text;
    if (!VelQJson::readString(attr, key, text))
        return false;
    out = QString::fromUtf8(text.data(), int(text.size()));
    return true;
}

// A display text, stored as GBK bytes.
inline bool readGbk(const VelQNode &attr, VelQJson::Key key, QString &out)
{
    std::string text;
    if (!VelQJson::readString(attr, key, text))
        return false;
    out = fromGbk(text);
    return true;
}

// Where the icon goes, for every control that places one.
constexpr VelQJson::Key kIconX{"iconX", "moves the icon right by this many pixels from where \"iconHor\" puts it"};
constexpr VelQJson::Key kIconY{"iconY", "moves the icon down by this many pixels from where \"iconVer\" puts it"};
constexpr VelQJson::Key kIconHor{"iconHor", "0 the icon at the left, 1 centred, 2 at the right"};
constexpr VelQJson::Key kIconVer{"iconVer", "0 the icon at the top, 1 centred, 2 at the bottom"};

// "iconX", "iconY", "iconHor", "iconVer", each only when present.
inline void readIconPlacement(const VelQNode &attr, VelQIconPlacement &placement)
{
    VelQJson::readInt(attr, kIconX, placement.x);
    VelQJson::readInt(attr, kIconY, placement.y);
    VelQJson::readInt(attr, kIconHor, placement.hor);
    VelQJson::readInt(attr, kIconVer, placement.ver);
}

// A node with "attr" always sets the button's text: an "attr" without
// "text" clears whatever was there.
inline void applyButtonText(QWidget *owner, const VelQNode &attr)
{
    QString text;
    readGbk(attr, {"text", "the text (GBK); an \"attr\" without it clears the text"}, text);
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
