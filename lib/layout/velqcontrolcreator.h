#ifndef VELQTLIB_VELQCONTROLCREATOR_H
#define VELQTLIB_VELQCONTROLCREATOR_H

class QWidget;

namespace VelQtLib {

// The registry's creator for a control class: constructed without a parent.
template <class Control>
QWidget *createControlOf()
{
    return new Control;
}

} // namespace VelQtLib

#endif
