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
    /// Each turn's range one character after its mark, as long as the turn (the last one
    /// reaching one past the text), as a writer that counted from one would write them.
    RANGES_START_LATE,
    /// Each turn's range from its mark one character beyond the turn, over the next turn's mark.
    RANGES_END_LATE,
    /// Each turn's range two characters after its mark, as long as the turn, as a writer that
    /// counted from the paragraph's start and one more would write them.
    RANGES_TWO_LATE,
    /// Each turn's range from its mark to the turn's end, with the positions counted as a file
    /// with CR LF line ends has them: two for each paragraph sign.
    RANGES_CR_LF,
    /// Each speaker has two turns in a row (Anna, Anna, Ben, Ben, …), both in one range from the
    /// first turn's mark, as a writer that joined a speaker's neighbouring ranges wrote them.
    JOINED_TURNS,
};

/// The bytes of a project file of one transcript of `turns` paragraphs of a few words each, two
/// speakers (Anna and Ben) taking turns (two turns each with `JOINED_TURNS`).
std::string transcriptProjectFile(int turns, TranscriptSpeakers speakers);
