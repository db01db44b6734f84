#ifndef VELQTLIB_VELQLAYOUTLOADER_H
#define VELQTLIB_VELQLAYOUTLOADER_H

#include "velqtlib_export.h"

#include <QString>

#include "resources/velqdocument.h"
#include "resources/velqlimits.h"

#include <json/value.h>

#include <functional>

class QWidget;

namespace VelQtLib {


// Builds the document `name` (package first, then disk) under `parent`.
VELQTLIB_EXPORT QWidget *loadLayoutFile(QWidget *parent, const QString &name);
// Builds the "elements" of a document under `parent`; returns the last
// control built. A design tool that maps controls back to their nodes
// listens with a diagnostics sink (controlLoaded()).
VELQTLIB_EXPORT QWidget *buildElements(const VelQNode &document, QWidget *parent);
VELQTLIB_EXPORT QWidget *buildElements(const Json::Value &document, QWidget *parent);
// Builds one node with its children.
VELQTLIB_EXPORT QWidget *buildNode(const VelQNode &node, QWidget *parent);
VELQTLIB_EXPORT QWidget *buildNode(const Json::Value &node, QWidget *parent);

// Runs `step` each time a build into the window that holds `control` is
// done, every node of the document built and placed, for as long as
// `control` lives: how a control finds what comes after it in its document
// (a tab strip its pages). A build is one loadLayoutFile, or a buildElements
// or buildNode called from outside a build. Outside a build `step` also runs
// at once. A build that a step makes runs no steps.
VELQTLIB_EXPORT void followBuilds(QWidget *control, std::function<void()> step);

} // namespace VelQtLib

#endif
