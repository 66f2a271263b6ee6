#pragma once

#include <string>

/// What a transcript's project file holds besides its text.
enum class TranscriptSpeakers {
    /// A speaker mark opening each turn and a speaker range from it to the turn's end.
    RANGES,
    /// Paragraphs without speaker marks or ranges.
    NONE,
    /// The marks without their ranges, as a file that lost them has them.
    MARKS_WITHOUT_RANGES,
};

/// The bytes of a project file of one transcript of `turns` paragraphs of a few words each, two
/// speakers (Anna and Ben) taking turns.
std::string transcriptProjectFile(int turns, TranscriptSpeakers speakers);
