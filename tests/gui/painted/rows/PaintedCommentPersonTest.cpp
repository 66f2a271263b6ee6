/*
 * Checks comment rows, which take label and colour from the owner of a memo, and person rows,
 * whose tag depends on the global mode and on the person's text. The comment tests attach memos to
 * codes, groups and passages with memoOf() and compare the row with the owner. The person tests
 * switch mode and permission and look for the tag in the drawn pixels. Both also let the data
 * disappear while the row lives on.
 */
#include "gui/painted/rows/PaintedComment.h"
#include "gui/painted/rows/PaintedPerson.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/Comment.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Person.h"
#include "gui/styles/Colours.h"

#include "ProjectFixture.h"
#include "RowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PaintedCommentTest : public RowDrawingTest, public ProjectFixture {
protected:
    // Links both ways: the memo is built with its owner, and the owner keeps the memo. The row
    // needs the first link to find a name; the template argument chooses between a memo and an
    // impulse.
    template <class M = Memo> std::shared_ptr<M> memoOf(const std::shared_ptr<Memoable>& owner)
    {
        auto memo = std::make_shared<M>(owner);
        owner->addMemo(memo);
        return memo;
    }

    TextTable m_texts{{"IMPULS_TO", "Impulse to"}};
};

}  // namespace

TEST_F(PaintedCommentTest, LabelsNameTheOwner)
{
    auto a = addCode(L"A");
    auto b = addCode(L"B", a);
    auto group = std::make_shared<Group>(L"G");
    auto comment = PassageRegistry::create(m_text, Range(1, 2));
    const std::wstring path = b->getPath();

    struct Case {
        const char* name;
        std::shared_ptr<Memo> memo;
        bool shortLabel;
        wxString expected;
        bool colourBar;
    };
    // B lies below A, so its path differs from the short form "B". An impulse puts "Impulse to "
    // in front. Owners that are codes get a colour bar, while groups and passages do not. A
    // passage has no name, so its label is empty or just the prefix.
    const Case cases[] = {
        {"code path", memoOf(b), false, wxString(path), true},
        {"short form", memoOf(b), true, "B", true},
        {"impulse to a code", memoOf<AIImpuls>(b), false, "Impulse to " + wxString(path), true},
        {"memo code by name", memoOf(m_project->getMemoCode()), false,
         wxString(m_project->getMemoCode()->getName()), true},
        {"group", memoOf(group), false, "G", false},
        {"comment passage", memoOf(comment), false, "", false},
        {"impulse to a comment", memoOf<AIImpuls>(comment), false, "Impulse to ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedComment row(c.memo, false, THEME_LIGHT_ENTITY);
        row.setShortLabel(c.shortLabel);
        EXPECT_EQ(row.getLabel(), c.expected);
        EXPECT_EQ(row.isWithColorBar(), c.colourBar);
        EXPECT_EQ(row.getMemoableShPtr(), c.memo->getOwner().lock()) << "the owner, not the memo";
        EXPECT_EQ(row.getTagSet(), (std::uint64_t{1} << 39) | 0x107);
    }
    PassageRegistry::bulkClear(m_project);
}

TEST_F(PaintedCommentTest, CodeColourAndGoneOwner)
{
    auto code = addCode(L"Coloured");
    code->setColour(CodeColour(20, 40, 200));
    PaintedComment row(memoOf(code), false, THEME_LIGHT_ENTITY);
    layout(row, 400);
    drawScope(row, ENTITY_SCOPE_MAIN);
    EXPECT_EQ(rgb(pixel(image(), 3, 10)), rgb(wxColour(20, 40, 200)));

    const std::unique_ptr<PaintedComment> copy(row.clone());
    EXPECT_EQ(copy->getComment().lock(), row.getComment().lock());

    // The code has to leave the tree as well as the local variable before the row finds its owner
    // gone.
    m_project->getRootCode()->eraseChild(code);
    code.reset();
    EXPECT_EQ(row.getLabel(), "");
    EXPECT_EQ(row.getMemoableShPtr(), nullptr);
    EXPECT_TRUE(row.isWithColorBar()) << "decided once";
    // Drawn again without a new layout: the bar stays, but turns red as it has lost its colour.
    drawScope(row, ENTITY_SCOPE_MAIN);
    EXPECT_EQ(rgb(pixel(image(), 3, 10)), rgb(*wxRED));
}

TEST_F(PaintedCommentTest, SetMemoKeepsTheColourBarDecision)
{
    auto group = std::make_shared<Group>(L"G");
    PaintedComment row(memoOf(group), false, THEME_LIGHT_ENTITY);
    auto code = addCode(L"C");
    // The label follows the new memo at once, but the bar was decided at construction, for a
    // group. A row built for this code's memo would have one.
    row.setMemo(memoOf(code));
    EXPECT_EQ(row.getLabel(), "C");
    EXPECT_FALSE(row.isWithColorBar());
}

namespace {

class PaintedPersonTest : public RowDrawingTest, public ProjectFixture {
protected:
    // The mode is global, so it is reset here even when a test stops early; otherwise later tests
    // would start in transcription mode.
    ~PaintedPersonTest() override { GlobalModeHolder::set(GlobalMode::ANALYSIS); }

    /// Whether the tag's pixels (drawn in the tag colour) appear right of the label.
    bool tagDrawn(PaintedPerson& row)
    {
        // Removes what an earlier call drew, so that an old tag is not mistaken for a new one.
        m_dc.Clear();
        layout(row, 400, -1, 400);
        drawScope(row, ENTITY_SCOPE_MAIN);
        const wxImage drawn = image();
        const wxRect main = row.findScope(ENTITY_SCOPE_MAIN)->getRect();
        // Looks at the last 60 pixels of the main area, where a right-aligned tag lands, and takes
        // any pixel that is not background as part of it.
        for (int x = main.GetRight() - 60; x < main.GetRight(); ++x) {
            for (int y = 0; y < main.height; ++y) {
                if (pixel(drawn, x, y) != row.getStyles()->getBackgroundColor()) {
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(PaintedPersonTest, TagOnlyWhileSpeakersCanBeAssigned)
{
    auto person = std::make_shared<Person>(L"Anna", m_text, m_project);
    PaintedPerson row(person, false, THEME_LIGHT_ENTITY);
    row.setTag("F1");
    row.setTagAlignment(wxALIGN_RIGHT);
    EXPECT_EQ(row.getLabel(), "Anna");
    EXPECT_EQ(row.getLevel(), 1u);
    EXPECT_EQ(row.getMemoableShPtr(), person);
    EXPECT_EQ(row.getTagSet(), 0x4107u);

    // Two conditions must hold for the tag: transcription mode, and a text that lets the user edit
    // persons. Each is switched off once while the other holds.
    EXPECT_FALSE(tagDrawn(row)) << "analysis mode";
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    EXPECT_TRUE(tagDrawn(row));
    m_text->setUserPersonEditingEnabled(false);
    EXPECT_FALSE(tagDrawn(row)) << "the text forbids it";
    m_text->setUserPersonEditingEnabled(true);
    GlobalModeHolder::set(GlobalMode::ANALYSIS);
    EXPECT_FALSE(tagDrawn(row)) << "back in analysis mode";
}

TEST_F(PaintedPersonTest, GoneItemsGiveNoTag)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    // The mode would allow a tag here, so only the missing person can suppress it. The level is 1
    // even so.
    PaintedPerson empty(std::weak_ptr<Person>(), false, THEME_LIGHT_ENTITY);
    empty.setTag("F1");
    EXPECT_EQ(empty.getLabel(), "");
    EXPECT_EQ(empty.getLevel(), 1u);
    EXPECT_FALSE(tagDrawn(empty));

    auto orphanText = std::make_shared<Text>(L"Gone", m_project);
    auto person = std::make_shared<Person>(L"Ben", orphanText, m_project);
    PaintedPerson row(person, false, THEME_LIGHT_ENTITY);
    row.setTag("F2");
    row.setTagAlignment(wxALIGN_RIGHT);
    // This first check shows that the tag does appear, so its absence afterwards can only come
    // from the lost text.
    EXPECT_TRUE(tagDrawn(row));
    // The person does not keep its text alive, so dropping this pointer is enough to lose the
    // document.
    orphanText.reset();
    EXPECT_FALSE(tagDrawn(row)) << "the person's document is gone";
}
