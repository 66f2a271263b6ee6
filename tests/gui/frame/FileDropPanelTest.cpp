// The file drop target as GTK calls it.
#include "gui/frame/FileDropPanel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

// Connects itself on construction and stores a copy of the names at each drop, so a later reset of
// the panel leaves the record intact. The vector's length is the number of notifications.
struct DropListener {
    explicit DropListener(FileDropPanel& panel) : drop(panel)
    {
        drop.connectFileDropPanelAction(FileDropPanelAction::FILES_DROPPED,
                                        &DropListener::onDropped, this);
    }
    SlotResult onDropped(FileDropPanelActionSlotData data)
    {
        EXPECT_EQ(data.source, static_cast<FileDropPanelActionObserveable*>(&drop));
        seen.push_back(drop.getFileNames());
        return SlotResult::NEXT_SLOT;
    }

    FileDropPanel& drop;
    std::vector<wxArrayString> seen;
};

TEST(FileDropPanelTest, ADropAnnouncesTheNamesAndResetEmptiesThem)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drop");
    auto* panel = new FileDropPanel(frame, 208);
    // The window takes ownership of its drop target, so the panel is released with the frame and
    // must not be deleted here.
    frame->SetDropTarget(panel);
    EXPECT_EQ(panel->getWindow(), frame);
    EXPECT_EQ(panel->getId(), 208);
    EXPECT_TRUE(panel->areComponentsReady());
    DropListener listener(*panel);

    wxArrayString names;
    // The last name has a character outside ASCII, which FromUTF8 converts independently of the
    // locale.
    for (const char* name : {"/home/a/interview 1.docx", "/home/a/b.q7p", "/tmp/ü.mp3"}) {
        names.Add(wxString::FromUTF8(name));
    }
    wxFileDropTarget* target = panel;
    EXPECT_TRUE(target->OnDropFiles(10, 20, names));
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], names);
    EXPECT_EQ(panel->getFileNames(), names);
    EXPECT_EQ(panel->getData().fileNames, names);

    panel->reset();
    // Reset clears the panel's names, while the listener keeps its own copy.
    EXPECT_TRUE(panel->getFileNames().IsEmpty());
    wxArrayString one;
    one.Add("/x.txt");
    target->OnDropFiles(0, 0, one);
    EXPECT_EQ(panel->getFileNames(), one) << "the next drop replaces the names";
    frame->Destroy();
}

}  // namespace
