#pragma once

#include "EndToEndFixture.h"

#include <functional>
#include <string>
#include <vector>

/// The rows of opening one long text through the window, each file named on the command line
/// of a fresh start: saved transcripts of 100,000 and 400,000 speaker turns, 100,000 paragraphs
/// without speakers, 100,000 speaker marks whose ranges were lost, 20,000 turns whose ranges
/// start a character after their marks, 10,000 whose ranges are a character too long, and
/// plain texts of 100,000 speaker lines and of 15 and 60 MB of long speaker lines, each imported
/// as a new text. Per file: from the start to its
/// first lines painted on the editor's page and the window answering a window manager's ping after
/// that, and the longest main-loop pause (`PingProbe`) from the window's first answer until three
/// seconds after the text showed. Each the median (smallest-largest) of `samples` starts. And for
/// the 400,000 turns, SIGTERM sent 0.5, 2 and 5 s after the start and as the text's first lines are
/// painted (the opening's last steps): from the signal to the end of the process.
struct LongTextOpeningRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
    int samples = 3;
    /// The files opened, by their names without extension (`turns-400k`, `lines-60mb`,
    /// `refi-400k` for the archive); empty: all.
    std::vector<std::string> only;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureLongTextOpening(const LongTextOpeningRun& run,
                            const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureLongTextOpening` fills, in the order of the table.
std::vector<std::string> longTextOpeningRows();
