// Transcripts whose speaker ranges another tool wrote a little off their marks, or counted in
// other units: every turn keeps the speaker it was written with through the opening, a save
// and the next opening, and what cannot be matched is named, never given to a neighbour.
#include "commands/CommandRegistry.h"
#include "commands/ProjectSnapshotCommand.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "import/LoadResult.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a transcript in memory, writes it as project XML whose speaker ranges are shifted,
// miscounted, dropped, doubled or reordered, and checks what the loader makes of them. Transcript
// holds the true mark, end and speaker of each turn, FileRange what the file claims instead, and
// projectFile joins both into one file. The fixture opens that file into a new project, reads the
// speakers back mark by mark and saves through a snapshot. One test expects the complete list of
// speakers over two openings and two saves; the other expects exact numbers of lost marks and
// unused ranges.
const wchar_t* const SPEAKERS[] = {L"Anna", L"Ben", L"Cora"};

/// How the turns of the written transcript are laid out.
enum class Layout {
    PARAGRAPHS,   ///< each turn a paragraph of its own
    EMPTY_TURNS,  ///< every tenth turn a mark alone in its paragraph
    MARKS_APART,  ///< every tenth turn a mark right before the next turn's mark
};

/// How the writer counted positions.
enum class Units { CHARACTERS, CR_LF, UTF8 };

// Positions are indexes into Transcript::content. The end is exclusive and lies behind the turn's
// paragraph break, so the end of one turn is the mark of the next.
struct Turn {
    int mark;
    int end;
    int speaker;
};

/// A transcript of `count` turns of three speakers, with runs of one speaker, after a
/// paragraph without a mark; each turn's text names its number.
struct Transcript {
    std::wstring content;
    std::vector<Turn> turns;

    // The opening line has 71 characters and a break, so turn 0 has its mark at 72. Its words
    // "turn 0 so we went on" take 20 characters and the break one more, which puts the mark of
    // turn 1 at 94. No break follows the last turn, so that turn ends at the content's size.
    Transcript(int count, Layout layout, bool nonAscii)
    {
        content = L"Interview of the third of May, recorded in the canteen after the shift.";
        content += PAR_CHAR;
        // The speaker formula gives turns 0 to 9 the speakers 1, 0, 0, 1, 1, 1, 2, 0, 2, 0.
        // Neighbours with the same speaker matter: their ranges must stay apart, while a change of
        // speaker shows a range that slipped to the next turn.
        for (int k = 0; k < count; ++k) {
            const int mark = static_cast<int>(content.size());
            content += PERSON_CHAR;
            // Turns 9, 19, 29 and so on lose their words. The last turn is exempt, so the content
            // ends with words and not with a bare mark.
            const bool alone = k % 10 == 9 && layout != Layout::PARAGRAPHS && k + 1 < count;
            if (!alone) {
                content += L"turn " + std::to_wstring(k) + L" ";
                content +=
                    nonAscii ? L"Gr\u00fc\u00dfe aus K\u00f6ln, \u4f60\u597d" : L"so we went on";
                // The filler runs from 0 to 12 characters, so turns differ in length and a shifted
                // range cannot be matched by a fixed distance between marks.
                content += std::wstring(static_cast<std::size_t>(k * 7 % 13), L'x');
            }
            // An empty turn is two characters long with its break and one without it. In the
            // second form the next mark follows directly.
            if (k + 1 < count && !(alone && layout == Layout::MARKS_APART)) {
                content += PAR_CHAR;
            }
            // Runs: the speaker changes at every third turn or so, sometimes to the same one.
            const int speaker = (k / 3 + (k % 7 == 0 ? 1 : 0)) % 3;
            turns.push_back({mark, 0, speaker});
        }
        // The ends need a second pass, since the mark of the next turn is not known while a turn
        // is being written.
        for (std::size_t k = 0; k < turns.size(); ++k) {
            turns[k].end =
                k + 1 < turns.size() ? turns[k + 1].mark : static_cast<int>(content.size());
        }
    }

    /// Each position (and the end) in the writer's units.
    std::vector<long> positionsIn(Units units) const
    {
        // Holds one entry more than the content has characters, because the end of the last turn
        // is looked up here too. With CR LF, turn 0 has one break before it and starts at 73
        // instead of 72; turn 1999 in the plain layout has 2000 breaks before it and starts 2000
        // too high. The error grows through the text, unlike a fixed shift.
        std::vector<long> at;
        long position = 0;
        for (const wchar_t c : content) {
            at.push_back(position);
            if (c == PAR_CHAR) {
                position += units == Units::CR_LF ? 2 : 1;
            } else if (units == Units::UTF8) {
                // The non-ASCII words have 18 characters but 25 bytes, so each turn adds at least
                // seven to the drift.
                position += wxString(wxUniChar(c)).utf8_string().size();
            } else {
                ++position;
            }
        }
        at.push_back(position);
        return at;
    }
};

/// A range of the file: start and length in the writer's units, and the speaker.
struct FileRange {
    long start;
    long length;
    int speaker;
};

/// A project file of one text whose speaker ranges are `ranges`, in that order.
std::string projectFile(const Transcript& transcript, const std::vector<FileRange>& ranges)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion><q7:persons>";
    for (int s = 0; s < 3; ++s) {
        out << "<q7:person id=\"per_" << s << "\" name=\"" << wxString(SPEAKERS[s]).utf8_string()
            << "\" document=\"Interview\"/>";
    }
    out << "</q7:persons><q7:metaInfos>";
    for (int s = 0; s < 3; ++s) {
        out << "<q7:PersonMetaInfo id=\"mi_" << s << "\" person=\"per_" << s << "\"/>";
    }
    out << "</q7:metaInfos><q7:texts><q7:text id=\"Interview\" title=\"Interview\"><q7:content>";
    // The null escape character turns off wxSplit's escaping, so a backslash would stay an
    // ordinary character. The paragraphs go into the XML unescaped, so transcript text must not
    // contain markup characters such as an ampersand.
    for (const wxString& paragraph : wxSplit(wxString(transcript.content), PAR_CHAR, '\0')) {
        out << "<q7:p>" << paragraph.utf8_string() << "</q7:p>";
    }
    out << "</q7:content><q7:metaInfoRanges>";
    // Ids come from the place in the list, so a range that is given twice still has an id of its
    // own.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        out << "<q7:metaInfoRange id=\"mir_" << i << "\" start=\"" << ranges[i].start
            << "\" length=\"" << ranges[i].length << "\" metaInfo=\"mi_" << ranges[i].speaker
            << "\"/>";
    }
    out << "</q7:metaInfoRanges></q7:text></q7:texts><q7:dialogs/><q7:codes/><q7:groups/>"
           "</q7:project>";
    return out.str();
}

class SpeakerRangesOfOtherWritersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        // Xerces objects must not be used after Terminate, so the wait has to come first.
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
    ~SpeakerRangesOfOtherWritersTest() override
    {
        // Holds the projects made by open(); the snapshot projects are removed in save() itself.
        for (const auto& project : m_projects) {
            ProjectRegistry::remove(project);
        }
    }

    struct Opened {
        std::shared_ptr<Text> text;
        LoadResult result;
    };

    Opened open(const boost::filesystem::path& file)
    {
        m_projects.push_back(ProjectRegistry::create());
        CommandRegistry::createCommandStack(m_projects.back());
        Q7ProjectLoader loader(m_projects.back());
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed load is recorded
        // here, and callers must check the text for null before they use it.
        EXPECT_TRUE(loader.loadProject(file));
        const auto texts = DocumentRegistry::getAllTexts(m_projects.back());
        return {texts.empty() ? nullptr : texts.front(), loader.getResult()};
    }

    /// Saves the text's project as Ctrl+S does; returns the file's bytes.
    std::string save(const std::shared_ptr<Text>& text, const std::string& name)
    {
        const auto snapshot = ProjectSnapshotCommand::createForProjectFile(text->getProject());
        snapshot->fire();
        const auto file = m_dir.path() / name;
        EXPECT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(snapshot->getSnapShotProject(), file));
        // The snapshot is a project of its own in the registry and is not in m_projects, so it has
        // to be removed here once the file is written.
        ProjectRegistry::remove(snapshot->getSnapShotProject());
        std::ifstream in(file.string(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// The speaker of each mark in text order ("" for none), by the ranges that cover it;
    /// fails where two ranges cover one mark.
    static std::vector<std::wstring> speakersOfMarks(const std::shared_ptr<Text>& text)
    {
        std::vector<std::wstring> out;
        const auto ranges = PersonRegistry::getSpeakerRanges(text);
        for (const int mark : text->getPersonCharPositions()) {
            // Collects all speakers over the mark instead of stopping at the first, so that
            // overlapping ranges are noticed.
            std::vector<std::wstring> over;
            for (const auto& range : ranges) {
                if (range->getRange().inRange(mark)) {
                    // The cast is unchecked and relies on speaker ranges carrying a
                    // PersonMetaInfo.
                    over.push_back(std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())
                                       ->getPerson()
                                       ->getName());
                }
            }
            EXPECT_LE(over.size(), 1u) << "two speakers over the mark at " << mark;
            out.push_back(over.empty() ? L"" : over.front());
            // Asks the registry's own lookup as well, which must agree with the search through the
            // ranges, also where there is no speaker.
            const auto person = PersonRegistry::getPerson(text, mark);
            EXPECT_EQ(person ? (*person)->getName() : L"", out.back()) << mark;
        }
        return out;
    }

    TempDir m_dir;
    std::vector<std::shared_ptr<Project>> m_projects;
};

TEST_F(SpeakerRangesOfOtherWritersTest, EveryTurnKeepsItsSpeakerThroughOpeningAndSaving)
{
    struct Case {
        const char* name;
        Layout layout;
        Units units;
        // Added to the start and the end after the conversion to the writer's units. Different
        // values for the two change the length of the range: two late with the end kept makes turn
        // 0 run from 74 with length 20 instead of from 72 with 22.
        long startMoved;
        long endMoved;
        bool nonAscii = false;
    };
    const Case cases[] = {
        {"one character late", Layout::PARAGRAPHS, Units::CHARACTERS, 1, 1},
        {"one character early", Layout::PARAGRAPHS, Units::CHARACTERS, -1, -1},
        {"two characters late", Layout::PARAGRAPHS, Units::CHARACTERS, 2, 2},
        {"two characters early", Layout::PARAGRAPHS, Units::CHARACTERS, -2, -2},
        {"five characters late", Layout::PARAGRAPHS, Units::CHARACTERS, 5, 5},
        {"fifty characters late", Layout::PARAGRAPHS, Units::CHARACTERS, 50, 50},
        {"start two late, end kept", Layout::PARAGRAPHS, Units::CHARACTERS, 2, 0},
        {"counted with CR LF line ends", Layout::PARAGRAPHS, Units::CR_LF, 0, 0},
        {"counted in UTF-8 bytes", Layout::PARAGRAPHS, Units::UTF8, 0, 0, true},
        {"empty turns, one late", Layout::EMPTY_TURNS, Units::CHARACTERS, 1, 1},
        {"empty turns, one early", Layout::EMPTY_TURNS, Units::CHARACTERS, -1, -1},
        {"marks one apart, one late", Layout::MARKS_APART, Units::CHARACTERS, 1, 1},
        {"marks one apart, one early", Layout::MARKS_APART, Units::CHARACTERS, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript transcript(2000, c.layout, c.nonAscii);
        const std::vector<long> at = transcript.positionsIn(c.units);
        std::vector<FileRange> ranges;
        std::vector<std::wstring> written;
        for (const Turn& turn : transcript.turns) {
            // Fifty characters late, turn 0 is written with start 122. That is the paragraph break
            // of turn 1, which spans 94 to 122, so the start position alone would name the wrong
            // turn. With marks one apart, the range of turn 9 moved by one starts exactly on the
            // mark of turn 10.
            const long start = at[static_cast<std::size_t>(turn.mark)] + c.startMoved;
            const long end = at[static_cast<std::size_t>(turn.end)] + c.endMoved;
            ranges.push_back({start, end - start, turn.speaker});
            written.push_back(SPEAKERS[turn.speaker]);
        }
        const auto opened =
            open(m_dir.writeFile("written.q7project", projectFile(transcript, ranges)));
        ASSERT_TRUE(opened.text);
        EXPECT_EQ(opened.text->getContent(), transcript.content) << "every mark kept";
        // Compares whole lists, so a lost or added mark fails as well as a wrong speaker.
        EXPECT_EQ(speakersOfMarks(opened.text), written);
        EXPECT_EQ(opened.result.getWarnings(), std::vector<std::string>{});

        const std::string saved = save(opened.text, "saved.q7project");
        const auto reopened = open(m_dir.path() / "saved.q7project");
        ASSERT_TRUE(reopened.text);
        EXPECT_EQ(reopened.text->getContent(), transcript.content);
        EXPECT_EQ(speakersOfMarks(reopened.text), written);
        EXPECT_TRUE(reopened.result.getWarnings().empty());
        // The first save has put the ranges on their marks, so the second opening must find
        // nothing to change.
        EXPECT_FALSE(reopened.result.changesTheFile());
        // Equal bytes show that saving is stable: opening and saving again adds no drift.
        EXPECT_EQ(save(reopened.text, "again.q7project"), saved) << "the saved file the same";
    }
}

TEST_F(SpeakerRangesOfOtherWritersTest, WhatCannotBeMatchedIsNamedAndGivenToNoOtherTurn)
{
    // Ranges two characters late, then spoilt: some left out, some given twice (the copy with
    // another speaker), or listed out of order with their starts moved back and forth.
    struct Case {
        const char* name;
        std::function<std::vector<FileRange>(const std::vector<FileRange>&)> spoil;
        // The counts follow from the 2000 turns. Indexes 3, 10, 17 up to 1998 are 286 ranges
        // dropped, and 3, 8, 13 up to 1998 are 400 ranges doubled.
        int marksWithout;
        int rangesLeftOut;
    };
    const auto everyNth =
        [](int n,
           const std::function<void(std::vector<FileRange>&, const FileRange&, bool)>& each) {
            // Captures by copy, because the returned function is called after everyNth and its
            // arguments are gone.
            return [n, each](const std::vector<FileRange>& ranges) {
                std::vector<FileRange> out;
                for (std::size_t i = 0; i < ranges.size(); ++i) {
                    // The remainder 3 can occur only for n above 3; a smaller n would spoil
                    // nothing.
                    each(out, ranges[i], i % static_cast<std::size_t>(n) == 3);
                }
                return out;
            };
        };
    const Case cases[] = {
        {"every seventh range missing",
         everyNth(7,
                  [](auto& out, const FileRange& range, bool spoilt) {
                      if (!spoilt) {
                          out.push_back(range);
                      }
                  }),
         286, 0},
        {"every fifth range doubled with another speaker",
         everyNth(5,
                  [](auto& out, const FileRange& range, bool spoilt) {
                      out.push_back(range);
                      if (spoilt) {
                          // The copy has the same start and length and follows its original
                          // directly, so position cannot tell them apart. The test expects the
                          // original to win and the copy to be counted as left out.
                          out.push_back({range.start, range.length, (range.speaker + 1) % 3});
                      }
                  }),
         0, 400},
        {"listed backwards, starts moved back and forth",
         [](const std::vector<FileRange>& ranges) {
             std::vector<FileRange> out(ranges.rbegin(), ranges.rend());
             // Comes on top of the two characters by which all ranges are late, so starts lie
             // between two early and five late. The length shrinks by the same amount, which
             // leaves the end where it was.
             const long moved[] = {0, 3, -4, 1, -1, 2};
             for (std::size_t i = 0; i < out.size(); ++i) {
                 out[i].start += moved[i % 6];
                 out[i].length -= moved[i % 6];
             }
             return out;
         },
         0, 0},
    };
    const Transcript transcript(2000, Layout::PARAGRAPHS, false);
    std::vector<FileRange> late;
    for (const Turn& turn : transcript.turns) {
        // Start and end are both two late, so the last range reaches two positions past the end of
        // the content.
        late.push_back({turn.mark + 2L, turn.end - turn.mark, turn.speaker});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened =
            open(m_dir.writeFile("spoilt.q7project", projectFile(transcript, c.spoil(late))));
        ASSERT_TRUE(opened.text);
        // Each turn still found by its words has its own speaker or none.
        const std::wstring content = opened.text->getContent();
        int without = 0;
        for (std::size_t k = 0; k < transcript.turns.size(); ++k) {
            // Looks for the words because removed marks shift all later positions. The space after
            // the number keeps "turn 1 " from matching turn 10.
            const std::size_t words = content.find(L"turn " + std::to_wstring(k) + L" ");
            ASSERT_NE(words, std::wstring::npos) << k;
            const auto person = PersonRegistry::getPerson(opened.text, static_cast<int>(words));
            if (!person) {
                ++without;
                // A turn without a speaker must have lost its mark too. The index cannot fall
                // below zero, since the opening paragraph comes before all turns.
                EXPECT_NE(content[words - 1], PERSON_CHAR) << "a mark without a speaker at " << k;
                continue;
            }
            EXPECT_EQ((*person)->getName(), SPEAKERS[transcript.turns[k].speaker]) << k;
        }
        EXPECT_EQ(without, c.marksWithout);
        // Called for the checks inside it: no two ranges over one mark, and both lookups agreeing.
        speakersOfMarks(opened.text);
        std::vector<std::string> warnings;
        // The comparison below takes order into account, with left-out ranges before removed
        // marks. Ranges that were merely moved, as in the backwards case, must give no warning.
        if (c.rangesLeftOut > 0) {
            warnings.push_back(
                LoadResult::formatUtf8("LOAD_WARNING_SPEAKER_RANGES_LEFT_OUT",
                                       {"Interview", wxString::Format("%d", c.rangesLeftOut)}));
        }
        if (c.marksWithout > 0) {
            warnings.push_back(
                LoadResult::formatUtf8("LOAD_WARNING_SPEAKER_MARKS_REMOVED",
                                       {"Interview", wxString::Format("%d", c.marksWithout)}));
        }
        EXPECT_EQ(opened.result.getWarnings(), warnings);
        EXPECT_EQ(opened.result.changesTheFile(), !warnings.empty());
    }
}

}  // namespace
