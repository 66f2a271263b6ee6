#pragma once

#include <memory>

class Project;
class Text;

/// A transcript of many short speaker turns, as a year of interviews kept in one text holds
/// them: `turns` paragraphs, each opened by the speaker mark of "Anna" or "Ben" (alternating)
/// and about 70 characters of prose; no timestamps, codings or comments. Built once per process
/// and number of turns, deterministically (fixed seed), each in a project of its own with a
/// command stack.
struct TurnsTranscriptFixture {
    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;

    static TurnsTranscriptFixture& get(int turns);
};
