/*
 * Builds a coded project of adjustable size from a few base counts, multiplied by a scale and
 * divided by a divisor. The texts all have the same content, so a passage's place follows from its
 * index alone. The first text gets a dense set of passages, and the others share the rest evenly.
 * Projects built for a scale are kept and shared, while parts are made anew on each call. Hanging
 * the codes into the tree is a separate step that changes the kept project itself, so later
 * callers of that scale see the tree as well.
 */
#include "support/LargeProjectFixture.h"

#include "commands/CommandRegistry.h"
#include "commands/InstallCommands.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <map>
#include <string>

namespace {

constexpr int BASE_TEXTS = 200;
constexpr int TEXT_LENGTH = 50000;
constexpr int BASE_CODES = 2000;
constexpr int BASE_CODINGS = 100000;
constexpr int BASE_COMMENTS = 10000;
constexpr int DENSE_PASSAGES = 2000;

// 1,852 repeats of the 27 characters make 50,004; the cut brings them to the exact length that
// slot() reckons with.
std::wstring content()
{
    std::wstring text;
    text.reserve(TEXT_LENGTH);
    const std::wstring word = L"lorem ipsum dolor sit amet ";
    while (static_cast<int>(text.size()) < TEXT_LENGTH) {
        text += word;
    }
    text.resize(TEXT_LENGTH);
    return text;
}

/// Places `count` passages evenly over a text, each `fill` of its slot long.
Range slot(int index, int count)
{
    // Whole-number division keeps the last slot inside the text: 1,800 passages get a step of 27
    // and a length of 21, and the last one covers 48,573 to 48,593. `count` must not be 0.
    const int step = TEXT_LENGTH / count;
    return Range(index * step, step * 4 / 5);
}

/// The fixture at `scale` / `divisor` of its size: a larger one has more texts, codes, codings and
/// comments, a smaller one fewer; each text looks the same.
LargeProjectFixture buildLargeProject(int scale, int divisor = 1)
{
    // Multiplying first loses less to rounding; a divisor of 3 gives 66 texts. At least two texts
    // must result, because the shares below divide by `textCount` - 1, so at scale 1 the divisor
    // may go up to 100.
    const int textCount = BASE_TEXTS * scale / divisor;
    const int codeCount = BASE_CODES * scale / divisor;
    const int codingCount = BASE_CODINGS * scale / divisor;
    const int commentCount = BASE_COMMENTS * scale / divisor;
    // Not multiplied by the scale: a larger project has more texts, but its first one is no
    // denser.
    const int densePassages = DENSE_PASSAGES / divisor;
    // Passage edits run through undoable commands, as in the program.
    installCommands();
    LargeProjectFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    const std::wstring body = content();
    for (int k = 0; k < textCount; ++k) {
        auto text = DocumentRegistry::createText(L"Interview " + std::to_wstring(k), body, {0},
                                                 fixture.project);
        DocumentRegistry::insert(text, -1, fixture.project, false);
        fixture.texts.push_back(text);
    }
    for (int k = 0; k < codeCount; ++k) {
        fixture.codes.push_back(Code::create(L"Code " + std::to_wstring(k), fixture.project));
    }
    // The dense first text: 1,800 codings and 200 comments at full size.
    const int denseComments = densePassages / 10;
    const int denseCodings = densePassages - denseComments;
    std::vector<std::shared_ptr<Coding>> codings;
    for (int j = 0; j < denseCodings; ++j) {
        codings.push_back(std::make_shared<Coding>(fixture.texts[0], slot(j, denseCodings),
                                                   fixture.codes[j % codeCount]));
    }
    for (int j = 0; j < denseComments; ++j) {
        PassageRegistry::insert(std::make_shared<Comment>(fixture.texts[0], slot(j, denseComments),
                                                          std::vector<std::shared_ptr<Memo>>()),
                                false);
    }
    // The shares round down, so the totals stay a little under the base counts: at full size 493
    // codings and 49 comments per text, 99,907 and 9,951 in all.
    const int perText = (codingCount - denseCodings) / (textCount - 1);
    const int commentsPerText = (commentCount - denseComments) / (textCount - 1);
    for (int t = 1; t < textCount; ++t) {
        for (int j = 0; j < perText; ++j) {
            // The index runs on from text to text, which spreads the codings over all codes: at
            // full size text 1 begins at code 493 and text 2 at code 986.
            codings.push_back(std::make_shared<Coding>(
                fixture.texts[t], slot(j, perText), fixture.codes[(t * perText + j) % codeCount]));
        }
        for (int j = 0; j < commentsPerText; ++j) {
            PassageRegistry::insert(std::make_shared<Comment>(fixture.texts[t],
                                                              slot(j, commentsPerText),
                                                              std::vector<std::shared_ptr<Memo>>()),
                                    false);
        }
    }
    // The codings of all texts go in with one call at the end; the comments were inserted one by
    // one before.
    PassageRegistry::bulkInsert(codings);
    return fixture;
}

}  // namespace

LargeProjectFixture& LargeProjectFixture::get(int scale)
{
    // Built on first use of each scale; the map's nodes stay where they are.
    static std::map<int, LargeProjectFixture> fixtures;
    auto found = fixtures.find(scale);
    if (found == fixtures.end()) {
        found = fixtures.emplace(scale, buildLargeProject(scale)).first;
    }
    return found->second;
}

LargeProjectFixture LargeProjectFixture::makePart(int divisor)
{
    LargeProjectFixture made = buildLargeProject(1, divisor);
    hangCodesIntoTree(made.project, made.codes);
    return made;
}

// Returns the same object as get(), not a copy.
LargeProjectFixture& LargeProjectFixture::getWithCodeTree(int scale)
{
    LargeProjectFixture& built = get(scale);
    hangCodesIntoTree(built.project, built.codes);
    return built;
}

void hangCodesIntoTree(const std::shared_ptr<Project>& project,
                       const std::vector<std::shared_ptr<Code>>& codes)
{
    const auto& root = project->getRootCode();
    // Makes a repeated call for a kept fixture harmless: the codes are not registered or hung a
    // second time.
    if (root->getChildCount() != 0) {
        return;
    }
    for (const auto& code : codes) {
        CodeRegistry::insert(code);
        root->addChild(code, -1);
        code->setParent(root);
    }
}
