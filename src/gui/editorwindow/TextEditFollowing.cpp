#include "gui/editorwindow/TextEditFollowing.h"

namespace {

/// Where a position before the removal of `removed` lies after it.
int afterRemoval(int position, const Range& removed)
{
    if (position <= removed.getStart()) {
        return position;
    }
    if (position < removed.getEnd()) {
        return removed.getStart();
    }
    return position - removed.getLength();
}

/// Whether `moved` is where a position before the insertion of `inserted` can lie after it: at
/// the insertion point it stays or lies behind the new text.
bool followsInsertion(int position, int moved, const Range& inserted)
{
    if (position < inserted.getStart()) {
        return moved == position;
    }
    if (position > inserted.getStart()) {
        return moved == position + inserted.getLength();
    }
    return moved == position || moved == position + inserted.getLength();
}

}  // namespace

bool rangeFollowsTextEdit(const Range& before, const Range& after, const Range& edit, bool removal)
{
    if (before.getLength() < 0 || after.getLength() < 0 || edit.getLength() <= 0) {
        return false;
    }
    if (removal) {
        return after.getStart() == afterRemoval(before.getStart(), edit) &&
               after.getEnd() == afterRemoval(before.getEnd(), edit);
    }
    return followsInsertion(before.getStart(), after.getStart(), edit) &&
           followsInsertion(before.getEnd(), after.getEnd(), edit);
}
