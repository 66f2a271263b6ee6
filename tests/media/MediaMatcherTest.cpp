/*
 * Checks which recordings in a folder are proposed for the texts of a project. The fixture creates
 * a project with named texts and fills a temporary folder with tiny files; matches() runs the
 * matcher and reduces its result to a map from text name to file name, which the tests compare. A
 * second folder holds a recording that is still in place, to show that its text is left alone.
 */
#include "media/MediaMatcher.h"
#include "data/DocumentRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <map>

namespace {

/// A project of named texts and a folder of recordings.
class MediaMatcherTest : public ::testing::Test {
protected:
    ~MediaMatcherTest() override
    {
        // The registries are static and outlive the fixture, so the texts and the project are
        // taken out here, before the next test creates its own.
        DocumentRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
    }
    std::shared_ptr<Text> text(const std::wstring& name, const std::wstring& media = L"")
    {
        auto made = DocumentRegistry::createText(name, L"x", {}, project);
        DocumentRegistry::insert(made, -1, project, false);
        // A text without media can be matched by its name alone.
        if (!media.empty()) {
            made->setMedia(Media(media));
        }
        return made;
    }
    // The tests depend on the file names, so one character of content is enough.
    std::wstring file(const std::string& name) { return folder.writeFile(name, "m").wstring(); }
    /// Text name to the file name found for it.
    std::map<std::wstring, std::wstring> matches(const std::shared_ptr<Text>& except)
    {
        std::map<std::wstring, std::wstring> result;
        for (const MediaMatch& m : MediaMatcher::findMatches(folder.path(), project, except)) {
            // Only the file name is kept, because the path of the temporary folder is not known to
            // the expectations.
            result[m.text->getName()] = boost::filesystem::path(m.mediaPath).filename().wstring();
        }
        return result;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    TempDir folder;
    TempDir elsewhere;
};

TEST_F(MediaMatcherTest, MatchesByFormerFileNameOrByTextNameIgnoringCase)
{
    file("Interview1.mp3");
    file("interview2.wav");
    file("notes.txt");
    const auto chosen = file("Interview3.wav");
    text(L"interview1");
    // The former path no longer exists; its file name interview2.wav leads to the recording in the
    // new folder.
    text(L"Interview2", L"/old/interview2.wav");
    // Interview3.wav would match this text by name, but it is the excepted one and must be missing
    // from the result.
    auto third = text(L"Interview3");
    (void)chosen;
    const auto found = matches(third);
    EXPECT_EQ(found, (std::map<std::wstring, std::wstring>{{L"interview1", L"Interview1.mp3"},
                                                           {L"Interview2", L"interview2.wav"}}));
}

TEST_F(MediaMatcherTest, AmbiguousWorkingAndExceptedTextsNeverMatch)
{
    file("a.mp3");
    file("a.wav");
    file("b.mp3");
    const auto stillThere = elsewhere.writeFile("b.mp3", "m").wstring();
    text(L"a");                // two recordings called a: ambiguous
    text(L"b", stillThere);    // its recording still exists elsewhere
    // Ignoring case, B would match b.mp3, so the exception is what keeps it out.
    auto except = text(L"B");  // the text that gets the chosen file
    EXPECT_TRUE(matches(except).empty());
}

TEST_F(MediaMatcherTest, MissingFolderOrProjectGivesNothing)
{
    text(L"a");
    EXPECT_TRUE(MediaMatcher::findMatches(folder.path() / "gone", project, nullptr).empty());
    EXPECT_TRUE(MediaMatcher::findMatches(folder.path(), nullptr, nullptr).empty());
    // Lower-casing reaches beyond ASCII, here the umlaut, and the extension is kept.
    EXPECT_EQ(MediaMatcher::toComparableName(L"ÄbC.MP3"), L"äbc.mp3");
}

}  // namespace
