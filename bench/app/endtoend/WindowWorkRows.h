#pragma once

#include "LongWorkRows.h"

#include <functional>
#include <string>
#include <vector>

/// The rows of the other long operations through the window, each in a fresh start with the
/// saved dense transcript (as the rows of `measureLongWork`) of 25,000 or 100,000 turns named on
/// the command line: every export of the tool bar's menu that the transcript gives content
/// (all texts as Word documents and as SRT subtitles, each in a ZIP file, the workbook, the
/// thematic and the case summaries: the chooser's Return until the file is in its folder; the
/// print view: the entry's click until its page is in its folder), the whole-project search and
/// the export of the search view it leaves, a copy of the whole text (Ctrl+A, Ctrl+C until the
/// clipboard has an owner), Save (Ctrl+S after a letter typed, until the file is replaced), Save
/// As (the chooser's Return until the new file is there), Save in the quit's save question (its
/// Return until the file is replaced), each with its time and growth and its longest main-loop
/// pause (`PingProbe`, until three seconds after the end; for the quit, until the end), and the
/// longest main-loop pause of an autosave (from just after a letter typed until the copy is
/// there). Each the
/// median (smallest-largest) of `samples` starts, at most two, the autosave of one.
void measureWindowWork(const LongWorkRun& run,
                       const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureWindowWork` fills, in the order of the table.
std::vector<std::string> windowWorkRows();
