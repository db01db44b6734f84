#include "layout/ivelqcontrolbase.h"

namespace VelQtLib {

// moc's generated qt_metacast compares its own class name first: a tag no
// class name begins like fails those comparisons at the first character.
const char VelQControlCastTag[] = "#asControl";

bool IVelQControlBase::loadFromNode(const VelQNode &node)
{
    return loadFromJson(node.toJson());
}

IVelQControlBase *asControl(QObject *object)
{
    if (!object)
        return nullptr;
    if (void *control = object->qt_metacast(VelQControlCastTag))
        return static_cast<IVelQControlBase *>(control);
    // An implementation that is no VelQControl declares the interface
    // with Q_INTERFACES.
    return qobject_cast<IVelQControlBase *>(object);
}

} // namespace VelQtLib
