/*
 * Builds test projects of rising size: single codes, texts and memos, a transcript with two
 * speakers, and one project filled with many kinds of item. The small builders run a creating
 * command and then ask a registry for its most recent item, so nothing may be created between
 * these two steps. The larger builders call the small ones and add ranges, codings and comments at
 * fixed character positions, so the wording of the contents and the order of the steps are part of
 * what the tests rely on.
 */
#pragma once

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LLM.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <memory>
#include <string>
#include <vector>

/// Projects for the merge and snapshot tests, built through the commands the program uses.
namespace fusiontest {

inline std::shared_ptr<Project> newProject()
{
    auto project = ProjectRegistry::create();
    // A stack is made only when the project has none yet, so one that already exists is not
    // replaced.
    if (!CommandRegistry::findCommandStack(project)) {
        CommandRegistry::createCommandStack(project);
    }
    return project;
}

// The parent must not be null: its child count is the insert position, which puts the new code
// behind the existing children. The first two codes under an empty root thus go in at 0 and 1.
inline std::shared_ptr<Code> newCode(const std::wstring& name, const std::shared_ptr<Code>& parent,
                                     const std::string& colour)
{
    CodeCommand::createNewCodeCommand(name, parent, parent->getChildCount())->execute();
    // getRecent takes no project, so it must directly follow the command; a code made in between
    // would be coloured and returned instead.
    auto code = CodeRegistry::getRecent();
    code->setColour(colour);
    return code;
}

inline std::shared_ptr<Text> newText(const std::shared_ptr<Project>& project,
                                     const std::wstring& title, const std::wstring& content)
{
    DocumentCommand::createNewTextCommand(title, project)->execute();
    // The registry gives back the document made last, whatever its kind; the cast yields null if
    // that is not a Text.
    auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    // Empty content skips the insert command, which leaves the text as the creating command made
    // it.
    if (!content.empty()) {
        DocumentCommand::createInsertTextCommand(text, 0, content, {0})->execute();
    }
    return text;
}

inline std::shared_ptr<Memo> newMemo(const std::shared_ptr<Memoable>& owner,
                                     const std::wstring& content, bool impuls = false)
{
    if (impuls) {
        DocumentCommand::createNewImpulsCommand(owner, content, {0})->execute();
    } else {
        DocumentCommand::createNewMemoCommand(owner, content, {0})->execute();
    }
    return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
}

/// Gives the comment's first entry the content, or a new memo with it.
inline void fillComment(const std::shared_ptr<Comment>& comment, const std::wstring& content)
{
    const auto memos = comment->getMemos(TypeFilter<Memo>());
    if (memos.empty()) {
        newMemo(comment, content);
    } else {
        // Position 0 puts the content before whatever the entry already says; a new memo here
        // would give the comment a second entry.
        memos.front()->insertText(0, content);
    }
}

/// A transcript text of `content` in `project` with its two speakers, Anna and Ben, and two
/// codes, A and B, under the root, made as the user makes them; what a test adds ranges,
/// codings and comments to.
struct Transcript {
    std::shared_ptr<Text> text;
    // A copy taken when the transcript is made; later edits of the text do not update it.
    std::vector<int> starts;
    std::shared_ptr<Person> anna;
    std::shared_ptr<Person> ben;
    std::shared_ptr<Code> a;
    std::shared_ptr<Code> b;
};

inline Transcript newTranscript(const std::shared_ptr<Project>& project,
                                const std::wstring& content)
{
    Transcript made;
    made.text = newText(project, L"Transcript", content);
    // The content is set once more with no paragraph starts given, where newText passed {0}; the
    // starts are read only after this.
    made.text->setContent(content, {});
    made.starts = made.text->getParaStarts();
    // Each person is fetched before the next one is made, because getRecent gives just the latest
    // of the project.
    PersonCommand::createNewPersonCommand(L"Anna", made.text)->execute();
    made.anna = PersonRegistry::getRecent(project);
    PersonCommand::createNewPersonCommand(L"Ben", made.text)->execute();
    made.ben = PersonRegistry::getRecent(project);
    made.a = newCode(L"A", project->getRootCode(), "#FF0000");
    made.b = newCode(L"B", project->getRootCode(), "#00FF00");
    return made;
}

/// A project holding one of everything the model keeps: a code tree with colours and memos,
/// two texts with paragraphs, styles, timestamps, speakers, media, time offset, codings,
/// comments, AI comments, meta-information ranges and memos, AI meta information with a prompt,
/// an AI dialog with its documents, memos and a coding, two groups and the special-code memos.
inline std::shared_ptr<Project> richProject(const std::wstring& prefix = L"")
{
    auto project = newProject();
    const auto root = project->getRootCode();
    // The prefix goes into the names of A, the interviews, the dialog and the groups. B, C and D
    // keep their bare names, so two rich projects with different prefixes still share some code
    // names.
    auto a = newCode(prefix + L"A", root, "#FF0000");
    auto b = newCode(L"B", a, "#00FF00");
    auto c = newCode(L"C", a, "#0000FF");
    auto d = newCode(L"D", root, "#123456");
    newMemo(a, L"code memo of A");
    newMemo(c, L"impulse of C", true);

    const std::wstring content = PERSON_STRING + L"Alice: hello world " + TS_STRING +
                                 L" how are you" + PAR_SIGN + PERSON_STRING + L"Bob: fine, thanks" +
                                 PAR_SIGN + L"The end.";
    auto one = newText(project, prefix + L"Interview 1", content);
    one->setContent(content, {});
    const auto starts = one->getParaStarts();
    // The position is looked up in the content, so it follows the wording. With a PERSON_STRING of
    // one character it is 20, right behind the 19 characters of "Alice: hello world ".
    one->insertTimestamp(static_cast<int>(content.find(TS_STRING)), 4200);
    DocumentCommand::createSetMediaCommand(one, L"/media/interview1.mp3")->execute();
    DocumentCommand::createSetTimeOffsetCommand(one, 1500)->execute();
    one->getStyles().addStyle(Range(1, 5), Style::BOLD);
    one->getStyles().addStyle(Range(7, 5), Style::ITALIC);
    PersonCommand::createNewPersonCommand(L"Alice", one)->execute();
    auto alice = PersonRegistry::getRecent(project);
    PersonCommand::createNewPersonCommand(L"Bob", one)->execute();
    auto bob = PersonRegistry::getRecent(project);
    // Alice gets the whole first paragraph and Bob the second, up to where the third starts; "The
    // end." stays without a speaker. at() throws if the content gave fewer than three paragraphs.
    PersonRangeSteps::executeInsertPersonRange(alice, one, Range(0, starts.at(1)), MergeIntent{});
    PersonRangeSteps::executeInsertPersonRange(
        bob, one, Range(starts.at(1), starts.at(2) - starts.at(1)), MergeIntent{});
    // With a PERSON_STRING of one character, Range(8, 5) is "hello" and Range(14, 5) is "world".
    // Changing the opening words shifts what the fixed ranges cover.
    PassageCommand::executeNewCoding(one, Range(8, 5), a);
    PassageCommand::executeNewCoding(one, Range(14, 5), b);
    PassageCommand::executeNewCoding(one, Range(38, 4), d);
    fillComment(PassageCommand::executeNewComment(one, Range(2, 4)), L"a comment");
    auto aiComment = PassageCommand::executeNewAIComment(one, Range(40, 6));
    if (aiComment) {
        newMemo(aiComment, L"ai answer", true);
        newMemo(aiComment, L"user reply");
    }
    newMemo(one, L"memo of interview 1");
    newMemo(one, L"impulse of interview 1", true);
    auto memo = newMemo(one, L"second memo with a coded word");
    // Codes the word "memo" inside the memo itself, so that a coding also sits on a document that
    // is not a text of the project's list.
    PassageCommand::executeNewCoding(memo, Range(7, 4), c);

    auto two =
        newText(project, prefix + L"Interview 2", L"A short second text" + PAR_SIGN + L"end");
    LLM llm;
    llm.id = 7;
    llm.name = "Helper";
    llm.model = "helper-1";
    llm.apiVersion = "v1";
    llm.temperature = "0.70";
    llm.systemPrompt = "You help.\n\nBe brief.";
    auto ai = MetaInfoRegistry::createAndInsertAIMetaInfo(std::make_shared<LLM>(llm), project);
    // Range(2, 5) is the word "short" of the second interview.
    PersonRangeSteps::executeNewMetaInfoRange(ai, two, Range(2, 5));
    if (ai->getSystemPromptText()) {
        PassageCommand::executeNewCoding(ai->getSystemPromptText(), Range(0, 3), b);
    }

    auto dialog = AIDialogRegistry::create(prefix + L"Dialog 1", project, -1, true);
    dialog->setDlgId("dlg-1");
    dialog->setSpeakerName(L"Me");
    // 7 is the id of the LLM built above; 9 belongs to no LLM made here, so the list also holds an
    // id without a partner.
    dialog->setLLMsToUse(std::list<int>{7, 9});
    dialog->getOriginal()->setContent(L"hello world", {0});
    dialog->getOriginal()->setTimeOffset(250);
    dialog->getDialogText()->setContent(L"Me: what is this?" + PAR_SIGN + L"Helper: a text.", {});
    PassageCommand::executeNewCoding(dialog->getDialogText(), Range(4, 4), d);
    newMemo(dialog, L"memo of the dialog");
    // Ties "hello" in the dialog's original to "hello" in the first interview, so both contents
    // must be set before this.
    MetaInfoCommand::executeNewAnchor(dialog->getOriginal(), Range(0, 5), one, Range(8, 5));

    GroupCommand::createNewGroupCommand(prefix + L"G1", project, -1)->execute();
    auto g1 = GroupRegistry::getRecent(project);
    // G1 mixes a text with a dialog, while G2 holds a text alone.
    GroupCommand::createInsertToGroupCommand(g1, one)->execute();
    GroupCommand::createInsertToGroupCommand(g1, dialog)->execute();
    newMemo(g1, L"memo of G1");
    GroupCommand::createNewGroupCommand(prefix + L"G2", project, -1)->execute();
    auto g2 = GroupRegistry::getRecent(project);
    GroupCommand::createInsertToGroupCommand(g2, two)->execute();

    const auto memoCodeMemos = project->getMemoCode()->getMemos();
    if (!memoCodeMemos.empty()) {
        memoCodeMemos.front()->insertText(0, L"project memo");
    }
    newMemo(project->getAIMemoCode(), L"project impulse", true);
    return project;
}

}  // namespace fusiontest
