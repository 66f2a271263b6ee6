/*
 * A job row combines a file row, a take-over button and a delete button, and these tests check how
 * the state of a job decides which of them show and what they say. The constructor reads the job
 * once; later changes reach the row when updateState is called, which returns whether the row
 * needs a new layout. The first tests look at labels, tags and flags without measuring. The later
 * ones lay the row out on a device context and check its scopes and button widths.
 */
#include "gui/painted/rows/PaintedQ7XJob.h"

#include "data/Q7XJob.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/styles/Styles.h"
#include "services/transcription/DateUtils.h"

#include "RowsTestSupport.h"
#include "gui/painted/PaintedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class PaintedQ7XJobTest : public ::testing::Test {
protected:
    PaintedQ7XJobTest()
    {
        for (Styles* styles : {&m_area, &m_rowStyles, &m_buttons}) {
            styles->setShared(true);
        }
        m_job->setFilePath(L"/media/interviews/anna.mp3");
        m_job->setStateText(L"Uploading");
    }
    // Rows are created with new under m_parent and released here. The destructor body runs before
    // the members are destroyed, so the styles and the job still exist while the rows go.
    ~PaintedQ7XJobTest() override { deleteDisposed(&m_parent); }

    // The row takes the job's state in its constructor, so a test sets the state first. The
    // pointer returned is not for the caller to delete.
    PaintedQ7XJob* makeRow()
    {
        return new PaintedQ7XJob(&m_parent, &m_area, &m_rowStyles, &m_file, &m_buttons, m_job);
    }

    TextTable m_texts{{"Q7X_TAKE_OVER", "Take over"},
                      {"Q7X_TAKE_OVER_LONG", "Download the text and add it to the project"},
                      {"Q7X_TAKE_OVER_AGAIN", "Take over again"},
                      {"Q7X_TAKE_OVER_AGAIN_LONG", "Download text again and add to project"},
                      {"Q7X_APPROXIMATELY_FINISHED", "approximately finished at"},
                      {"DELETE", "Delete"},
                      {"REMOVE_FROM_FILTER", "Remove from selection"}};
    PaintedPanel m_parent;
    Styles m_area;
    Styles m_rowStyles;
    SharedEntityStyles m_file;
    Styles m_buttons;
    std::shared_ptr<Q7XJob> m_job = std::make_shared<Q7XJob>();
};

}  // namespace

TEST_F(PaintedQ7XJobTest, UploadShowsStateAndProgress)
{
    m_job->setState(Q7XJob::IN_UPLOAD);
    m_job->setProgressPercent(0);
    PaintedQ7XJob* row = makeRow();
    EXPECT_EQ(row->getJobEntity()->getLabel(), "anna.mp3");
    // The progress follows the state text in brackets, even at 0 percent.
    EXPECT_EQ(row->getJobEntity()->getTag(), "Uploading (0%)");
    EXPECT_FALSE(row->getButtonSizer()->isDisplayed());
    EXPECT_FALSE(row->getDeleteButton()->isDisplayed());
    EXPECT_EQ(row->getDeleteButton()->getStraightSides(), 16);
    EXPECT_EQ(row->getTagSet(), (std::uint64_t{1} << 29) | (std::uint64_t{1} << 26) | 0x3);
    m_job->setProgressPercent(42);
    EXPECT_TRUE(row->updateState()) << "a changed state text may need the line under the name";
    EXPECT_EQ(row->getJobEntity()->getTag(), "Uploading (42%)");
}

TEST_F(PaintedQ7XJobTest, InProgressToolTipNamesTheFinishingTime)
{
    m_job->setState(Q7XJob::IN_PROGRESS);
    m_job->setStateText(L"In progress");
    PaintedQ7XJob* row = makeRow();
    PaintedQ7XFile* file = row->getJobEntity();
    EXPECT_EQ(file->getTag(), "In progress");
    EXPECT_EQ(file->getFileToolTip(), "") << "no finishing time yet";

    // A finishing time alters the tool tip but nothing that takes up room, so updateState returns
    // false and still has to refresh the tip.
    m_job->setIsoFinishedAroundDateTime("2024-05-06T14:05:09Z");
    EXPECT_FALSE(row->updateState());
    // The expected text goes through the same formatter as the row's, so the test doesn't fix a
    // time format itself.
    const wxString expected = "anna.mp3 approximately finished at " +
                              wxString(DateUtils::formatTime("2024-05-06T14:05:09Z", ""));
    EXPECT_EQ(file->getFileToolTip(), expected);
    file->layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_EQ(file->provideToolTip(ENTITY_SCOPE_MAIN, wxPoint(1, 1)).value_or(""), expected)
        << "on every part of the file row";
}

TEST_F(PaintedQ7XJobTest, FinishedJobsShowTheirButtons)
{
    m_job->setState(Q7XJob::TRANSCRIPT_PROVIDED);
    PaintedQ7XJob* row = makeRow();
    // The id is passed on to the children, so a click on a button or on the file row can be traced
    // to its job.
    row->setBusinessId(7);
    EXPECT_EQ(row->getTakeOverButton()->getBusinessId(), 7);
    EXPECT_EQ(row->getJobEntity()->getBusinessId(), 7);
    // The job still carries the fixture's "Uploading" as state text, but in this state the row
    // shows the button instead.
    EXPECT_EQ(row->getJobEntity()->getTag(), "");
    EXPECT_TRUE(row->getButtonSizer()->isDisplayed());
    EXPECT_FALSE(row->getDeleteButton()->isDisplayed());
    EXPECT_EQ(row->getTakeOverButton()->getLabel(), "Take over");
    EXPECT_EQ(row->getTakeOverButton()->getStraightSides(), 0);

    EXPECT_FALSE(row->updateState()) << "a row that looks as before needs no layout";
    // Two things change the layout here: the label grows to "Take over again" and the delete
    // button appears. The second updateState finds nothing new, so a caller may call it repeatedly
    // without causing layouts.
    m_job->setState(Q7XJob::TRANSCRIPT_DELIVERED);
    EXPECT_TRUE(row->updateState());
    EXPECT_FALSE(row->updateState());
    EXPECT_EQ(row->getTakeOverButton()->getLabel(), "Take over again");
    EXPECT_EQ(row->getTakeOverButton()->getToolTip(), "Download text again and add to project");
    // The value depends on the neighbour: it is 0 while the take-over button stands alone and 32
    // once the delete button shows beside it.
    EXPECT_EQ(row->getTakeOverButton()->getStraightSides(), 32);
    EXPECT_TRUE(row->getDeleteButton()->isDisplayed());
    EXPECT_EQ(row->getDeleteButton()->getStraightSides(), 16);

    m_job->setState(Q7XJob::ERROR);
    m_job->setStateText(L"Error");
    EXPECT_TRUE(row->updateState()) << "the buttons go, the state text comes";
    EXPECT_FALSE(row->getButtonSizer()->isDisplayed());
    EXPECT_FALSE(row->getDeleteButton()->isDisplayed());
    EXPECT_EQ(row->getJobEntity()->getTag(), "Error");
}

TEST_F(PaintedQ7XJobTest, GoneJobLeavesTheRowAsItWas)
{
    m_job->setState(Q7XJob::QUEUED);
    m_job->setStateText(L"Queued");
    PaintedQ7XJob* row = makeRow();
    // This drops the last owner, since the row doesn't keep its job alive. updateState then has
    // nothing to read, returns false and leaves the last tag in place.
    m_job.reset();
    EXPECT_FALSE(row->updateState());
    EXPECT_EQ(row->getJobEntity()->getTag(), "Queued");
}

TEST_F(PaintedQ7XJobTest, UploadDialogFileRow)
{
    // This row is made from a path alone, without a job, so it has no data object to return. The
    // flag gives it a close box, which uses the general text for removing an entry.
    PaintedQ7XFile file(&m_file, true, "/x/a.mp3");
    EXPECT_EQ(file.getLabel(), "a.mp3");
    EXPECT_EQ(file.getFile(), "/x/a.mp3");
    EXPECT_EQ(file.getMemoableShPtr(), nullptr);
    EXPECT_EQ(file.getTagSet(), 0x1107u);
    file.layout(1.0, ELEMENT_STYLE_NORMAL, nullptr, LayoutMode::Force);
    EXPECT_EQ(file.provideToolTip(ENTITY_SCOPE_CLOSE, wxPoint(1, 1)).value_or(""),
              "Remove from selection");
}

namespace {

class PaintedQ7XJobLayoutTest : public RowDrawingTest {};

// Reads the scopes that fillTree has entered into the panel, so the result is as recent as the
// last fillTree call.
std::vector<ScopeId> scopeIds(const PaintedPanel& panel)
{
    std::vector<ScopeId> ids;
    for (const PaintedScope& scope : panel.getTreeScopes()) {
        ids.push_back(scope.getId());
    }
    return ids;
}

bool has(const std::vector<ScopeId>& ids, ScopeId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

TEST_F(PaintedQ7XJobLayoutTest, HiddenButtonsTakeNoScopes)
{
    TextTable texts{{"Q7X_TAKE_OVER_AGAIN", "Take over again"}, {"DELETE", "Delete"}};
    PaintedPanel parent;
    Styles area;
    Styles rowStyles;
    Styles buttons;
    for (Styles* styles : {&area, &rowStyles, &buttons}) {
        styles->setShared(true);
    }
    SharedEntityStyles file;
    file.setProportion(1);  // the file row takes the room the buttons leave
    auto job = std::make_shared<Q7XJob>();
    job->setFilePath(L"/media/a.mp3");
    job->setState(Q7XJob::IN_UPLOAD);
    auto* row = new PaintedQ7XJob(&parent, &area, &rowStyles, &file, &buttons, job);

    // The layout has to come first, as fillTree collects the scopes from its result. Both are
    // forced, so the outcome doesn't depend on dirty flags; the test below covers those.
    auto relayout = [&] {
        row->layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, Boundaries(0, 0, 600, -1),
                    Boundaries(0, 0, -1, -1), LayoutMode::Force);
        row->fillTree(false, LayoutMode::Force);
        return scopeIds(*row);
    };
    std::vector<ScopeId> ids = relayout();
    EXPECT_TRUE(has(ids, ENTITY_SCOPE_MAIN));
    EXPECT_FALSE(has(ids, JOB_SCOPE_TAKE_OVER));
    EXPECT_FALSE(has(ids, JOB_SCOPE_DELETE));

    // Changing the job alone doesn't touch the row. updateState has to show the buttons before the
    // new layout can give them scopes.
    job->setState(Q7XJob::TRANSCRIPT_DELIVERED);
    ASSERT_TRUE(row->updateState());
    ids = relayout();
    EXPECT_TRUE(has(ids, JOB_SCOPE_TAKE_OVER));
    EXPECT_TRUE(has(ids, JOB_SCOPE_DELETE));
    deleteDisposed(&parent);
}

TEST_F(PaintedQ7XJobLayoutTest, NewTakeOverLabelIsLaidOutByADirtyOnlyLayout)
{
    TextTable texts{{"Q7X_TAKE_OVER", "Take over"}, {"Q7X_TAKE_OVER_AGAIN", "Take over again"}};
    PaintedPanel parent;
    Styles area;
    Styles rowStyles;
    Styles buttons;
    for (Styles* styles : {&area, &rowStyles, &buttons}) {
        styles->setShared(true);
    }
    SharedEntityStyles file;
    auto job = std::make_shared<Q7XJob>();
    job->setFilePath(L"/media/a.mp3");
    job->setState(Q7XJob::TRANSCRIPT_PROVIDED);
    auto* row = new PaintedQ7XJob(&parent, &area, &rowStyles, &file, &buttons, job);
    // Returns -1 when the button has no exposed scope, which the check on the first width tells
    // apart from a real measurement.
    auto buttonWidth = [&](LayoutMode mode) {
        row->layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, Boundaries(0, 0, 600, -1),
                    Boundaries(0, 0, -1, -1), mode);
        const InnerScope* scope = row->getTakeOverButton()->findExposedScope(JOB_SCOPE_TAKE_OVER);
        return scope != nullptr ? scope->getRect().width : -1;
    };
    const int before = buttonWidth(LayoutMode::Force);
    ASSERT_GT(before, 0);

    job->setState(Q7XJob::TRANSCRIPT_DELIVERED);
    ASSERT_TRUE(row->updateState());
    // With DirtyOnly the button is measured again only if updateState marked it dirty. Without
    // that mark the old width would stay and the longer label would not fit.
    EXPECT_GT(buttonWidth(LayoutMode::DirtyOnly), before) << "the longer label is measured";
    // The row is released while the styles declared above still exist.
    deleteDisposed(&parent);
}
