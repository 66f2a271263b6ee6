#include "PlayerTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/player/MediaAssignment.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>

namespace {

using namespace playertest;

/// The folder of the assignment example: Interview1.mp3, interview2.wav and the chosen file;
/// a text named after the first, one whose former recording was the second, and the text that
/// receives the chosen file.
class MediaAssignmentTest : public PlayerFixture {
protected:
    MediaAssignmentTest()
    {
        folder = dir.path() / "recordings";
        boost::filesystem::create_directories(folder);
        for (const char* name : {"Interview1.mp3", "interview2.wav", "Interview3.wav"}) {
            dir.writeFile(std::string("recordings/") + name, "m");
        }
        first = text(L"interview1");
        second = text(L"Interview2", L"/old/interview2.wav");
        third = text(L"Interview3");
    }
    std::wstring in(const char* name) const { return (folder / name).wstring(); }
    /// Assigns the chosen file to the third text, answering the question with `answer` (none:
    /// the question must not come).
    bool assign(std::optional<int> answer)
    {
        bool asked = false;
        dialogtest::WhenShown<MessageDlg> reply([&](MessageDlg* dialog) {
            asked = true;
            dialog->close(answer.value_or(MediaAssignment::SKIP));
        });
        MediaAssignment::assignMedia(nullptr, third, in("Interview3.wav"));
        return asked;
    }

    boost::filesystem::path folder;
    std::shared_ptr<Text> first;
    std::shared_ptr<Text> second;
    std::shared_ptr<Text> third;
};

TEST_F(MediaAssignmentTest, MatchingRecordingsGoInWithTheChosenOneAndOneUndoTakesAllBack)
{
    EXPECT_TRUE(assign(MediaAssignment::ASSIGN));
    EXPECT_EQ(third->getMedia().getMediaPath(), in("Interview3.wav"));
    EXPECT_EQ(first->getMedia().getMediaPath(), in("Interview1.mp3"));
    EXPECT_EQ(second->getMedia().getMediaPath(), in("interview2.wav"));

    CommandRegistry::undo(project);
    EXPECT_TRUE(third->getMedia().getMediaPath().empty());
    EXPECT_TRUE(first->getMedia().getMediaPath().empty());
    EXPECT_EQ(second->getMedia().getMediaPath(), L"/old/interview2.wav");
}

TEST_F(MediaAssignmentTest, SkippingAssignsOnlyTheChosenFileAndARememberedSkipAsksNoMore)
{
    EXPECT_TRUE(assign(MediaAssignment::SKIP));
    EXPECT_EQ(third->getMedia().getMediaPath(), in("Interview3.wav"));
    EXPECT_TRUE(first->getMedia().getMediaPath().empty());

    // "Skip" remembered: the folder is not even searched.
    third->setMedia(Media());
    mainPrefs->ChangePref(PREFID_ASSIGN_FOUND_MEDIA_HINT + PREFSUFFIX_HINT_ACTION,
                          MediaAssignment::SKIP);
    mainPrefs->ChangePref(PREFID_ASSIGN_FOUND_MEDIA_HINT, true);
    EXPECT_FALSE(assign(std::nullopt));
    EXPECT_EQ(third->getMedia().getMediaPath(), in("Interview3.wav"));
    EXPECT_TRUE(first->getMedia().getMediaPath().empty());

    // "Assign" remembered: assigned without asking.
    mainPrefs->ChangePref(PREFID_ASSIGN_FOUND_MEDIA_HINT + PREFSUFFIX_HINT_ACTION,
                          MediaAssignment::ASSIGN);
    EXPECT_FALSE(assign(std::nullopt));
    EXPECT_EQ(first->getMedia().getMediaPath(), in("Interview1.mp3"));
}

}  // namespace
