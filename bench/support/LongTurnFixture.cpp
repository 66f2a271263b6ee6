/*
 * Builds three projects, each around a text that is one single paragraph spoken by one person. A
 * kind decides the number of words and whether three overlapping codings lie on the turn. The
 * project, its command stack and the codes are set up first, because the turn's speaker and
 * codings are then made through commands and the codings take the codes by index. The words are
 * drawn from a generator seeded per kind, so each process gets the same texts. All three are built
 * together on first use and shared by later callers.
 */
#include "support/LongTurnFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "support/LargeProjectFixture.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <array>
#include <random>
#include <string>

namespace {

constexpr int WORDS_PER_TIMESTAMP = 200;

/// Words of a night-shift interview, drawn at random into the long turns.
const std::array<const wchar_t*, 40> SHIFT_PROSE = {L"we",
                                                    L"worked",
                                                    L"nights",
                                                    L"on",
                                                    L"the",
                                                    L"ward",
                                                    L"and",
                                                    L"sometimes",
                                                    L"a",
                                                    L"colleague",
                                                    L"stayed",
                                                    L"longer",
                                                    L"because",
                                                    L"of",
                                                    L"handovers",
                                                    L"that",
                                                    L"took",
                                                    L"time,",
                                                    L"it",
                                                    L"was",
                                                    L"hard",
                                                    L"to",
                                                    L"sleep",
                                                    L"during",
                                                    L"day",
                                                    L"afterwards.",
                                                    L"But",
                                                    L"you",
                                                    L"get",
                                                    L"used",
                                                    L"responsibility",
                                                    L"patients",
                                                    L"in",
                                                    L"I",
                                                    L"remember",
                                                    L"one",
                                                    L"night",
                                                    L"when",
                                                    L"everything",
                                                    L"happened"};

// Writes the turn and notes where its timestamp signs fall, then inserts the text and attaches
// timestamps, speaker and codings to those positions. The fixture must already have its project
// and, for a coded turn, at least three codes; its speaker is filled in here when still missing.
std::shared_ptr<Text> turnOf(LongTurnFixture& fixture, const std::wstring& title, int words,
                             bool coded, std::mt19937& random)
{
    std::wstring content = PERSON_STRING + TS_STRING + L" ";
    // The first timestamp sign stands right behind the person mark, at position 1.
    std::vector<int> stamps{1};
    for (int w = 0; w < words; ++w) {
        // Word 0 is left out because the opening sign already precedes it: 450 words get signs at
        // the start and before words 200 and 400. The position is noted before the sign is added,
        // so it is that of the sign itself.
        if (w > 0 && w % WORDS_PER_TIMESTAMP == 0) {
            stamps.push_back(static_cast<int>(content.size()));
            content += TS_STRING + L" ";
        }
        content += SHIFT_PROSE[random() % SHIFT_PROSE.size()];
        content += L' ';
    }
    // Replaces the space behind the last word, which leaves the length and the noted positions as
    // they are.
    content.back() = L'.';
    auto text = DocumentRegistry::createText(title, content, {0}, fixture.project);
    DocumentRegistry::insert(text, -1, fixture.project, false);
    std::vector<TimestampEntry> entries;
    for (std::size_t k = 0; k < stamps.size(); ++k) {
        // The times start at 61 seconds and rise by 9 with each sign: 61, 70, 79. They count
        // signs, not words.
        entries.push_back({stamps[k], Timestamp(61000 + 9000 * static_cast<long>(k))});
    }
    text->bulkInsertTimestamps(std::move(entries));
    // The new person is fetched right after the command ran, while it is still the most recent
    // one. A fixture that has a speaker keeps it.
    if (!fixture.speaker) {
        PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
        fixture.speaker = PersonRegistry::getRecent(fixture.project);
    }
    // One range from the person mark to the final full stop makes the whole text a single turn.
    PersonRangeSteps::executeInsertPersonRange(
        fixture.speaker, text, Range(0, text->getContentLength()), MergeIntent{0, 0});
    if (coded) {
        const int length = text->getContentLength();
        // For a length of 6,000 the codings cover 300 to 2,300, 1,500 to 4,500 and 4,000 to 5,998.
        // The second overlaps both others, while the first and third do not meet; the last ends at
        // least two characters before the end of the text.
        const Range ranges[] = {Range(length / 20, length / 3), Range(length / 4, length / 2),
                                Range(length * 2 / 3, length / 3 - 2)};
        for (std::size_t k = 0; k < std::size(ranges); ++k) {
            PassageCommand::executeNewCoding(text, ranges[k], fixture.codes[k]);
        }
    }
    return text;
}

LongTurnFixture build(LongTurnFixture::Kind kind)
{
    installCommands();
    LongTurnFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    const char* colours[] = {"#D0402A", "#2A70D0", "#3AA050"};
    for (const char* colour : colours) {
        // The number comes from the size before the code is added, so the names run from "Turn
        // code 1" to "Turn code 3".
        auto code = Code::create(L"Turn code " + std::to_wstring(fixture.codes.size() + 1),
                                 fixture.project);
        code->setColour(std::string(colour));
        fixture.codes.push_back(code);
    }
    hangCodesIntoTree(fixture.project, fixture.codes);
    // The kind is part of the seed, so the long turn with codings and the one without draw their
    // words from different sequences.
    std::mt19937 random(20270101u + static_cast<unsigned>(kind));
    // A new kind needs a case here and an entry in get(); without the case its fixture would come
    // back with no text set.
    switch (kind) {
    case LongTurnFixture::Kind::LONG_CODED:
        fixture.text =
            turnOf(fixture, L"Long turn, coded", LongTurnFixture::LONG_WORDS, true, random);
        break;
    case LongTurnFixture::Kind::LONG:
        fixture.text = turnOf(fixture, L"Long turn", LongTurnFixture::LONG_WORDS, false, random);
        break;
    case LongTurnFixture::Kind::SHORT_CODED:
        fixture.text =
            turnOf(fixture, L"Shorter turn, coded", LongTurnFixture::SHORT_WORDS, true, random);
        break;
    }
    return fixture;
}

}  // namespace

LongTurnFixture& LongTurnFixture::get(Kind kind)
{
    // The entries must stand in the order of the kinds' numeric values, because the kind is used
    // as the index below. The first call builds all three, whichever kind is asked for.
    static LongTurnFixture fixtures[] = {build(Kind::LONG_CODED), build(Kind::LONG),
                                         build(Kind::SHORT_CODED)};
    return fixtures[static_cast<int>(kind)];
}
