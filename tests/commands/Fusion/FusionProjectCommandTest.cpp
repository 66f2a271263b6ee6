// Merging a project into the open one: the classification of texts and AI dialogs, the merge as
// one undo step (undo restores the target exactly, redo repeats the result), merging into an
// empty project and into itself, and a merge that fails half-way or is stopped at any step.
#include "commands/Fusion/FusionProjectCommand.h"

#include "commands/ContextCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/ProjectSnapshotCommand.h"
#include "commands/StoppedWork.h"
#include "data/Coding.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/PassageRegistryObserver.h"
#include "data/PassageStore.h"
#include "support/RecordedWorkHooks.h"
#include "support/data/ProjectComparison.h"
#include "utils/LongWork.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace fusiontest;

namespace {

std::shared_ptr<Project> snapshotOf(const std::shared_ptr<Project>& project)
{
    auto command = ProjectSnapshotCommand::create(project);
    command->fire();
    return command->getSnapShotProject();
}

std::shared_ptr<Text> textTitled(const std::shared_ptr<Project>& project, const std::wstring& title)
{
    return DocumentRegistry::getText(project, title);
}

/// Two texts and the non-empty paragraph of the target where they part (-1: alike).
struct PartingCase {
    const char* name;
    std::wstring source;
    std::wstring target;
    int expected;
};

/// `paragraphs` paragraphs of "abcdefghi", each but the last closed by a paragraph sign.
std::wstring tenCharacterParagraphs(int paragraphs)
{
    std::wstring text;
    for (int p = 0; p < paragraphs; ++p) {
        text += (p == 0 ? L"" : PAR_SIGN) + std::wstring(L"abcdefghi");
    }
    return text;
}

class FusionProjectCommandTest : public ::testing::Test {
protected:
    ~FusionProjectCommandTest() override
    {
        Project::setActiveProject(nullptr);
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    std::shared_ptr<Project> keep(std::shared_ptr<Project> project)
    {
        m_projects.push_back(project);
        return project;
    }

    /// The rich project, and a source built alike with a few differences: a new text, a text of
    /// the same title with other content, one more coding, a new code and group, and a dialog
    /// whose chat went on.
    void buildPair()
    {
        m_target = keep(richProject());
        m_source = keep(richProject());
        newText(m_source, L"Interview 3", L"brand new text");
        auto second = textTitled(m_source, L"Interview 2");
        DocumentCommand::createInsertTextCommand(second, 0, L"Changed ", {0})->execute();
        auto e = newCode(L"E", m_source->getRootCode(), "#ABCDEF");
        PassageCommand::executeNewCoding(textTitled(m_source, L"Interview 1"), Range(25, 3), e);
        GroupCommand::createNewGroupCommand(L"G3", m_source, -1)->execute();
        auto dialog = AIDialogRegistry::getAllItems(m_source).front();
        dialog->getDialogText()->appendParagraph(L"Me: thanks");
        Project::setActiveProject(m_target);
    }

    std::shared_ptr<Project> m_target;
    std::shared_ptr<Project> m_source;
    std::vector<std::shared_ptr<Project>> m_projects;
};

}  // namespace

TEST_F(FusionProjectCommandTest, ClassifiesTextsAndDialogs)
{
    buildPair();
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    const auto texts = command->getTextDifferences();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front().first->getName(), L"Interview 2");
    EXPECT_EQ(texts.front().second, "From paragraph 1");
    const auto dialogs = command->getDialogDifferences();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().second, "Chat: From paragraph 2");
}

TEST_F(FusionProjectCommandTest, FindsWhereTwoTextsPart)
{
    const PartingCase cases[] = {
        {"identical", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"cd", -1},
        {"second paragraph", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"cx", 2},
        {"target is a prefix", L"ab" + PAR_SIGN + L"cd", L"ab" + PAR_SIGN + L"c", 2},
        {"first character", L"ab", L"xb", 1},
        {"empty target", L"ab", L"", 0},
    };
    auto project = keep(newProject());
    for (const PartingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<Document>(c.source);
        auto target = std::make_shared<Document>(c.target);
        EXPECT_EQ(FusionProjectCommand::findTextMissmatch(source, target), c.expected);
    }
}

TEST_F(FusionProjectCommandTest, FindsWhereTwoLongTextsPartAsideAndInPlace)
{
    // Paragraphs of ten characters ("abcdefghi" and the paragraph sign), long enough together
    // for the comparison to run on a worker inside a long work; the changes sit around the
    // comparison's runs of 65,536 characters, at the ends, and behind a line feed that matches a
    // paragraph end.
    constexpr int PARAGRAPHS = 20000;
    constexpr int LENGTH = 10;
    const std::wstring base = tenCharacterParagraphs(PARAGRAPHS);
    const int size = static_cast<int>(base.size());
    const auto changedAt = [&base](std::initializer_list<int> positions, wchar_t c) {
        std::wstring changed = base;
        for (const int at : positions) {
            changed[static_cast<std::size_t>(at)] = c;
        }
        return changed;
    };
    const PartingCase cases[] = {
        {"identical", base, base, -1},
        {"first character", base, changedAt({0}, L'x'), 1},
        {"before the first run's end", base, changedAt({65535}, L'x'), 65535 / LENGTH + 1},
        {"at the second run's start", base, changedAt({65536}, L'x'), 65536 / LENGTH + 1},
        {"after the second run's start", base, changedAt({65537}, L'x'), 65537 / LENGTH + 1},
        {"last character", base, changedAt({size - 1}, L'x'), PARAGRAPHS},
        {"line feeds for paragraph ends", base, changedAt({9, 65539, size - 10}, L'\n'), -1},
        // The target's line feed ends no paragraph of its own: one fewer there.
        {"a line feed before the difference", base, changedAt({65539}, L'\n') + L"x",
         PARAGRAPHS - 1},
        {"target one shorter", base, base.substr(0, base.size() - 1), PARAGRAPHS},
        {"source one shorter", base.substr(0, base.size() - 1), base, PARAGRAPHS},
        // The paragraph sign that follows belongs to the last paragraph.
        {"target twice as long", base, base + PAR_SIGN + base, PARAGRAPHS},
    };
    for (const bool inWork : {false, true}) {
        for (const PartingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inWork ? ", in a long work" : ", in place"));
            const auto source = std::make_shared<Document>(c.source);
            const auto target = std::make_shared<Document>(c.target);
            if (!inWork) {
                EXPECT_EQ(FusionProjectCommand::findTextMissmatch(source, target), c.expected);
                continue;
            }
            const RecordedWorkHooks recorded;
            const LongWork work(wxString(), LongWork::OnQuit::STOP);
            const LongWork::Steps steps;
            EXPECT_EQ(FusionProjectCommand::findTextMissmatch(source, target), c.expected);
            EXPECT_EQ(recorded.asideRuns.load(), 1);
        }
    }
}

TEST_F(FusionProjectCommandTest, AQuitDuringTheComparisonOfLongTextsStopsIt)
{
    const std::wstring base = tenCharacterParagraphs(20000);
    const auto source = std::make_shared<Document>(base);
    const auto target = std::make_shared<Document>(base);
    RecordedWorkHooks recorded;
    recorded.quitAtAside = 1;
    const LongWork work(wxString(), LongWork::OnQuit::STOP);
    const LongWork::Steps steps;
    EXPECT_THROW(FusionProjectCommand::findTextMissmatch(source, target), WorkStopped);
    EXPECT_TRUE(work.isStopped());
}

// A long text merged into a project that holds it already is found there by a look at its
// characters on a worker while the window answers; a quit during that look stops the merge, and
// nothing of it stays.
TEST_F(FusionProjectCommandTest,
       ALongTextFoundInTheTargetIsLookedForAsideAndAQuitThereStopsTheMerge)
{
    const std::wstring content = tenCharacterParagraphs(30000);
    ASSERT_GE(content.size(), LongWork::ASIDE_FROM);
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit during the look" : "to its end");
        m_target = keep(newProject());
        m_source = keep(newProject());
        newText(m_target, L"Interview", content);
        newText(m_source, L"Interview", content);
        Project::setActiveProject(m_target);
        auto before = keep(snapshotOf(m_target));
        auto command =
            FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
        RecordedWorkHooks recorded;
        recorded.quitAtAside = quit ? 1 : -1;
        {
            const LongWork work(wxString(), LongWork::OnQuit::STOP);
            if (quit) {
                EXPECT_THROW(command->execute(), WorkStopped);
            } else {
                command->execute();
            }
        }
        EXPECT_EQ(recorded.asideRuns.load(), 1);
        const auto texts = DocumentRegistry::getAllTexts(m_target);
        ASSERT_EQ(texts.size(), 1u);
        // The identifier's header comes before content the merge appends: none was appended.
        EXPECT_EQ(texts.front()->getContent(), content);
        if (quit) {
            EXPECT_TRUE(projectsEqual(before, m_target));
        }
    }
}

TEST_F(FusionProjectCommandTest, MergeUndoRedo)
{
    buildPair();
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    command->execute();

    // What the merge brought.
    EXPECT_TRUE(textTitled(m_target, L"Interview 3"));
    EXPECT_TRUE(textTitled(m_target, L"Interview 2 [Team B]"));
    EXPECT_EQ(DocumentRegistry::getAllTexts(m_target).size(), 4u);
    EXPECT_EQ(m_target->getRootCode()->getChildCount(), 3) << "A and D merged, E new";
    EXPECT_EQ(GroupRegistry::getAllGroups(m_target).size(), 3u);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).size(), 2u);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).back()->getName(), L"Dialog 1 [Team B]");
    const auto one = textTitled(m_target, L"Interview 1");
    EXPECT_EQ(PassageRegistry::getCodings(one).size(), 4u) << "the source's extra coding";
    EXPECT_EQ(one->getContent(), textTitled(m_source, L"Interview 1")->getContent());
    EXPECT_EQ(one->getMemos(TypeFilter<Memo>()).size(), 3u) << "equal memos are not doubled";

    auto after = keep(snapshotOf(m_target));
    const auto copiedText = textTitled(m_target, L"Interview 3");
    const int copiedIndex = DocumentRegistry::getIndex(copiedText);
    const auto copiedDialog = AIDialogRegistry::getAllItems(m_target).back();
    const auto stack = CommandRegistry::findCommandStack(m_target);
    stack->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
    EXPECT_EQ(DocumentRegistry::getIndex(copiedText), -1);
    stack->redo();
    EXPECT_TRUE(projectsEqual(after, m_target));
    EXPECT_EQ(textTitled(m_target, L"Interview 3"), copiedText) << "the same text comes back";
    EXPECT_EQ(DocumentRegistry::getIndex(copiedText), copiedIndex);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_target).back(), copiedDialog);
    stack->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
    stack->redo();
    EXPECT_TRUE(projectsEqual(after, m_target)) << "a second redo replays the same";
}

TEST_F(FusionProjectCommandTest, MemosGainTheIdentifierHeader)
{
    buildPair();
    auto memo = textTitled(m_source, L"Interview 1")->getMemos().front();
    memo->appendText(L" and more");
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"P1");
    command->execute();
    const auto merged = textTitled(m_target, L"Interview 1")->getMemos().front();
    const std::wstring header = L"--- added from project [P1]\n";
    const auto at = merged->getContent().find(header);
    ASSERT_NE(at, std::wstring::npos) << merged->getContent();
    EXPECT_TRUE(merged->hasStyleInEntireRange(
        Range(static_cast<int>(at), static_cast<int>(header.size()) - 1), Style::BOLD));
    EXPECT_FALSE(merged->hasStyle(Range(static_cast<int>(at + header.size()) - 1, 1), Style::BOLD));
}

TEST_F(FusionProjectCommandTest, MergeIntoAnEmptyProjectCopiesEverything)
{
    m_source = keep(richProject());
    m_target = keep(newProject());
    Project::setActiveProject(m_target);
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"");
    EXPECT_TRUE(command->getTextDifferences().empty());
    command->execute();
    ProjectComparisonOptions options;
    options.times = false;
    EXPECT_TRUE(projectsEqual(m_source, m_target, options));
}

TEST_F(FusionProjectCommandTest, MergeIntoItselfChangesNothing)
{
    m_target = keep(richProject());
    Project::setActiveProject(m_target);
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_target, L"Self");
    EXPECT_TRUE(command->getTextDifferences().empty());
    EXPECT_TRUE(command->getDialogDifferences().empty());
    command->execute();
    EXPECT_TRUE(projectsEqual(before, m_target));
    CommandRegistry::findCommandStack(m_target)->undo();
    EXPECT_TRUE(projectsEqual(before, m_target));
}

namespace {

/// Fails the merge in its AI-dialog step, after meta information, codes, memos and texts were
/// carried over: the first passage laid on an AI dialog's text is refused before it is stored.
struct FailingPassageObserver : PassageRegistryObserver {
    void beforeInsertPassage(std::shared_ptr<Passage> passage,
                             const std::list<std::shared_ptr<Passage>>&) override
    {
        if (std::dynamic_pointer_cast<AIDialogText>(passage->getDocument())) {
            throw std::runtime_error("the dialog step failed");
        }
    }
};

}  // namespace

TEST_F(FusionProjectCommandTest, MergeThatFailsHalfWayIsTakenBackCompletely)
{
    buildPair();
    auto before = keep(snapshotOf(m_target));
    auto command = FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
    FailingPassageObserver failing;
    PassageRegistry::enregisterObserver(failing, false);
    EXPECT_THROW(command->execute(), std::runtime_error);
    PassageRegistry::deregisterObserver(failing);
    EXPECT_TRUE(projectsEqual(before, m_target));
    EXPECT_FALSE(CommandRegistry::findCommandStack(m_target)->canRedo());
    EXPECT_FALSE(DocumentRegistry::getText(m_target, L"Interview 3"))
        << "copied before the failure";
}

namespace {

/// A transcript of `turns` speaker turns of Anna and Ben by turns, built as the user builds one:
/// a speaker range per turn, code A on every third turn, code B over the same characters on
/// every fifth, a comment with a memo on every seventh; every passage with times of its own.
/// With `changed`, turn 10 is Ben's and the coding of turn 3 reaches further.
std::shared_ptr<Project> transcriptProject(int turns, bool changed)
{
    auto project = newProject();
    std::wstring content;
    for (int t = 0; t < turns; ++t) {
        content += (t > 0 ? PAR_SIGN : L"") + PERSON_STRING + L"so we talked about it " +
                   std::to_wstring(t);
    }
    const auto [text, starts, anna, ben, a, b] = newTranscript(project, content);
    for (int t = 0; t < turns; ++t) {
        const int start = starts.at(t);
        const int end = t + 1 < turns ? starts.at(t + 1) : text->getContentLength();
        const bool annas = t % 2 == 0 ? !(changed && t == 10) : false;
        PersonRangeSteps::executeInsertPersonRange(annas ? anna : ben, text,
                                                   Range(start, end - start), MergeIntent{});
        if (t % 3 == 0) {
            PassageCommand::executeNewCoding(text, Range(start + 4, changed && t == 3 ? 12 : 6), a);
        }
        if (t % 5 == 0) {
            PassageCommand::executeNewCoding(text, Range(start + 4, 6), b);
        }
        if (t % 7 == 0) {
            fillComment(PassageCommand::executeNewComment(text, Range(start + 8, 3)),
                        L"note " + std::to_wstring(t));
        }
    }
    // The source's codings and speaker ranges are younger when changed; a merged comment keeps
    // the target's times, so both give their comments the same.
    int second = changed ? 3000 : 0;
    int commentSecond = 1000;
    const auto stamp = [](LifeCycle& item, int& second) {
        char at[16];
        std::snprintf(at, sizeof at, "%02d:%02d:%02d", 10 + second / 3600, second / 60 % 60,
                      second % 60);
        item.setCreated(std::string("2024-05-01T") + at);
        item.setModified(std::string("2024-05-02T") + at);
        ++second;
    };
    for (const auto& passage : PassageRegistry::getPassages(std::shared_ptr<Document>(text))) {
        stamp(*passage, std::dynamic_pointer_cast<Comment>(passage) ? commentSecond : second);
    }
    return project;
}

/// Every coding, comment and speaker range of the project's first text, in position order, and
/// the codings of each code as the index by code gives them (in position order too), each with
/// its range, its code, memo or speaker and its times, and with `identity` which object it is.
std::vector<std::string> registries(const std::shared_ptr<Project>& project, bool identity)
{
    const auto text = DocumentRegistry::getAllTexts(project).front();
    std::vector<std::string> out;
    const auto describe = [&](const Passage& passage, const std::string& what) {
        std::ostringstream line;
        line << passage.getStart() << "+" << passage.getLength() << " " << what << " "
             << passage.getCreatedString() << " " << passage.getModifiedString();
        if (identity) {
            line << " @" << static_cast<const void*>(&passage);
        }
        return line.str();
    };
    for (const auto& coding : PassageRegistry::getCodings(text)) {
        out.push_back(
            describe(*coding, "coding " + wxString(coding->getCode()->getName()).utf8_string()));
    }
    for (const auto& comment : PassageRegistry::getComments(text, TypeFilter<Passage>())) {
        std::string memos;
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            memos += wxString(memo->getContent()).utf8_string() + ";";
        }
        out.push_back(describe(*comment, "comment " + memos));
    }
    for (const auto& range : PassageRegistry::getMetaInfoRanges(text)) {
        const auto person = std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
        out.push_back(
            describe(*range, "speaker " + wxString(person->getPerson()->getName()).utf8_string()));
    }
    for (const auto& code : project->getRootCode()->getChildren()) {
        std::vector<std::string> coded;
        for (const auto& coding : PassageRegistry::getCodings(code)) {
            coded.push_back(
                describe(*coding, "indexed by code " + wxString(code->getName()).utf8_string()));
        }
        std::sort(coded.begin(), coded.end());
        out.insert(out.end(), coded.begin(), coded.end());
        out.push_back("count " + std::to_string(PassageRegistry::getCodingCount(code)));
    }
    return out;
}

/// The first line in which two descriptions part, or nothing when they are equal.
std::string firstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual)
{
    const auto parted =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (parted.first == expected.end() && parted.second == actual.end()) {
        return {};
    }
    return "expected \"" + (parted.first == expected.end() ? "(nothing)" : *parted.first) +
           "\", found \"" + (parted.second == actual.end() ? "(nothing)" : *parted.second) + "\"";
}

}  // namespace

TEST_F(FusionProjectCommandTest, ALongTranscriptMergedIntoItsCopyIsUndoneAndRedoneExactly)
{
    struct Case {
        const char* name;
        bool changed;
        int turns;
    };
    const Case cases[] = {
        {"the same transcript", false, 120},
        {"one turn given to the other speaker and one coding longer", true, 120},
        // More speaker ranges than one command replaces: they are replaced in parts.
        {"a transcript of more turns than one replacement takes", true, 8300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_target = keep(transcriptProject(c.turns, false));
        m_source = keep(transcriptProject(c.turns, c.changed));
        m_source->setProjectType(ProjectType::FUSION_SOURCE);
        Project::setActiveProject(m_target);
        const auto before = registries(m_target, true);
        auto command =
            FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"again");
        ASSERT_TRUE(command->getTextDifferences().empty());
        command->execute();
        // Every passage of the target has become the source's, with the source's times.
        EXPECT_EQ(firstDifference(registries(m_source, false), registries(m_target, false)), "");
        const auto after = registries(m_target, true);
        const auto stack = CommandRegistry::findCommandStack(m_target);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            stack->undo();
            EXPECT_EQ(firstDifference(before, registries(m_target, true)), "")
                << "the very passages of before";
            stack->redo();
            EXPECT_EQ(firstDifference(after, registries(m_target, true)), "")
                << "the very passages of the merge";
        }
        Project::setActiveProject(nullptr);
    }
}

// A long transcript under a title the open project lacks is copied beside its texts: the
// command's copy of its characters and the new text's are each made on a worker while the window
// answers. The copy holds the source's characters, paragraphs, codings and comments; the counts
// by code (whose index takes the copied codings by the thousand) are those of a walk over the
// texts, also after undo and redo; a quit during either copy stops the merge, and nothing of it
// stays.
TEST_F(FusionProjectCommandTest,
       ALongTranscriptCopiedBesideTheOpenTextIsCopiedAsideAndAQuitThereStopsTheMerge)
{
    m_source = keep(transcriptProject(9600, false));
    m_source->setProjectType(ProjectType::FUSION_SOURCE);
    const auto original = DocumentRegistry::getAllTexts(m_source).front();
    original->setTitle(L"Other interview");
    ASSERT_GE(original->getContent().size(), LongWork::ASIDE_FROM);
    ASSERT_GT(PassageRegistry::getCodings(original).size(),
              PassageStore::CODE_CHANGES_APPLIED_FROM);
    // Each code's count by the index, and by a walk over the codings of every text.
    const auto counts = [](const std::shared_ptr<Project>& project) {
        std::vector<std::string> byIndex;
        std::vector<std::string> walked;
        for (const auto& code : project->getRootCode()->getChildren()) {
            const std::string name = wxString(code->getName()).utf8_string();
            std::size_t coded = 0;
            for (const auto& text : DocumentRegistry::getAllTexts(project)) {
                for (const auto& coding : PassageRegistry::getCodings(text)) {
                    coded += coding->getCode() == code ? 1 : 0;
                }
            }
            byIndex.push_back(name + " " + std::to_string(PassageRegistry::getCodingCount(code)));
            walked.push_back(name + " " + std::to_string(coded));
        }
        return std::pair{byIndex, walked};
    };
    const auto codingsOf = [](const std::shared_ptr<Text>& text) {
        std::vector<std::string> out;
        for (const auto& coding : PassageRegistry::getCodings(text)) {
            out.push_back(std::to_string(coding->getStart()) + "+" +
                          std::to_string(coding->getLength()) + " " +
                          wxString(coding->getCode()->getName()).utf8_string());
        }
        return out;
    };
    const auto checkCopy = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const auto copy = DocumentRegistry::getText(m_target, L"Other interview");
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getContent(), original->getContent());
        EXPECT_EQ(copy->getParaStartsRef(), original->getParaStartsRef());
        EXPECT_EQ(codingsOf(copy), codingsOf(original));
        EXPECT_EQ(PassageRegistry::getComments(copy, TypeFilter<Passage>()).size(),
                  PassageRegistry::getComments(original, TypeFilter<Passage>()).size());
        const auto [byIndex, walked] = counts(m_target);
        EXPECT_EQ(byIndex, walked);
    };
    for (const int quitAt : {-1, 1, 2}) {
        SCOPED_TRACE(quitAt < 0 ? std::string("to its end")
                                : "quit during copy " + std::to_string(quitAt));
        m_target = keep(transcriptProject(30, false));
        Project::setActiveProject(m_target);
        const auto before = keep(snapshotOf(m_target));
        auto command =
            FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
        RecordedWorkHooks recorded;
        recorded.quitAtAside = quitAt;
        {
            const LongWork work(wxString(), LongWork::OnQuit::STOP);
            if (quitAt > 0) {
                EXPECT_THROW(command->execute(), WorkStopped);
            } else {
                command->execute();
            }
        }
        if (quitAt > 0) {
            EXPECT_EQ(recorded.asideRuns.load(), quitAt);
            EXPECT_TRUE(projectsEqual(before, m_target));
            EXPECT_FALSE(DocumentRegistry::getText(m_target, L"Other interview"));
            continue;
        }
        EXPECT_GE(recorded.asideRuns.load(), 2) << "both copies ran aside";
        checkCopy("merged");
        const auto stack = CommandRegistry::findCommandStack(m_target);
        stack->undo();
        EXPECT_TRUE(projectsEqual(before, m_target));
        stack->redo();
        checkCopy("undone and redone");
        Project::setActiveProject(nullptr);
    }
}

TEST_F(FusionProjectCommandTest, AMergeStoppedAtAnyStepLeavesTheProjectAndItsHistoryAsBefore)
{
    struct Pair {
        const char* name;
        std::function<void()> build;
    };
    const Pair pairs[] = {
        {"a project of one of everything", [this] { buildPair(); }},
        {"a transcript with speaker runs, codings and comments",
         [this] {
             m_target = keep(transcriptProject(300, false));
             m_source = keep(transcriptProject(300, true));
             m_source->setProjectType(ProjectType::FUSION_SOURCE);
             Project::setActiveProject(m_target);
         }},
    };
    // The merge as the main window runs it: one undo step in a context of its own, in a long
    // work that a quit stops at its `stopAt`th step (0: never); what a stop left is taken back.
    const auto merge = [this](int stopAt, bool& stopped) {
        auto made = std::make_unique<stoppedwork::StopAtStep>(stopAt);
        const stoppedwork::StopAtStep& hooks = *made;
        const stoppedwork::HooksInstalled installed(std::move(made));
        const auto stack = CommandRegistry::findCommandStack(m_target);
        const auto command =
            FusionProjectCommand::createFusionProjectCommand(m_target, m_source, L"Team B");
        stopped = false;
        {
            const LongWork work("Merging", LongWork::OnQuit::STOP);
            const CommandStack::Mark mark = stack->mark();
            const auto start = ContextCommand::createStartCommand(13, m_target);
            try {
                start->execute();
                start->executeAndBundleWith(command);
            } catch (const WorkStopped&) {
                stopped = true;
                stack->takeBackTo(mark);
            }
        }
        return hooks.answers;
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        pair.build();
        bool stopped = false;
        const int steps = merge(0, stopped);
        ASSERT_FALSE(stopped);
        ASSERT_GT(steps, 3);
        for (const int stopAt : {1, 2, steps / 2, steps - 1, steps}) {
            SCOPED_TRACE("stopped at step " + std::to_string(stopAt) + " of " +
                         std::to_string(steps));
            pair.build();
            const auto first = DocumentRegistry::getAllTexts(m_target).front();
            DocumentCommand::createInsertTextCommand(first, 0, L"x", {0})->execute();
            const auto before = keep(snapshotOf(m_target));
            const auto stack = CommandRegistry::findCommandStack(m_target);
            const auto undoBefore = stack->getUndoCommands();
            const auto historyBefore = stack->getRedoCommands();
            const bool dirtyBefore = m_target->isDirty();
            merge(stopAt, stopped);
            EXPECT_TRUE(stopped);
            EXPECT_TRUE(projectsEqual(before, m_target));
            EXPECT_EQ(stack->getUndoCommands(), undoBefore) << "Undo offers the edit before";
            EXPECT_EQ(stack->getRedoCommands(), historyBefore) << "no step of the merge is left";
            EXPECT_FALSE(stack->canRedo());
            EXPECT_EQ(m_target->isDirty(), dirtyBefore);
            stack->undo();
            EXPECT_EQ(first->getContent().find(L"x"), std::wstring::npos)
                << "the first Undo takes the edit before back";
        }
    }
}
