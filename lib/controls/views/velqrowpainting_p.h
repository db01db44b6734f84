#ifndef VELQTLIB_VELQROWPAINTING_P_H
#define VELQTLIB_VELQROWPAINTING_P_H

#include "resources/velqstyles.h"

#include <QString>
#include <QStyle>

class QModelIndex;
class QPainter;
class QRect;

namespace VelQtLib {

// Row painting shared by the plain item views (list, tree, combo popup).

// The value of the lowest role an item holds, as text: the display text of an
// ordinary item, the number of the check state of an item holding only that.
// Empty for an invalid index or one without a model.
QString lowestRoleText(const QModelIndex &index);
// Record index of a row in the list and the combo popup: the row under the
// pointer (1) wins over the selected row (2); otherwise 0.
int hoverFirstRowState(QStyle::State state);
// One skin over `rect`, then `text` with `font` into it.
void paintSkinnedRow(QPainter *painter, const QRect &rect, const VelQSkinStyle &skin, const VelQTextStyle &font,
                     const QString &text);

} // namespace VelQtLib

#endif
