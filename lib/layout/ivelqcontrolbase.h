#ifndef VELQTLIB_IVELQCONTROLBASE_H
#define VELQTLIB_IVELQCONTROLBASE_H

#include "layout/velqcontrolbase.h"
#include "velqtlib_export.h"

#include <QObject>
#include <QString>

#include "resources/velqdocument.h"

#include <json/value.h>

namespace VelQtLib {

class VelQControlBaseImpl;

// What every library control implements beside its Qt widget class.
class VELQTLIB_EXPORT IVelQControlBase
{
public:
    virtual ~IVelQControlBase() = default;

    virtual VelQControlBase *controlBase() = 0;
    // Reads a node given as a JsonCpp value: what code outside the library
    // builds or parses for itself.
    virtual bool loadFromJson(const Json::Value &node) = 0;
    // Reads a node of a parsed document, as the loader does. By default it
    // is handed to loadFromJson(), so a control that implements only that
    // still builds from documents.
    virtual bool loadFromNode(const VelQNode &node);
    virtual void setMarginLayout(const VelQMarginLayout &layout) = 0;
    virtual void setReservedLayout(const VelQReservedLayout &layout) = 0;
    virtual void setFixedLayout(const VelQFixedLayout &layout) = 0;
    virtual void setAnchorLayout(const VelQAnchorLayout &layout) = 0;
    virtual void layoutData(VelQLayoutBlock *&out) = 0;
    virtual VelQLayoutMode layoutMode() const = 0;
    virtual QString typeName() const = 0;
    virtual VelQControlBaseImpl *impl() const = 0;
    virtual void finishLoad() = 0;
};

// What asControl() asks qt_metacast for first: a control answers this
// one pointer without comparing names, so only other objects pay for the
// full check.
extern VELQTLIB_EXPORT const char VelQControlCastTag[];

// The run-time check for "is this widget a library control".
VELQTLIB_EXPORT IVelQControlBase *asControl(QObject *object);

} // namespace VelQtLib

// Every VelQControl answers qobject_cast<IVelQControlBase *> and
// qt_metacast("IVelQControlBase").
Q_DECLARE_INTERFACE(VelQtLib::IVelQControlBase, "IVelQControlBase")

#endif
