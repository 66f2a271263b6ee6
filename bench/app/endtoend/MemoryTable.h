#pragma once

#include "EndToEndFixture.h"

#include <functional>
#include <string>
#include <vector>

/// The memory table: files that bring in more than their bytes, each named on the command line
/// of a fresh start of the program, which opens or refuses what they hold by its memory budget
/// of one file. A row per file: the peak resident memory of the process from its start until it
/// rests with the file's texts shown (or its refusal), and what became of the texts, in the
/// program's own words of its log ("was not imported: …", "was not read: …"). The files: a
/// 64 MiB .txt of a letter a line, a 64 MiB RTF file of one-letter bold runs, REFI-QDA archives
/// of one, four and ten sources of 60 MB of speaker lines, an archive whose project document
/// embeds a text of 100 MB, and an archive of a short source whose note's file is the 64 MiB
/// text of a letter a line. An archive's Save chooser, which follows its import, is cancelled.
struct MemoryTableRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureMemoryTable(const MemoryTableRun& run,
                        const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureMemoryTable` fills, in the order of the table.
std::vector<std::string> memoryTableRows();
