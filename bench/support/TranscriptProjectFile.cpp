/*
 * Writes a transcript's project XML as one string, with speaker ranges that are correct, missing
 * or shifted in a chosen way. One pass over the turns builds the paragraphs and the ranges side by
 * side, with a running start position shared by both, and the fixed frame of persons and meta
 * infos is put around them at the end.
 */
#include "support/TranscriptProjectFile.h"

std::string transcriptProjectFile(int turns, TranscriptSpeakers speakers)
{
    // Three bytes in UTF-8 but one character in the text, so the length below adds 1 for it and
    // not mark.size().
    const std::string mark = "\xEF\x91\xB6";  // the speaker mark, U+F476
    const std::string words = " so we talked about the shift plan";
    const bool marked = speakers != TranscriptSpeakers::NONE;
    std::string paragraphs;
    std::string ranges;
    int start = 0;
    int joinedLength = 0;
    for (int i = 0; i < turns; ++i) {
        paragraphs += "<q7:p>" + (marked ? mark : std::string()) + words + "</q7:p>";
        // Mark, words and the paragraph sign, which the last turn lacks. The 34 ASCII characters
        // of the words make 36 for a marked turn and 35 for the last, so turns start at 0, 36, 72.
        const int length =
            (marked ? 1 : 0) + static_cast<int>(words.size()) + (i + 1 < turns ? 1 : 0);
        const int late = speakers == TranscriptSpeakers::RANGES_START_LATE ? 1
                         : speakers == TranscriptSpeakers::RANGES_TWO_LATE ? 2
                                                                           : 0;
        // The last turn has no mark after it to reach over, so its range keeps its length.
        const bool overNextMark = speakers == TranscriptSpeakers::RANGES_END_LATE && i + 1 < turns;
        // Counted with CR LF, every paragraph sign before the turn, and its own, count twice.
        const bool crLf = speakers == TranscriptSpeakers::RANGES_CR_LF;
        // Turn 2 has two paragraph signs before it: its start 72 becomes 74 and its length 36
        // becomes 37, unless it is the last.
        const int shift = crLf ? i : late;
        const int longer = (overNextMark || (crLf && i + 1 < turns)) ? 1 : 0;
        if (speakers == TranscriptSpeakers::RANGES || late > 0 || crLf ||
            speakers == TranscriptSpeakers::RANGES_END_LATE) {
            ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(i) + "\" start=\"" +
                      std::to_string(start + shift) + "\" length=\"" +
                      std::to_string(length + longer) + "\" metaInfo=\"mi_" +
                      std::to_string(i % 2) + "\"/>";
        }
        // The second turn of a pair goes into the range of the first.
        if (speakers == TranscriptSpeakers::JOINED_TURNS && i % 2 == 1) {
            // At the odd turn joinedLength still holds the length of the even one before it, so
            // turn 1 gives 36 - 36 = 0.
            const int pairStart = start - joinedLength;
            ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(i / 2) + "\" start=\"" +
                      std::to_string(pairStart) + "\" length=\"" +
                      std::to_string(joinedLength + length) + "\" metaInfo=\"mi_" +
                      std::to_string(i / 2 % 2) + "\"/>";
        }
        joinedLength = i % 2 == 0 ? length : 0;
        start += length;
    }
    // An odd number of turns leaves the last one without a partner, and it gets a range of its
    // own: with 3 turns, start 107 - 35 = 72.
    if (speakers == TranscriptSpeakers::JOINED_TURNS && turns % 2 == 1) {
        ranges += "<q7:metaInfoRange id=\"mir_" + std::to_string(turns / 2) + "\" start=\"" +
                  std::to_string(start - joinedLength) + "\" length=\"" +
                  std::to_string(joinedLength) + "\" metaInfo=\"mi_" +
                  std::to_string(turns / 2 % 2) + "\"/>";
    }
    // Without ranges the whole metaInfoRanges element is left out, not written empty. The ids mi_0
    // and mi_1 must match those used in the ranges above.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion><q7:persons>"
           "<q7:person id=\"per_0\" name=\"Anna\" document=\"t_0\"/>"
           "<q7:person id=\"per_1\" name=\"Ben\" document=\"t_0\"/></q7:persons><q7:metaInfos>"
           "<q7:PersonMetaInfo id=\"mi_0\" person=\"per_0\"/>"
           "<q7:PersonMetaInfo id=\"mi_1\" person=\"per_1\"/></q7:metaInfos><q7:texts>"
           "<q7:text id=\"t_0\" title=\"Transcript\"><q7:content>" +
           paragraphs + "</q7:content>" +
           (ranges.empty() ? "" : "<q7:metaInfoRanges>" + ranges + "</q7:metaInfoRanges>") +
           "</q7:text></q7:texts><q7:dialogs/><q7:codes/><q7:groups/></q7:project>\n";
}
