#pragma once

#include <memory>
#include <vector>

class Code;
class Project;
class Text;

/// A densely coded transcript as a long study keeps it: `turns` paragraphs of three speakers
/// (Anna, Ben and Clara) who speak in runs of one to three turns, each turn opened by its
/// speaker mark and a timestamp, then about 70 characters of prose; a coding on every fourth turn
/// (ten codes, each with a memo), a comment with a memo of its own on every 13th. Deterministic
/// (fixed seed); 400,000 turns are built in seconds, the passages and timestamps in bulk.
struct DenseTranscriptFixture {
    static constexpr int CODES = 10;
    static constexpr int CODING_EVERY = 4;
    static constexpr int COMMENT_EVERY = 13;

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    std::vector<std::shared_ptr<Code>> codes;

    /// Built once per process and number of turns, in a project of its own with a command stack.
    static DenseTranscriptFixture& get(int turns);
    /// A fresh one each call, in a new project with a command stack (the other side of a merge).
    static DenseTranscriptFixture build(int turns);
    /// How many comments `turns` turns hold.
    static int commentsOf(int turns) { return (turns + COMMENT_EVERY - 1) / COMMENT_EVERY; }
};
