/*
 * Checks that a REFI import cut into paced steps gives the same project as one done in one go, and
 * that a quit at a step ends it with WorkStopped. The suite writes one long coded interview
 * archive, which the runs share. An unpaced import sets the expected dump; a paced one inside a
 * LongWork must match it and also counts its aside runs and answers, and those counts decide where
 * the quits are placed. Imported projects are removed from the registry again, because the number
 * of projects is compared after each quit.
 */
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/RefiProjectLoader.h"
#include "import/RefiTestSupport.h"
#include "import/XmlTestSupport.h"
#include "support/RecordedWorkHooks.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace {

std::string utf8Of(const std::wstring& text)
{
    return Converter::wstr2str(text);
}

/// All that the import made of the project: each text's characters, paragraph starts,
/// timestamps, codings and speaker ranges.
std::string describeImported(const std::shared_ptr<Project>& project)
{
    // Two imports are compared through this one string, so whatever differs between them shows up
    // as a differing line in the test output.
    std::ostringstream out;
    for (const auto& text : DocumentRegistry::getAllTexts(project)) {
        out << "text " << utf8Of(text->getName()) << " " << utf8Of(text->getContent()) << "\n";
        out << "starts";
        for (const int start : text->getParaStartsRef()) {
            out << " " << start;
        }
        out << "\ntimes";
        for (const auto& [position, time] : text->getTimestampsRef()) {
            out << " " << position << "=" << time.getMillis();
        }
        std::vector<std::string> codings;
        for (const auto& coding : PassageRegistry::getCodings(text)) {
            codings.push_back(utf8Of(coding->getCode()->getName()) + " " +
                              std::to_string(coding->getRange().getStart()) + "+" +
                              std::to_string(coding->getRange().getLength()));
        }
        // Sorted so that the dump does not depend on the order in which the codings are handed
        // out.
        std::sort(codings.begin(), codings.end());
        out << "\ncodings";
        for (const std::string& coding : codings) {
            out << " " << coding;
        }
        out << "\nspeakers";
        for (const auto& range : PassageRegistry::getMetaInfoRanges(text)) {
            const auto item = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
            // A range whose meta info is no PersonMetaInfo shows as "?", so it still counts in the
            // comparison instead of being dropped.
            out << " " << (item ? utf8Of(item->getPerson()->getName()) : std::string("?")) << " "
                << range->getRange().getStart() << "+" << range->getRange().getLength();
        }
        out << "\n";
    }
    return out.str();
}

class RefiPacedImportTest : public XmlTest {
protected:
    /// A coded interview long enough that its long steps run aside: speaker labels (a speaker
    /// who goes on after a line of their own among them), written times, and codings of one
    /// code that overlap, so that they are merged.
    static void SetUpTestSuite()
    {
        // This method hides the one of XmlTest, so the base set-up has to be called by hand; the
        // tear-down does the same.
        XmlTest::SetUpTestSuite();
        std::string plain;
        std::string selections;
        int guid = 1000;
        // Each selection uses up two GUIDs, one for itself and one for its coding: 1000 and 1001,
        // then 1002 and 1003. Starting at 1000 keeps them clear of the codes 1 and 2 and the
        // source 10.
        const auto select = [&](int code, int start, int end) {
            selections += "<PlainTextSelection guid=\"" + refiGuid(guid) + "\" startPosition=\"" +
                          std::to_string(start) + "\" endPosition=\"" + std::to_string(end) +
                          "\"><Coding guid=\"" + refiGuid(guid + 1) + "\"><CodeRef targetGUID=\"" +
                          refiGuid(code) + "\"/></Coding></PlainTextSelection>";
            guid += 2;
        };
        const char* const speakers[] = {"Anna", "Ben", "Ben"};
        // The loop runs on the size of the text, not on a number of lines, so the interview stays
        // above LongWork::ASIDE_FROM when that limit changes.
        for (int i = 0; plain.size() < LongWork::ASIDE_FROM + 1000; ++i) {
            std::string line = std::string(speakers[i % 3]) + ": so we talked about the shift plan";
            if (i % 50 == 0) {
                char time[16];
                std::snprintf(time, sizeof time, " #%02d:%02d:%02d#", i / 3600 % 100, i / 60 % 60,
                              i % 60);
                line += time;
            }
            line += " and the rota\n";
            if (i % 10 == 0) {
                // The line is not yet part of the text here, so the size of the text is where the
                // line will start; it must be appended after the selections are made. Byte offsets
                // serve as character positions because the text is pure ASCII.
                const auto at = [&](const char* part) {
                    return static_cast<int>(plain.size() + line.find(part));
                };
                // "talked about the shift" and "shift plan", then "rota".
                select(1, at("talked"), at("shift") + 5);
                // Shares the word "shift" with the selection before it, under the same code, which
                // makes the overlap that has to be merged.
                select(1, at("shift"), at("plan") + 4);
                select(2, at("rota"), at("rota") + 4);
            }
            plain += line;
        }
        const std::string codes = "<CodeBook><Codes><Code guid=\"" + refiGuid(1) +
                                  "\" name=\"Shift\" isCodable=\"true\"/><Code guid=\"" +
                                  refiGuid(2) + "\" name=\"Plan\" isCodable=\"true\"/>" +
                                  "</Codes></CodeBook>\n";
        const std::string qde =
            refiProject(codes + "<Sources><TextSource guid=\"" + refiGuid(10) +
                        "\" name=\"Interview\" plainTextPath=\"internal://" + refiGuid(10) +
                        ".txt\">" + selections + "</TextSource></Sources>\n");
        // archive() reads s_dir, so the folder has to exist before the archive is written. The
        // static pointer lets it outlive the single test; TearDownTestSuite() deletes it.
        s_dir = new TempDir;
        writeZip(
            archive(),
            {{"project.qde", qde}, {"sources/", ""}, {"sources/" + refiGuid(10) + ".txt", plain}});
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
        XmlTest::TearDownTestSuite();
    }

    static fs::path archive() { return s_dir->path() / "paced.qdpx"; }

    /// The project the archive gives when nothing is paced: every step runs here, in one go.
    static std::string unpacedProject()
    {
        // No LongWork is opened here. The check is an EXPECT since the ASSERT macros of GoogleTest
        // cannot return from a function that gives back a value.
        RefiProjectLoader loader;
        EXPECT_TRUE(loader.loadProject(archive())) << loader.getResult().message();
        const std::string project = describeImported(loader.getProject());
        ProjectRegistry::remove(loader.getProject());
        return project;
    }

    static TempDir* s_dir;
};

TempDir* RefiPacedImportTest::s_dir = nullptr;

}  // namespace

TEST_F(RefiPacedImportTest, PacedStepsGiveTheProjectOfUnpacedOnesAndAQuitAtAnyStepEndsTheImport)
{
    const std::string expected = unpacedProject();
    ASSERT_NE(expected.find("speakers Anna"), std::string::npos) << "speakers were detected";
    // The space after the number means that another timestamp follows, and it keeps 500000 from
    // matching.
    ASSERT_NE(expected.find("=50000 "), std::string::npos) << "the written times were replaced";
    ASSERT_EQ(expected.find("#00:00:50#"), std::string::npos);

    // The paced import inside a long work, aside on workers and answering at every step.
    int asideRuns = 0;
    int answers = 0;
    {
        // Both counts are copied out of the hooks before this block ends and the hooks go away.
        const RecordedWorkHooks hooks;
        LongWork reading("", LongWork::OnQuit::STOP);
        reading.setPeriod(std::chrono::milliseconds(0));
        RefiProjectLoader loader;
        ASSERT_TRUE(loader.loadProject(archive())) << loader.getResult().message();
        EXPECT_EQ(describeImported(loader.getProject()), expected);
        ProjectRegistry::remove(loader.getProject());
        asideRuns = hooks.asideRuns;
        answers = hooks.stepAnswers;
    }
    // The archive, the text, the labels, their plan, the marked text, the times: each aside.
    EXPECT_GE(asideRuns, 6);
    EXPECT_GE(answers, 100) << "the window answers between the small steps";

    struct Case {
        std::string name;
        int quitAtAside;
        int quitAtAnswer;
    };
    // Quits are counted from 1, and -1 leaves that kind of quit off. With six aside runs there are
    // six cases for them, then three for answers: the first, the middle one and the last but one.
    std::vector<Case> cases;
    for (int run = 1; run <= asideRuns; ++run) {
        cases.push_back({"a quit as aside run " + std::to_string(run) + " ends", run, -1});
    }
    // The count of the small steps between two answers goes on from the last import: one
    // answer fewer may come.
    for (const int answer : {1, answers / 2, answers - 1}) {
        cases.push_back({"a quit at answer " + std::to_string(answer), -1, answer});
    }
    const std::size_t projects = ProjectRegistry::getProjects().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedWorkHooks hooks;
        hooks.quitAtAside = c.quitAtAside;
        hooks.quitAtAnswer = c.quitAtAnswer;
        {
            // The LongWork is still open when isPacingSteps() is asked, so the answer shows that
            // the import ended its own pacing, not that the work was closed.
            LongWork reading("", LongWork::OnQuit::STOP);
            reading.setPeriod(std::chrono::milliseconds(0));
            RefiProjectLoader loader;
            EXPECT_THROW(loader.loadProject(archive()), WorkStopped);
            EXPECT_FALSE(LongWork::isPacingSteps()) << "the paced steps ended with the import";
            // The caller drops what was read.
            ProjectRegistry::remove(loader.getProject());
        }
        EXPECT_EQ(ProjectRegistry::getProjects().size(), projects);
        if (c.quitAtAside > 0) {
            EXPECT_EQ(hooks.asideRuns, c.quitAtAside) << "nothing is run aside after the quit";
        } else {
            EXPECT_EQ(hooks.stepAnswers, c.quitAtAnswer) << "no step after the quit";
        }
    }
    // What the quits left behind does not change the next import.
    EXPECT_EQ(unpacedProject(), expected);
}
