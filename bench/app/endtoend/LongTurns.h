#pragma once

#include "EndToEndFixture.h"

#include <functional>
#include <string>
#include <vector>

/// The rows of saved transcripts of 1,000 and of 100,000 speaker turns (`TurnsTranscriptFixture`
/// of `bench/support`), each opened in q7 and measured through the window once the program
/// rests: Backspace after the last character, Enter there and the Backspace that joins the new
/// paragraph to the last turn again, key to pixels; and for 100,000 turns the window made 200
/// pixels narrower and wider again, from the resize to the text in view painted again (its
/// scroll bar left out, which settles as the rest is laid out), with the longest main-loop pause
/// meanwhile (`PingProbe`).
struct LongTurnsRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
    int samples = 40;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureLongTurns(const LongTurnsRun& run,
                      const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureLongTurns` fills, in the order of the table.
std::vector<std::string> longTurnsRows();
