// Documents share their characters with their copies until one side changes them: a change must
// never reach the other side, whichever side makes it and however it changes the characters.
#include "data/SharedCharacters.h"
#include "data/Document.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr wchar_t PAR = 0x2029;

// The paragraph marks stand at 15 and 26, so the removal over Range(10, 12), which covers 10 to
// 21, takes the first mark with it.
const std::wstring ORIGINAL =
    std::wstring(L"first paragraph") + PAR + L"second one" + PAR + L"third";

// One way to alter a document. The name only labels a failure.
struct Change {
    const char* name;
    std::function<void(Document&)> apply;
};

// The table is built on the first call and then handed out by reference. A new way to alter the
// characters of a document belongs here, so that it is tried on both sides of a share. It must
// turn ORIGINAL into another text, or the test that uses it fails.
const std::vector<Change>& changes()
{
    static const std::vector<Change> all = {
        {"insert", [](Document& d) { d.insertText(6, L"inserted "); }},
        {"insert with a paragraph start",
         [](Document& d) { d.insertTextWithParStarts(0, std::wstring(L"new") + PAR, {4}); }},
        {"remove over a paragraph end", [](Document& d) { d.removeContent(Range(10, 12)); }},
        {"append", [](Document& d) { d.appendText(L" appended"); }},
        {"append a paragraph", [](Document& d) { d.appendParagraph(L"fourth"); }},
        {"set from paragraphs",
         [](Document& d) {
             d.setContent({L"other", L"text"});
         }},
        {"set with starts", [](Document& d) { d.setContent(L"x", {0}); }},
        {"append a document",
         [](Document& d) { d.appendDocument(std::make_shared<Document>(L"more")); }},
    };
    return all;
}

/// A document and its copy that shares its characters.
std::pair<std::shared_ptr<Document>, std::shared_ptr<Document>> sharedPair()
{
    auto source = std::make_shared<Document>(ORIGINAL);
    // The copy starts out empty because shareContentOf throws on a document that already holds
    // text.
    auto copy = std::make_shared<Document>();
    copy->shareContentOf(*source);
    return {source, copy};
}

}  // namespace

TEST(SharedCharactersTest, CopiesShareUntilOneSideChanges)
{
    SharedCharacters first(L"abc");
    SharedCharacters second(first);
    EXPECT_TRUE(first.isShared());
    // The addresses are compared, not the texts: two equal strings would not prove the sharing.
    EXPECT_EQ(&first.get(), &second.get()) << "one text for both";

    // The first edit of a shared text gives second a string of its own. That leaves one holder for
    // each string, so neither side counts as shared any more.
    second.edit() += L"d";
    EXPECT_EQ(first.get(), L"abc");
    EXPECT_EQ(second.get(), L"abcd");
    EXPECT_FALSE(first.isShared());
    EXPECT_FALSE(second.isShared());

    SharedCharacters third(second);
    third.assign(L"new");
    EXPECT_EQ(second.get(), L"abcd");
    EXPECT_EQ(third.get(), L"new");

    SharedCharacters moved(std::move(third));
    EXPECT_EQ(moved.get(), L"new");
    EXPECT_TRUE(third.get().empty()) << "a moved-from holder is empty, never invalid";
    third.edit() += L"again";
    EXPECT_EQ(third.get(), L"again");
    EXPECT_EQ(moved.get(), L"new");

    SharedCharacters empty;
    EXPECT_TRUE(empty.get().empty());
    EXPECT_FALSE(empty.isShared());
    // Assigning an empty holder drops only first's own hold on its text; second had left that text
    // with its edit.
    first = empty;
    EXPECT_TRUE(first.get().empty());
    EXPECT_EQ(second.get(), L"abcd");
}

// The private copy that the first change after a share takes leaves room: the letters typed after
// it (while a save still writes its copy of a long text) copy nothing more.
TEST(SharedCharactersTest, TheCopyOfAChangeLeavesRoomForTheLettersAfterIt)
{
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{10000}}) {
        SCOPED_TRACE(length);
        SharedCharacters live(std::wstring(length, L'a'));
        const SharedCharacters saved(live);
        live.edit(1) += L'b';
        // The pointer is taken after the first edit, the one that has to copy. A string that
        // outgrows its capacity moves its characters, so an unchanged pointer means that no later
        // letter copied them.
        const wchar_t* copied = live.get().data();
        // The maximum keeps the unsigned subtraction from wrapping: length 0 gives max(0, 1) - 1 =
        // 0 further letters, not a huge count.
        const std::size_t letters =
            std::max<std::size_t>(length / SharedCharacters::EDIT_ROOM_SHARE, 1) - 1;
        for (std::size_t k = 0; k < letters; ++k) {
            live.edit(1) += L'c';
        }
        EXPECT_EQ(live.get().data(), copied) << "no further copy";
        EXPECT_EQ(live.get().size(), length + 1 + letters);
        EXPECT_EQ(saved.get(), std::wstring(length, L'a'));
    }
}

TEST(SharedCharactersTest, AChangeOnEitherSideStaysOnItsSide)
{
    for (const Change& change : changes()) {
        for (const bool changeCopy : {false, true}) {
            SCOPED_TRACE(std::string(change.name) +
                         (changeCopy ? ", on the copy" : ", on the source"));
            // Each round needs a new pair, since a change ends the sharing.
            auto [source, copy] = sharedPair();
            ASSERT_TRUE(source->sharesContent());
            ASSERT_EQ(copy->getContent(), ORIGINAL);
            ASSERT_EQ(copy->getParaStartsRef(), source->getParaStartsRef());
            // Held by value, so that the check after the change compares with the starts as they
            // were before it.
            const std::vector<int> originalStarts = source->getParaStarts();

            Document& changed = changeCopy ? *copy : *source;
            const Document& kept = changeCopy ? *source : *copy;
            change.apply(changed);

            EXPECT_EQ(kept.getContent(), ORIGINAL);
            EXPECT_EQ(kept.getParaStartsRef(), originalStarts);
            // Without this, a change that does nothing would pass the checks on the kept side.
            EXPECT_NE(changed.getContent(), ORIGINAL);
            EXPECT_FALSE(kept.sharesContent());
            EXPECT_FALSE(changed.sharesContent());

            // The same change on a document of its own gives the same result.
            const auto alone = std::make_shared<Document>(ORIGINAL);
            change.apply(*alone);
            EXPECT_EQ(changed.getContent(), alone->getContent());
            EXPECT_EQ(changed.getParaStartsRef(), alone->getParaStartsRef());
        }
    }
}

TEST(SharedCharactersTest, SharingAsksForAnEmptyDocumentAndKeepsTheSpeakerMarks)
{
    const std::wstring marked =
        std::wstring(1, PERSON_CHAR) + L"hello" + PAR + std::wstring(1, PERSON_CHAR) + L"again";
    auto source = std::make_shared<Document>(marked);
    auto copy = std::make_shared<Document>();
    copy->shareContentOf(*source);
    EXPECT_EQ(copy->getPersonMarkPositions(), source->getPersonMarkPositions());
    // The first mark and "hello" fill 0 to 5 and the paragraph mark stands at 6, so the second
    // speaker mark is at 7.
    EXPECT_EQ(copy->getPersonMarkPositions(), (std::vector<int>{0, 7}));

    auto full = std::make_shared<Document>(L"taken");
    EXPECT_THROW(full->shareContentOf(*source), std::logic_error);
    EXPECT_EQ(full->getContent(), L"taken");
    // The source still shares with copy, so the result rests on full: the refused call must not
    // have left it sharing.
    EXPECT_FALSE(source->sharesContent() && full->sharesContent());
}
