#pragma once

#include "EndToEndFixture.h"

#include <functional>
#include <string>
#include <vector>

/// The rows of long work in one long transcript through the window, each in a fresh start with
/// a saved dense transcript (`DenseTranscriptFixture`: three speakers, timestamps, a coding on
/// every fourth turn, a comment with a memo on every 13th) of 25,000 or 100,000 turns named on
/// the command line: the export of the text view as a Word document (the chooser's Return to the
/// document in its folder), the merge of the file into itself and that of another project of a
/// transcript as long (the identifier's OK until the merge's text has left the status line), each
/// with the longest main-loop pause (`PingProbe`) from the input until three seconds after the end;
/// and the whole-project search for "the" in a thin transcript of 100,000 turns, one hit in each
/// (the search rows' figures). Each the median (smallest-largest) of `samples` starts.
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
