#ifndef VELQTLIB_VELQLAYOUTLOADER_H
#define VELQTLIB_VELQLAYOUTLOADER_H

#include <QString>

#include <json/value.h>

class QWidget;

namespace VelQtLib {

// Builds the document `name` (package first, then disk) under `parent`.
QWidget *loadLayoutFile(QWidget *parent, const QString &name);
QWidget *buildElements(const Json::Value &document, QWidget *parent);
QWidget *buildNode(const Json::Value &node, QWidget *parent);

} // namespace VelQtLib

#endif
