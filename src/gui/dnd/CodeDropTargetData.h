#pragma once

#include <memory>

class Code;

/// Where the code system puts a dropped code: under the parent at the child index (counted
/// after the dragged code has left its old place), shown at the level (0 for a top-level code).
struct CodeDropTargetData {
    std::shared_ptr<Code> parent;
    int index = 0;
    int level = 0;
};
