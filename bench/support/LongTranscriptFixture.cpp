#include "support/LongTranscriptFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/SpeakerDetection.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int PARAGRAPHS = LongTranscriptFixture::PARAGRAPHS;
constexpr wchar_t PARA_SEPARATOR = 0x2029;
// Speaker detection works in one step only on a text without timestamp signs, so the signs
// stand in as this character until the speakers are marked.
constexpr wchar_t TIMESTAMP_STAND_IN = 0x00A7;

// A small, fixed vocabulary: plain words, accented letters and a few astral characters (one
// wide character each on this platform).
const std::array<const wchar_t*, 32> VOCABULARY = {
    L"und",       L"die",       L"ja",        L"also",     L"genau",   L"Straße",     L"Müller",
    L"über",      L"natürlich", L"café",      L"déjà",     L"naïve",   L"Ærø",        L"façade",
    L"Grüße",     L"schön",     L"interview", L"question", L"answer",  L"perhaps",    L"remember",
    L"childhood", L"village",   L"school",    L"mother",   L"working", L"\U0001F600", L"\U0001D11E",
    L"hmm",       L"well,",     L"okay.",     L"because"};
const std::array<const wchar_t*, 4> SPEAKERS = {L"Anna", L"Börje", L"Chloé", L"Dmitrij"};

/// Words of one paragraph after its speaker designator and timestamp, `length` characters long
/// (the separator excluded).
std::wstring paragraphBody(std::mt19937& random, int length)
{
    std::wstring body;
    while (static_cast<int>(body.size()) < length) {
        body += VOCABULARY[random() % VOCABULARY.size()];
        body += L' ';
    }
    body.resize(static_cast<std::size_t>(length));
    if (body.back() == L' ') {
        body.back() = L'.';
    }
    return body;
}

/// The content with designators ("Name: "); detection turns each into a speaker mark.
std::wstring designatedContent(std::mt19937& random)
{
    // Designators shrink to one mark each; the body lengths are fitted afterwards.
    const int perParagraph = LongTranscriptFixture::LENGTH / PARAGRAPHS;
    std::wstring content;
    content.reserve(LongTranscriptFixture::LENGTH + PARAGRAPHS * 10);
    for (int p = 0; p < PARAGRAPHS; ++p) {
        if (p > 0) {
            content += PARA_SEPARATOR;
        }
        content += SPEAKERS[p % SPEAKERS.size()];
        content += L": ";
        content += TIMESTAMP_STAND_IN;
        content += L' ';
        // Paragraph lengths vary between about half and one and a half times the mean.
        const int spread = perParagraph / 2 + static_cast<int>(random() % perParagraph);
        content += paragraphBody(random, spread);
    }
    return content;
}

/// Brings the text to exactly `LENGTH` characters by growing or cutting its last paragraph. A
/// cut also removes the speaker ranges behind the new end and ends the last one there, as an edit
/// of the text would.
void fitLength(const std::shared_ptr<Text>& text, std::mt19937& random)
{
    const int missing = LongTranscriptFixture::LENGTH - text->getContentLength();
    if (missing > 0) {
        text->appendText(paragraphBody(random, missing));
    } else if (missing < 0) {
        text->removeContent(Range(LongTranscriptFixture::LENGTH, -missing));
        for (const auto& passage : PassageRegistry::getPassages(std::shared_ptr<Document>(text))) {
            if (passage->getStart() >= LongTranscriptFixture::LENGTH) {
                PassageRegistry::remove(passage);
            } else if (passage->getEnd() > LongTranscriptFixture::LENGTH) {
                passage->setLength(LongTranscriptFixture::LENGTH - passage->getStart());
            }
        }
    }
}

void addTimestamps(Text& text)
{
    std::wstring content = text.getContent();
    std::replace(content.begin(), content.end(), TIMESTAMP_STAND_IN, TS_STRING[0]);
    text.setContent(content, text.getParaStarts());
    std::vector<TimestampEntry> entries;
    long millis = 0;
    for (int i = 0; i < static_cast<int>(content.size()); ++i) {
        if (content[static_cast<std::size_t>(i)] == TS_STRING[0]) {
            millis += 7300;
            entries.push_back({i, Timestamp(millis)});
        }
    }
    text.bulkInsertTimestamps(std::move(entries));
}

/// The start of paragraph `index`, counted on from the text's start again past its last
/// paragraph: fitting the text to its length cuts the paragraphs planned last.
int longTranscriptParaStart(const std::vector<int>& starts, int index)
{
    return starts[static_cast<std::size_t>(index) % starts.size()];
}

void addEmphasis(Text& text, const std::vector<int>& starts)
{
    for (int p = 0; p < PARAGRAPHS; p += 5) {
        text.addStyling(Range(longTranscriptParaStart(starts, p) + 6, 12), Style::BOLD);
    }
    for (int p = 2; p < PARAGRAPHS; p += 7) {
        text.addStyling(Range(longTranscriptParaStart(starts, p) + 20, 15), Style::ITALIC);
    }
}

/// Every eighth paragraph holds a cluster of six codings that all cover one point; the odd
/// paragraphs hold one coding each.
void addCodings(LongTranscriptFixture& fixture, const std::vector<int>& starts)
{
    std::vector<std::shared_ptr<Coding>> codings;
    codings.reserve(LongTranscriptFixture::CODINGS);
    const int clusters =
        (LongTranscriptFixture::CODINGS - PARAGRAPHS / 2) / LongTranscriptFixture::MAX_OVERLAP;
    auto code = [&](std::size_t k) { return fixture.codes[k % fixture.codes.size()]; };
    for (int c = 0; c < clusters; ++c) {
        const int start = longTranscriptParaStart(starts, c * 8);
        for (int k = 0; k < LongTranscriptFixture::MAX_OVERLAP; ++k) {
            codings.push_back(std::make_shared<Coding>(
                fixture.text, Range(start + 2 + 4 * k, 40 - 3 * k),
                code(static_cast<std::size_t>(c * LongTranscriptFixture::MAX_OVERLAP + k))));
        }
    }
    for (int p = 1; p < PARAGRAPHS; p += 2) {
        codings.push_back(std::make_shared<Coding>(
            fixture.text, Range(longTranscriptParaStart(starts, p) + 10, 30),
            code(static_cast<std::size_t>(p))));
    }
    PassageRegistry::bulkInsert(codings);
}

void addComments(LongTranscriptFixture& fixture, const std::vector<int>& starts)
{
    for (int c = 0; c < LongTranscriptFixture::COMMENTS; ++c) {
        const int start = longTranscriptParaStart(starts, c * 8 + 4) + 12;
        auto comment = std::make_shared<Comment>(fixture.text, Range(start, 25),
                                                 std::vector<std::shared_ptr<Memo>>());
        const std::wstring body = L"Memo " + std::to_wstring(c) + L": noted, über den Satz.";
        auto memo = DocumentRegistry::createMemo(comment, body, {0});
        DocumentRegistry::insert(memo, -1, fixture.project, false);
        comment->addMemo(memo);
        PassageRegistry::insert(comment, false);
    }
}

LongTranscriptFixture buildLongTranscript()
{
    installCommands();
    LongTranscriptFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    std::mt19937 random(20261217u);

    const std::wstring content = designatedContent(random);
    fixture.text = DocumentRegistry::createText(L"Long interview", content, {}, fixture.project);
    DocumentRegistry::insert(fixture.text, -1, fixture.project, false);
    SpeakerDetection::detectAndInsertPersonsForImport(fixture.text, 3, nullptr);
    fitLength(fixture.text, random);
    addTimestamps(*fixture.text);
    for (const auto& person : PersonRegistry::getPersons(fixture.text)) {
        fixture.persons.push_back(person);
    }

    for (int k = 0; k < LongTranscriptFixture::CODES; ++k) {
        auto code = Code::create(L"Code " + std::to_wstring(k), fixture.project);
        // Spread hues so neighbouring underline rows differ visibly.
        const unsigned hue = static_cast<unsigned>(k) * 2654435761u;
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", (hue >> 8) & 0xFF, (hue >> 16) & 0xFF,
                      (hue >> 24) & 0xFF);
        code->setColour(std::string(colour));
        fixture.codes.push_back(code);
    }
    const std::vector<int> starts = fixture.text->getParaStarts();
    addEmphasis(*fixture.text, starts);
    addCodings(fixture, starts);
    addComments(fixture, starts);
    return fixture;
}

}  // namespace

LongTranscriptFixture& LongTranscriptFixture::get()
{
    static LongTranscriptFixture fixture = buildLongTranscript();
    return fixture;
}
