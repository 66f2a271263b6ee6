/*
 * Checks that the rows for AI dialogs and AI meta infos read their label from the data object at
 * each call and hold it only weakly. Each test builds a row, compares label, tag set and clone,
 * and then shows that a missing object gives an empty label instead of a failure.
 */
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMetaInfo.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/ProjectRegistry.h"

#include "RowsTestSupport.h"

#include <gtest/gtest.h>

TEST(PaintedAIRowsTest, DialogRowFollowsTheDialogsName)
{
    auto dialog = std::make_shared<AIDialog>(L"First");
    PaintedAIDialog row(dialog, true, THEME_PIN_ENTITY);
    EXPECT_EQ(row.getLabel(), "First");
    // The row is not told about the new name; the next getLabel() has to pick it up from the
    // dialog.
    dialog->setName(L"Renamed");
    EXPECT_EQ(row.getLabel(), "Renamed");
    EXPECT_EQ(row.getMemoableShPtr(), dialog);
    EXPECT_EQ(row.getTagSet(), 0x307u);
    const std::unique_ptr<PaintedAIDialog> copy(row.clone());
    EXPECT_EQ(copy->getDialog().lock(), dialog);
    EXPECT_TRUE(copy->isWithClose());

    // A row may be built without a dialog; the label is then empty and the memoable null.
    PaintedAIDialog empty(std::weak_ptr<AIDialog>(), false, THEME_LIGHT_ENTITY);
    EXPECT_EQ(empty.getLabel(), "");
    EXPECT_EQ(empty.getMemoableShPtr(), nullptr);
}

TEST(PaintedAIRowsTest, MetaInfoRowShowsTheSourceLabel)
{
    TextTable texts{{"AI_SYSTEM_PROMPT", "System prompt"}};
    const auto project = ProjectRegistry::create();
    auto info = std::make_shared<AIMetaInfo>(1, "M", "", "1", "0.5", project);
    PaintedAIMetaInfo row(info, true, THEME_PIN_ENTITY);
    EXPECT_EQ(row.getLabel(), "M System prompt") << "the name stands in for an empty model";
    EXPECT_EQ(row.getMemoableShPtr(), nullptr) << "also while the record exists";
    EXPECT_EQ(row.getTagSet(), (std::uint64_t{1} << 40) | 0x107);
    const std::unique_ptr<PaintedAIMetaInfo> copy(row.clone());
    EXPECT_EQ(copy->getAIMetaInfo().lock(), info);
    // This drops the last owning pointer, as the row and its copy hold only weak ones.
    info.reset();
    EXPECT_EQ(row.getLabel(), "");
}
