#pragma once

#include "EndToEndFixture.h"

#include <functional>
#include <string>
#include <vector>

/// The rows of long work in one long transcript through the window, each in a fresh start with
/// a saved transcript of 25,000 or 100,000 speaker turns named on the command line: the export
/// of the text view as a Word document (the chooser's Return to the document in its folder) and
/// the merge of the file into itself (the identifier's OK to the end of the merge, when its
/// text leaves the status line), each with the longest main-loop pause (`PingProbe`) from the
/// input until three seconds after the end; and the whole-project search for "the" in the
/// 100,000 turns, 100,000 hits in one text (the search rows' figures). Each the median
/// (smallest-largest) of `samples` starts.
struct LongWorkRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
    int samples = 3;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureLongWork(const LongWorkRun& run,
                     const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureLongWork` fills, in the order of the table.
std::vector<std::string> longWorkRows();
