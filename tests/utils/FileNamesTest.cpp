/*
 * Checks that each path is shortened to its file name, with just enough parent folders added to
 * tell recordings of the same name apart, and that the results keep the order of the input.
 */
#include "utils/FileNames.h"

#include <gtest/gtest.h>

TEST(FileNamesTest, RecordingsOfOneNameShowTheFoldersThatTellThemApart)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> shown;
    };
    // In the nested case one folder gives "card", "card" and "study". The third name is then
    // unique and stops growing, while the first two take one more folder and become "ward A/card"
    // and "ward B/card". A path used up to the root keeps its leading slash, and identical paths
    // stay at the bare name because no folder could separate them.
    const Case cases[] = {
        {"names of their own", {L"/rec/a.wav", L"/rec/b.wav"}, {L"a.wav", L"b.wav"}},
        {"one name in two folders",
         {L"/home/u/Day 1/ZOOM0001.WAV", L"/home/u/Day 2/ZOOM0001.WAV", L"/home/u/Day 2/x.wav"},
         {L"Day 1/ZOOM0001.WAV", L"Day 2/ZOOM0001.WAV", L"x.wav"}},
        {"one name in three folders",
         {L"/a/ZOOM0001.WAV", L"/b/ZOOM0001.WAV", L"/c/ZOOM0001.WAV"},
         {L"a/ZOOM0001.WAV", L"b/ZOOM0001.WAV", L"c/ZOOM0001.WAV"}},
        {"nested folders of one name",
         {L"/study/ward A/card/ZOOM0001.WAV", L"/study/ward B/card/ZOOM0001.WAV",
          L"/study/ZOOM0001.WAV"},
         {L"ward A/card/ZOOM0001.WAV", L"ward B/card/ZOOM0001.WAV", L"study/ZOOM0001.WAV"}},
        {"the root folder",
         {L"/ZOOM0001.WAV", L"/media/ZOOM0001.WAV"},
         {L"/ZOOM0001.WAV", L"media/ZOOM0001.WAV"}},
        {"one folder name deeper down",
         {L"/x/card/ZOOM0001.WAV", L"/card/ZOOM0001.WAV"},
         {L"x/card/ZOOM0001.WAV", L"/card/ZOOM0001.WAV"}},
        {"the same file twice", {L"/rec/a.wav", L"/rec/a.wav"}, {L"a.wav", L"a.wav"}},
        {"letter case tells names apart", {L"/a/z.wav", L"/b/Z.WAV"}, {L"z.wav", L"Z.WAV"}},
        {"doubled slashes", {L"/a//z.wav", L"/b/z.wav"}, {L"a/z.wav", L"b/z.wav"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNames::distinctNames(c.paths), c.shown);
    }
}
