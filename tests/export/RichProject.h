/*
 * Fills a new project through the data registries, starting with the code tree and going on to
 * texts, persons, meta information, passages, an AI dialog and groups. build() runs the whole
 * sequence; addText() and addMemo() create and register an item, then hand it back so that more
 * can be attached to it. Passage ranges, stylings and timestamps are fixed offsets into the
 * literal strings, so changing a string means recounting what lies on it. Memos are added along
 * the way, and ensureComment() runs over the items last, so that it fills in a memo only where no
 * plain one has been given.
 */
#pragma once

#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LLM.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <memory>
#include <string>
#include <vector>

/// Builds projects for the project file tests: a project holding every kind of item the file
/// carries, with the comment memo every item has after loading.
class RichProject {
public:
    // U+2029 is Unicode's paragraph separator. The ranges in build() count one position between
    // paragraphs: the interview's third paragraph starts at 15, after 13 characters, a separator,
    // an empty paragraph and another separator.
    static constexpr wchar_t PAR = static_cast<wchar_t>(0x2029);
    // Holds the place of a timestamp in the content: each index given to bulkInsertTimestamps()
    // below is the index of a TS character.
    static constexpr wchar_t TS = static_cast<wchar_t>(62581);
    // Opens the paragraphs at which a speaker's range begins, and takes up one position, so the
    // words after it start one further on.
    static constexpr wchar_t MARK = static_cast<wchar_t>(62582);

    /// Gives the item an empty comment memo when it has no plain memo (as the reader does).
    static void ensureComment(const std::shared_ptr<Memoable>& owner,
                              const std::shared_ptr<Project>& project)
    {
        // The exact filter looks for plain memos, so an item that has just an impulse still gets
        // an empty memo. A second call on the same item adds nothing.
        if (!owner->hasMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
            const auto memo = DocumentRegistry::createMemo(owner);
            DocumentRegistry::insert(memo, -1, project, false);
            owner->addMemo(memo);
        }
    }

    // Both steps after the creation are needed: insert() registers the memo with the project, and
    // addMemo() on the owner ties it to its item. An impulse differs just in the call that creates
    // it.
    static std::shared_ptr<Memo> addMemo(const std::shared_ptr<Memoable>& owner,
                                         const std::shared_ptr<Project>& project,
                                         const std::vector<std::wstring>& paragraphs,
                                         bool impulse = false)
    {
        std::shared_ptr<Memo> memo;
        if (impulse) {
            memo = DocumentRegistry::createImpuls(owner, paragraphs);
        } else {
            memo = DocumentRegistry::createMemo(owner, paragraphs);
        }
        DocumentRegistry::insert(memo, -1, project, false);
        owner->addMemo(memo);
        return memo;
    }

    static std::shared_ptr<Text> addText(const std::shared_ptr<Project>& project,
                                         const std::wstring& title,
                                         const std::vector<std::wstring>& paragraphs)
    {
        auto text = DocumentRegistry::createText(title, paragraphs, project);
        DocumentRegistry::insert(text, -1, project, false);
        return text;
    }

    // Takes any Document, so texts, memos and the text of a dialog are all coded through it. The
    // range is passed on as given; the caller has to keep it within the content.
    static void code(const std::shared_ptr<Document>& document, Range range,
                     const std::shared_ptr<Code>& code)
    {
        PassageRegistry::insert(std::make_shared<Coding>(document, range, code), false);
    }

    /// Every kind of item: styled texts with timestamps, speakers, codings, comments with memos
    /// and impulses, meta information of all three kinds, AI dialogs, groups, media, special
    /// code memos, non-ASCII and astral characters, empty paragraphs, line breaks in titles.
    static std::shared_ptr<Project> build()
    {
        const std::shared_ptr<Project> project = ProjectRegistry::create();
        const std::shared_ptr<Code> root = project->getRootCode();

        // getRecent() fetches the code just created, so it has to be read before the next
        // create(). The tree becomes topic with the children sub and second, and other beside
        // topic under the root.
        CodeRegistry::create(root, L"Topic & <more>", -1, false);
        const std::shared_ptr<Code> topic = CodeRegistry::getRecent();
        topic->setColour(std::string("#FF8000"));
        CodeRegistry::create(topic, L"Unter\u00fcberschrift \U0001F600", -1, false);
        const std::shared_ptr<Code> sub = CodeRegistry::getRecent();
        sub->setColour(std::string("#00A0FF"));
        CodeRegistry::create(topic, L"Second \"child\"", -1, false);
        const std::shared_ptr<Code> second = CodeRegistry::getRecent();
        CodeRegistry::create(root, L"Other", -1, false);
        const std::shared_ptr<Code> other = CodeRegistry::getRecent();
        addMemo(topic, project, {L"What the code means.", L"", L"Second line"});
        addMemo(topic, project, {L"An impulse on a code."}, true);

        // Text 1: speakers, timestamps, stylings, codings, comments, memos, media.
        const std::wstring m(1, MARK);
        const std::wstring ts(1, TS);
        auto interview = addText(project, L"Interview 1\nsecond title line",
                                 {m + L"Hallo " + ts + L" Welt", L"",
                                  m + L"Gr\u00fc\u00dfe \U0001F600 ok", L"line\nbreak and\ttab"});
        interview->setMediaFile(L"/nonexistent/media/interview one.mp3");
        interview->setTimeOffset(-1500);
        // Index 7 is the TS character: the mark is at 0, "Hallo" at 1 to 5 and a blank at 6. The
        // value is in milliseconds and comes to 1:02:03.456.
        interview->bulkInsertTimestamps({{7, Timestamp(3723456)}});
        // The stylings overlap on purpose of the data: bold covers 1 to 5 and italic 3 to 6, so 3
        // to 5 carry both, while emphasis lies wholly inside bold and strikethrough wholly inside
        // underline.
        interview->addStyling(Range(1, 5), Style::BOLD);
        interview->addStyling(Range(3, 4), Style::ITALIC);
        interview->addStyling(Range(17, 5), Style::UNDERLINE);
        interview->addStyling(Range(18, 2), Style::STRIKETHROUGH);
        interview->addStyling(Range(1, 2), Style::EMPHASIS);
        const auto anna = std::make_shared<Person>(L"Anna \"A\"", interview, project);
        PersonRegistry::insert(anna, interview, -1, false);
        const auto ben = std::make_shared<Person>(L"Ben", interview, project);
        PersonRegistry::insert(ben, interview, -1, false);
        // Meta information in the order the file meets it, which is the order it is read in.
        const auto annaInfo = MetaInfoRegistry::createAndInsertPersonMetaInfo(anna, project);
        // The anchor comes between the two persons because its source range, inserted near the end
        // of build(), starts at 1 in the interview: after Anna's range at 0 and before Ben's at
        // 15.
        const auto anchor = std::make_shared<AnchorMetaInfo>(L"Interview 1, paragraph 1", project);
        MetaInfoRegistry::insert(anchor, -1, false);
        const auto benInfo = MetaInfoRegistry::createAndInsertPersonMetaInfo(ben, project);
        // The two speaker ranges meet without a gap: 0 to 14 for Anna, 15 to 44 for Ben. Together
        // they cover all 45 characters, counting the astral character as one, which holds where
        // wchar_t has 32 bits.
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(interview, Range(0, 15), annaInfo), false);
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(interview, Range(15, 30), benInfo), false);
        // The three codings cover the words "Hallo", "Welt" and the five letters after the second
        // mark. The comments below use the same three ranges, so each of these places carries a
        // coding and a comment.
        code(interview, Range(1, 5), topic);
        code(interview, Range(9, 4), sub);
        code(interview, Range(16, 5), other);
        const auto comment = PassageRegistry::create(interview, Range(1, 5));
        addMemo(comment, project, {L"A comment memo"});
        addMemo(comment, project, {L"An impulse in a comment"}, true);
        PassageRegistry::insert(comment, false);
        // A comment without any memo, as opposed to the one before it, which has a memo and an
        // impulse.
        const auto empty = PassageRegistry::create(interview, Range(9, 4));
        PassageRegistry::insert(empty, false);
        const auto aiComment = PassageRegistry::createAIComment(interview, Range(16, 5));
        addMemo(aiComment, project, {L"The assistant says so."}, true);
        PassageRegistry::insert(aiComment, false);
        addMemo(interview, project, {L"A memo on the text", L"with <markup> & more"});
        const auto coded = addMemo(interview, project, {L"coded memo text"});
        // Codes the word "coded" in a memo, so that a coding also lies on a document that is not a
        // text of its own.
        code(coded, Range(0, 5), other);

        // Text 2: same media, empty content.
        auto blank = addText(project, L"Empty", {L""});
        blank->setMediaFile(L"/nonexistent/media/interview one.mp3");

        // Text 3: a paragraph of blanks and a 70-hour timestamp.
        auto long_ = addText(project, L"Long recording", {ts + L" a", L"   "});
        // The TS character is the first of the content, hence index 0. The value is 252000001
        // milliseconds, one more than 70 hours, so the hours go past a day and the last
        // millisecond must not be rounded away.
        long_->bulkInsertTimestamps({{0, Timestamp(70L * 3600 * 1000 + 1)}});

        // AI meta information with its prompt, and an AI dialog quoting the interview.
        auto llm = std::make_shared<LLM>();
        llm->id = 7;
        // This is a narrow string, so the umlaut is spelled out as its two UTF-8 bytes, unlike the
        // wide strings elsewhere.
        llm->name = "Model \xC3\xA4";
        llm->model = "m-1";
        llm->apiVersion = "v2";
        llm->temperature = "0.70";
        llm->systemPrompt = "Summarise the passage.";
        const auto aiInfo = MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project);

        const auto dialog = AIDialogRegistry::create(L"Dialog \u00e9", project, -1, false);
        dialog->setDlgId("abc-123");
        dialog->setSpeakerName(L"Anna");
        // 7 is the id given to the model above; build() creates no model with the id 9.
        dialog->setLLMsToUse(std::list<int>{7, 9});
        dialog->getOriginal()->setContent(std::vector<std::wstring>{L"Hallo Welt"});
        dialog->getOriginal()->setTitle(L"Quote");
        dialog->getDialogText()->setContent(std::vector<std::wstring>{L"Question?", L"Answer."});
        dialog->getDialogText()->setTitle(L"Conversation");
        // "Question?" takes 0 to 8 and the separator 9, so this range is exactly the seven
        // characters of "Answer.". The coding after it covers "Question" without its question
        // mark.
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(dialog->getDialogText(), Range(10, 7), aiInfo),
            false);
        code(dialog->getDialogText(), Range(0, 8), topic);
        addMemo(dialog, project, {L"On the dialog."});

        // An anchor from the interview to the dialog's quote.
        const auto source = PassageRegistry::createMetaInfoRange(interview, Range(1, 5), anchor);
        PassageRegistry::insert(source, false);
        const auto destination =
            PassageRegistry::createMetaInfoRange(dialog->getOriginal(), Range(0, 10), anchor);
        PassageRegistry::insert(destination, false);
        // The anchor can be linked only now that both ranges exist. It leads from "Hallo" in the
        // interview to the whole ten-character quote, and both ranges refer to this one anchor.
        anchor->setSrcMetaInfoRange(source);
        anchor->setDstMetaInfoRange(destination);

        // Groups.
        const auto group = GroupRegistry::create(std::wstring(L"Everything"), project, -1, false);
        // One group holds a text, a code and a dialog, so its members are of mixed kinds; the
        // second group holds a single text.
        group->add(std::static_pointer_cast<Groupable>(interview));
        group->add(std::static_pointer_cast<Groupable>(sub));
        group->add(std::static_pointer_cast<Groupable>(dialog));
        addMemo(group, project, {L"Group memo"});
        const auto second_ = GroupRegistry::create(std::wstring(L"Second"), project, -1, false);
        second_->add(std::static_pointer_cast<Groupable>(blank));

        // Special codes: the memo about all memos fills the comment memo.
        project->getMemoCode()->getFirstMemo()->setContent(
            std::vector<std::wstring>{L"About all memos."});
        // Adds a new impulse, whereas the statement before it rewrites a memo that the new project
        // already has.
        addMemo(project->getAIMemoCode(), project, {L"About all impulses."}, true);

        // topic keeps the memo it was given at the start; build() has added none to the other
        // three codes.
        for (const auto& c : {topic, sub, second, other}) {
            ensureComment(c, project);
        }
        for (const auto& t : DocumentRegistry::getAllTexts(project)) {
            ensureComment(t, project);
        }
        ensureComment(group, project);
        ensureComment(second_, project);
        ensureComment(dialog, project);
        // The project is still registered, so the caller removes it with ProjectRegistry::remove()
        // when done.
        return project;
    }
};
