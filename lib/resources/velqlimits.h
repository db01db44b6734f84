#ifndef VELQTLIB_VELQLIMITS_H
#define VELQTLIB_VELQLIMITS_H

namespace VelQtLib {

// Ceilings on what documents build; a node beyond one is skipped with its
// children. Qt paints overlapping siblings recursively, a stack frame each,
// and the frames add up along a widget's ancestors: some 28,000 overflow an
// 8 MB stack.
// Children under one parent, library controls already there included.
constexpr int VelQMaxChildrenPerParent = 1024;
// Library controls in the whole tree of one top-level window.
constexpr int VelQMaxControlsPerWindow = 4096;

} // namespace VelQtLib

#endif
