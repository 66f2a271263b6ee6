#pragma once

#include "EndToEndFixture.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <string>
#include <vector>

/// The rows of the large project's opening, memory, save and autosave, measured through the
/// window: from the start of the program to its first answer of a window manager's ping and to
/// the first text on the editor's page, the resident memory once it settled, and the longest
/// main-loop pause (`PingProbe`) from a Ctrl+S after a typed letter until a second and a half
/// after the file was replaced, and from a typed letter over the next autosave (its period set to
/// one minute) until a second and a half after its copy appeared. `scale` takes the large project
/// of `bench/support` that many times. The opening rows are the median (smallest-largest) of
/// `openingSamples` starts, or those of the one start of the saves when it is 0; with no save
/// and no autosave samples only the opening rows are measured.
///
/// With `transcriptTurns`, a saved transcript of that many speaker turns takes the place of the
/// large project (`transcriptProjectFile` of `bench/support`), the letter is typed at its end,
/// and only the save and the autosave rows of the transcript are measured: its ranges, not its
/// size, are what the snapshot of a save copies.
struct SavingAndOpeningRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
    int scale = 1;
    int transcriptTurns = 0;
    int saveSamples = 5;
    int autosaveSamples = 2;
    /// The starts measured for the opening rows alone (before the saves' own start).
    int openingSamples = 10;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureSavingAndOpening(
    const SavingAndOpeningRun& run,
    const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureSavingAndOpening` fills for these scales and transcripts (numbers of
/// turns), in the order of the table.
std::vector<std::string> savingAndOpeningRows(const std::vector<int>& scales,
                                              const std::vector<int>& transcriptTurns);

/// The project files in `folder` (the autosave's copies), 0 when it does not exist.
int projectFilesIn(const boost::filesystem::path& folder);
