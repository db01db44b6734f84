#ifndef VELQTLIB_VELQLAYOUTLOADER_H
#define VELQTLIB_VELQLAYOUTLOADER_H

#include "velqtlib_export.h"

#include <QString>

#include <json/value.h>

#include <functional>

class QWidget;

namespace VelQtLib {

// Ceilings on what documents build; a node beyond one is skipped with its
// children. Qt paints overlapping siblings recursively, a stack frame each,
// and the frames add up along a widget's ancestors: some 28,000 overflow an
// 8 MB stack.
// Children under one parent, library controls already there included.
constexpr int VelQMaxChildrenPerParent = 1024;
// Library controls in the whole tree of one top-level window.
constexpr int VelQMaxControlsPerWindow = 4096;

// Builds the document `name` (package first, then disk) under `parent`.
VELQTLIB_EXPORT QWidget *loadLayoutFile(QWidget *parent, const QString &name);
VELQTLIB_EXPORT QWidget *buildElements(const Json::Value &document, QWidget *parent);
VELQTLIB_EXPORT QWidget *buildNode(const Json::Value &node, QWidget *parent);

// Lets a design tool map the controls back to their document: the observer
// hears of every control buildNode creates, once the control has read its
// node and before its children are built. The node lives only as long as the
// build. One observer per process; an empty one (the default) hears nothing.
using VelQBuildObserver = std::function<void(QWidget *control, const Json::Value &node)>;
VELQTLIB_EXPORT void setBuildObserver(VelQBuildObserver observer);

// Runs `step` each time a build into the window that holds `control` is
// done, every node of the document built and placed, for as long as
// `control` lives: how a control finds what comes after it in its document
// (a tab strip its pages). A build is one loadLayoutFile, or a buildElements
// or buildNode called from outside a build. Outside a build `step` also runs
// at once. A build that a step makes runs no steps.
VELQTLIB_EXPORT void followBuilds(QWidget *control, std::function<void()> step);

} // namespace VelQtLib

#endif
