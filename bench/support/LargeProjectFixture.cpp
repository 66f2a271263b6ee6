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

#include <string>

namespace {

constexpr int TEXTS = 200;
constexpr int TEXT_LENGTH = 50000;
constexpr int CODES = 2000;
constexpr int CODINGS = 100000;
constexpr int COMMENTS = 10000;
constexpr int DENSE_PASSAGES = 2000;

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
    const int step = TEXT_LENGTH / count;
    return Range(index * step, step * 4 / 5);
}

LargeProjectFixture buildLargeProject()
{
    // Passage edits run through undoable commands, as in the program.
    installCommands();
    LargeProjectFixture fixture;
    fixture.project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(fixture.project);
    const std::wstring body = content();
    for (int k = 0; k < TEXTS; ++k) {
        auto text = DocumentRegistry::createText(L"Interview " + std::to_wstring(k), body, {0},
                                                 fixture.project);
        DocumentRegistry::insert(text, -1, fixture.project, false);
        fixture.texts.push_back(text);
    }
    for (int k = 0; k < CODES; ++k) {
        fixture.codes.push_back(Code::create(L"Code " + std::to_wstring(k), fixture.project));
    }
    // The dense first text: 1,800 codings and 200 comments.
    const int denseComments = DENSE_PASSAGES / 10;
    const int denseCodings = DENSE_PASSAGES - denseComments;
    std::vector<std::shared_ptr<Coding>> codings;
    for (int j = 0; j < denseCodings; ++j) {
        codings.push_back(std::make_shared<Coding>(fixture.texts[0], slot(j, denseCodings),
                                                   fixture.codes[j % CODES]));
    }
    for (int j = 0; j < denseComments; ++j) {
        PassageRegistry::insert(std::make_shared<Comment>(fixture.texts[0], slot(j, denseComments),
                                                          std::vector<std::shared_ptr<Memo>>()),
                                false);
    }
    const int perText = (CODINGS - denseCodings) / (TEXTS - 1);
    const int commentsPerText = (COMMENTS - denseComments) / (TEXTS - 1);
    for (int t = 1; t < TEXTS; ++t) {
        for (int j = 0; j < perText; ++j) {
            codings.push_back(std::make_shared<Coding>(fixture.texts[t], slot(j, perText),
                                                       fixture.codes[(t * perText + j) % CODES]));
        }
        for (int j = 0; j < commentsPerText; ++j) {
            PassageRegistry::insert(std::make_shared<Comment>(fixture.texts[t],
                                                              slot(j, commentsPerText),
                                                              std::vector<std::shared_ptr<Memo>>()),
                                    false);
        }
    }
    PassageRegistry::bulkInsert(codings);
    return fixture;
}

}  // namespace

LargeProjectFixture& LargeProjectFixture::get()
{
    static LargeProjectFixture fixture = buildLargeProject();
    return fixture;
}

LargeProjectFixture& LargeProjectFixture::getWithCodeTree()
{
    static LargeProjectFixture& fixture = []() -> LargeProjectFixture& {
        LargeProjectFixture& built = get();
        hangCodesIntoTree(built.project, built.codes);
        return built;
    }();
    return fixture;
}

void hangCodesIntoTree(const std::shared_ptr<Project>& project,
                       const std::vector<std::shared_ptr<Code>>& codes)
{
    const auto& root = project->getRootCode();
    if (root->getChildCount() != 0) {
        return;
    }
    for (const auto& code : codes) {
        CodeRegistry::insert(code);
        root->addChild(code, -1);
        code->setParent(root);
    }
}
