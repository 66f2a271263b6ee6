#include "support/DenseTranscriptFixture.h"
#include "support/TurnProse.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "commands/SpeakerDetection.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>

namespace {
namespace dense {

constexpr wchar_t TURN_SEPARATOR = 0x2029;
// Speaker detection works in one step only on a text without timestamp signs, so the signs
// stand in as this character until the speakers are marked.
constexpr wchar_t TIMESTAMP_STAND_IN = 0x00A7;

const std::array<const wchar_t*, 3> SPEAKERS = {L"Anna", L"Ben", L"Clara"};

std::wstring designatedContent(int turns, std::mt19937& random)
{
    std::wstring content;
    content.reserve(static_cast<std::size_t>(turns) * 90);
    std::size_t speaker = 0;
    int runLeft = 0;
    for (int t = 0; t < turns; ++t) {
        // `speaker` is 0 before the first draw, so the first run goes to Ben or Clara. From Clara
        // (2) the sum is 3 or 4, which the remainder turns into Anna or Ben.
        if (runLeft == 0) {
            // The next speaker is one of the two others; a run lasts one to three turns.
            speaker = (speaker + 1 + random() % 2) % SPEAKERS.size();
            runLeft = 1 + static_cast<int>(random() % 3);
        }
        --runLeft;
        if (t > 0) {
            content += TURN_SEPARATOR;
        }
        content += SPEAKERS[speaker];
        content += L": ";
        content += TIMESTAMP_STAND_IN;
        content += L' ';
        content += turnProse(random);
    }
    return content;
}

void addTimestamps(Text& text)
{
    std::wstring content = text.getContent();
    std::vector<TimestampEntry> entries;
    long millis = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == TIMESTAMP_STAND_IN) {
            content[i] = TS_STRING[0];
            // 400,000 turns stay within the 100 hours a timestamp can show.
            millis += 850;
            entries.emplace_back(static_cast<int>(i), Timestamp(millis));
        }
    }
    text.setContent(content, text.getParaStarts());
    text.bulkInsertTimestamps(std::move(entries));
}

// Links each code with the root in both directions and keeps the codes in creation order, so
// fixture.codes[c] is "Theme c".
void addCodes(DenseTranscriptFixture& fixture)
{
    const std::shared_ptr<Code> root = fixture.project->getRootCode();
    for (int c = 0; c < DenseTranscriptFixture::CODES; ++c) {
        auto code = Code::create(L"Theme " + std::to_wstring(c), root);
        CodeRegistry::insert(code);
        root->addChild(code, -1);
        code->setParent(root);
        auto memo = DocumentRegistry::createMemo(
            code, L"What theme " + std::to_wstring(c) + L" gathers, and where it ends.", {0});
        DocumentRegistry::insert(memo, -1, fixture.project, false);
        code->addMemo(memo);
        fixture.codes.push_back(code);
    }
}

// Codings take the codes in rotation: turn 0 gets theme 0, turn 36 theme 9 and turn 40 theme 0
// again. Within a turn a coding covers characters 4 to 33 and a comment 12 to 36, so they overlap
// on every 52nd turn. A turn must have at least 37 characters, or its passage would reach into the
// next one.
void addPassages(DenseTranscriptFixture& fixture)
{
    const std::vector<int>& starts = fixture.text->getParaStartsRef();
    std::vector<std::shared_ptr<Coding>> codings;
    codings.reserve(starts.size() / DenseTranscriptFixture::CODING_EVERY + 1);
    for (std::size_t t = 0; t < starts.size(); t += DenseTranscriptFixture::CODING_EVERY) {
        const auto& code =
            fixture.codes[(t / DenseTranscriptFixture::CODING_EVERY) % fixture.codes.size()];
        codings.push_back(std::make_shared<Coding>(fixture.text, Range(starts[t] + 4, 30), code));
    }
    PassageRegistry::bulkInsert(codings);
    for (std::size_t t = 0; t < starts.size(); t += DenseTranscriptFixture::COMMENT_EVERY) {
        auto comment = std::make_shared<Comment>(fixture.text, Range(starts[t] + 12, 25),
                                                 std::vector<std::shared_ptr<Memo>>());
        const std::wstring body = L"Turn " + std::to_wstring(t) + L": asked again later.";
        auto memo = DocumentRegistry::createMemo(comment, body, {0});
        DocumentRegistry::insert(memo, -1, fixture.project, false);
        comment->addMemo(memo);
        PassageRegistry::insert(comment, false);
    }
}

}  // namespace dense
}  // namespace

DenseTranscriptFixture DenseTranscriptFixture::build(int turns)
{
    installCommands();
    DenseTranscriptFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    std::mt19937 random(20261231u + static_cast<unsigned>(turns));
    fixture.text =
        DocumentRegistry::createText(L"Dense " + std::to_wstring(turns),
                                     dense::designatedContent(turns, random), {}, fixture.project);
    DocumentRegistry::insert(fixture.text, -1, fixture.project, false);
    SpeakerDetection::detectAndInsertPersonsForImport(fixture.text, 3, nullptr);
    dense::addTimestamps(*fixture.text);
    dense::addCodes(fixture);
    dense::addPassages(fixture);
    return fixture;
}

// Map nodes do not move, so a returned reference stays valid when other sizes are added. Callers
// with the same `turns` share one object and see each other's changes.
DenseTranscriptFixture& DenseTranscriptFixture::get(int turns)
{
    static std::map<int, DenseTranscriptFixture> built;
    auto found = built.find(turns);
    if (found == built.end()) {
        found = built.emplace(turns, build(turns)).first;
    }
    return found->second;
}
