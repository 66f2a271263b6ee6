#include "gui/scaling/ScalingSizerInfo.h"

#include <wx/sizer.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ScalingSizerInfoTest, SpacerLengthFollowsTheOrientationOfItsSizer)
{
    struct Case {
        const char* name;
        std::function<wxSizer*()> makeSizer;
        wxSize want;
    };
    const Case cases[] = {
        {"vertical box", [] { return new wxBoxSizer(wxVERTICAL); }, wxSize(0, 20)},
        {"horizontal box", [] { return new wxBoxSizer(wxHORIZONTAL); }, wxSize(20, 0)},
        {"grid", [] { return new wxGridSizer(2); }, wxSize(20, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<wxSizer> sizer(c.makeSizer());
        std::vector<wxSizerItem*> spacers;
        wxSizerItem* item = sizer->AddSpacer(1);
        ScalingSizerInfo* info = ScalingSizerInfo::attachSpacer(item, sizer.get(), 10, &spacers);
        info->applySpacer(2.0, ELEMENT_STYLE_NORMAL);
        EXPECT_EQ(item->GetSpacer(), c.want);
        ASSERT_EQ(spacers.size(), 1U);
        EXPECT_EQ(spacers[0], item);
        sizer.reset();
        EXPECT_TRUE(spacers.empty());
    }
}

TEST(ScalingSizerInfoTest, SpacerUsesTheStyleAndKeepsDefaultAndHiddenState)
{
    // The list outlives the sizer, whose items leave it when they go.
    std::vector<wxSizerItem*> spacers;
    wxBoxSizer sizer(wxVERTICAL);
    wxSizerItem* item = sizer.AddSpacer(1);
    ScalingSizerInfo* info =
        ScalingSizerInfo::attachSpacer(item, &sizer, BaseSize<int>(10).xsmall(4), &spacers);
    item->Show(false);
    info->applySpacer(1.5, ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(item->GetSpacer(), wxSize(0, 6));
    EXPECT_FALSE(item->IsShown());

    info->setSize(-1);
    info->applySpacer(3.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(item->GetSpacer(), wxSize(0, -1));
}

TEST(ScalingSizerInfoTest, BorderWidthIsScaled)
{
    // The list outlives the sizer, whose items leave it when they go.
    std::vector<wxSizerItem*> borders;
    wxBoxSizer sizer(wxHORIZONTAL);
    wxSizerItem* item = sizer.Add(new wxBoxSizer(wxVERTICAL), 0, wxALL, 3);
    ScalingSizerInfo* info = ScalingSizerInfo::attachBorder(item, 5, &borders);
    info->applyBorder(1.5, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(item->GetBorder(), 8);
    info->setSize(-1);
    info->applyBorder(2.0, ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(item->GetBorder(), -1);
}

TEST(ScalingSizerInfoTest, DeletingAnItemRemovesExactlyItsEntryKeepingTheOrder)
{
    // The list outlives the sizer, whose items leave it when they go.
    std::vector<wxSizerItem*> spacers;
    wxBoxSizer sizer(wxVERTICAL);
    wxSizerItem* a = sizer.AddSpacer(1);
    wxSizerItem* b = sizer.AddSpacer(1);
    wxSizerItem* c = sizer.AddSpacer(1);
    for (wxSizerItem* item : {a, b, c}) {
        ScalingSizerInfo::attachSpacer(item, &sizer, 4, &spacers);
    }
    ASSERT_TRUE(sizer.Remove(1));  // deletes b with its record
    EXPECT_EQ(spacers, (std::vector<wxSizerItem*>{a, c}));
}

TEST(ScalingSizerInfoTest, AttachingTwiceLeavesTheItemOnceInTheList)
{
    // The list outlives the sizer, whose items leave it when they go.
    std::vector<wxSizerItem*> spacers;
    wxBoxSizer sizer(wxVERTICAL);
    wxSizerItem* item = sizer.AddSpacer(1);
    ScalingSizerInfo::attachSpacer(item, &sizer, 4, &spacers);
    ScalingSizerInfo* second = ScalingSizerInfo::attachSpacer(item, &sizer, 7, &spacers);
    EXPECT_EQ(spacers, std::vector<wxSizerItem*>{item});
    EXPECT_EQ(item->GetUserData(), second);
    EXPECT_EQ(second->getSize().getStandard(), 7);
    EXPECT_EQ(second->getOrientation(), wxVERTICAL);
}

TEST(ScalingSizerInfoTest, PreparedRecordLeavesTheListAlone)
{
    auto sizer = std::make_unique<wxBoxSizer>(wxVERTICAL);
    auto spacers = std::make_unique<std::vector<wxSizerItem*>>();
    wxSizerItem* item = sizer->AddSpacer(1);
    auto* info = ScalingSizerInfo::attachSpacer(item, sizer.get(), 4, spacers.get());
    // The owner goes first: it prepares its records and deletes its list.
    info->prepareDestroy();
    spacers.reset();
    sizer.reset();  // deletes the record, which must not touch the freed list
    SUCCEED();
}
