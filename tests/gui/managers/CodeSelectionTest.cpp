// The click rules of the code system without a window: a recorder stands in for the panel.
#include "gui/managers/CodeSelection.h"
#include "gui/managers/CodeManagerMode.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CodeManagerMode;

/// Records what the rules ask of the panel: announcements as letters (S select, C click,
/// O open) and the marked rows.
class Recorder : public CodeSelectionView {
public:
    void announce(CodeManagerAction action) override
    {
        // An announcement the rules are not expected to make becomes "?", which makes the
        // comparison of the log fail.
        log += action == CodeManagerAction::SELECT_CODE ? 'S'
               : action == CodeManagerAction::OPEN_CODE ? 'O'
                                                        : '?';
    }
    // A request to code arrives through this call and not through announce, but goes into the same
    // log so that its order among the announcements is kept.
    void codeClicked(const std::shared_ptr<Code>&) override { log += 'C'; }
    void markRow(const std::shared_ptr<Code>&, bool) override {}
    void unmarkAllRows() override {}
    // Lets the rules recognise the memo row. While memo is null, no real code matches.
    bool isMemoCode(const std::shared_ptr<Code>& code) const override { return code == memo; }

    std::string log;
    std::shared_ptr<Code> memo;
};

class CodeSelectionTest : public ::testing::Test {
protected:
    // The project is created by its member initializer, so it already exists when this body adds
    // codes to it.
    CodeSelectionTest()
    {
        for (const wchar_t* name : {L"A", L"B"}) {
            CodeRegistry::create(project->getRootCode(), name, -1, false);
            codes.push_back(CodeRegistry::getRecent());
        }
        recorder.memo = project->getMemoCode();
    }
    ~CodeSelectionTest() override { ProjectRegistry::remove(project); }

    // Joins the names in selection order, so a comparison also checks the order. The entries are
    // weak pointers, but the fixture's own list keeps its codes alive and lock() succeeds.
    std::string selectedNames(const CodeSelection& selection) const
    {
        std::string names;
        for (const auto& code : selection.getSelection()) {
            names += wxString(code.lock()->getName()).ToStdString();
        }
        return names;
    }
    /// 'A', 'B' or 'M' (the memo code).
    std::shared_ptr<Code> byLetter(char letter) const
    {
        // Only A and B have an entry in the list: 'B' - 'A' gives index 1. Another letter except M
        // would read past its end.
        return letter == 'M' ? project->getMemoCode()
                             : codes[static_cast<std::size_t>(letter - 'A')];
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::vector<std::shared_ptr<Code>> codes;
    // A member, so it outlives the CodeSelection objects that tests create as locals on top of it.
    Recorder recorder;
};

// One row of the table: a mode, the clicks made in it, and the selection and log expected at the
// end.
struct SelectionCase {
    const char* what;
    int mode;
    /// Clicks in order: a letter per code, lower case for a double click.
    const char* clicks;
    const char* selected;
    const char* announced;
};

}  // namespace

TEST_F(CodeSelectionTest, ClicksSelectCodeOrOpenByMode)
{
    // Two rows traced: "ABA" with toggling selects A, adds B and removes A, leaving "B" after
    // three "S". In "ABa" the final double click on A first announces the opening, then drops B,
    // so the log is "SSOS" and "A" remains.
    const SelectionCase cases[] = {
        {"after construction a single click selects alone", DEFAULT, "AB", "B", "SS"},
        {"text view: a single click changes nothing", SINGLE_SELECTION | DOUBLE_CLICK_OPENS, "A",
         "", ""},
        {"text view: a double click opens and selects alone", SINGLE_SELECTION | DOUBLE_CLICK_OPENS,
         "a", "A", "OS"},
        {"coding mode: a click asks to code, selects nothing", DEFAULT | CODING, "A", "", "C"},
        {"coding mode: a double click does nothing", DEFAULT | CODING, "a", "", ""},
        {"multiple selection toggles", MULTI_SELECTION | CLICK_SELECTS, "ABA", "B", "SSS"},
        {"single selection: clicking the selected code empties", SINGLE_SELECTION | CLICK_SELECTS,
         "AA", "", "SS"},
        {"single selection: a double click on one of two leaves it alone",
         MULTI_SELECTION | CLICK_SELECTS | DOUBLE_CLICK_OPENS, "ABa", "A", "SSOS"},
        {"memo rows locked: a single click changes nothing and announces nothing",
         MULTI_SELECTION | CLICK_SELECTS | MEMO_ROWS_LOCKED | DOUBLE_CLICK_OPENS, "M", "", ""},
        {"memo rows locked: a double click still opens and selects",
         MULTI_SELECTION | CLICK_SELECTS | MEMO_ROWS_LOCKED | DOUBLE_CLICK_OPENS, "m", "M", "OS"},
        {"no selection bits: a click announces without selecting", CLICK_SELECTS, "A", "", "S"},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, so no selection carries over from the row before.
        CodeSelection selection(recorder);
        selection.setMode(c.mode);
        // The recorder is shared by all rows, so it is emptied once the mode is set and holds only
        // what the clicks cause.
        recorder.log.clear();
        for (const char* click = c.clicks; *click != '\0'; ++click) {
            // The cast matters because islower and toupper are undefined for negative char values.
            const bool doubleClick = std::islower(static_cast<unsigned char>(*click)) != 0;
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*click)));
            // A double click is passed as one call with the count 2, with no single click sent
            // ahead of it.
            selection.handleClickOnEntity(byLetter(letter), doubleClick ? 2 : 1);
        }
        std::string selected;
        for (const auto& code : selection.getSelection()) {
            // The memo code is written as M whatever its name is, to match the letters of the
            // table.
            selected += code.lock() == project->getMemoCode()
                            ? "M"
                            : wxString(code.lock()->getName()).ToStdString();
        }
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(recorder.log, c.announced);
    }
}

TEST_F(CodeSelectionTest, TwoSelectedInSingleModeAClickDeselectsOnlyTheClickedOne)
{
    CodeSelection selection(recorder);
    selection.setMode(SINGLE_SELECTION | CLICK_SELECTS);
    selection.doSelect(codes[0], true);
    // doSelect adds to the selection even in single mode, which is how two codes come to be
    // selected here.
    selection.doSelect(codes[1], true);
    selection.handleClickOnEntity(codes[0], 1);
    EXPECT_EQ(selectedNames(selection), "B");
    // The one "S" belongs to the click; the two doSelect calls announced nothing.
    EXPECT_EQ(recorder.log, "S");
}

TEST_F(CodeSelectionTest, OpeningSelectsOnlyTheCodeInSingleModeAndAddsInMultipleMode)
{
    struct OpenCase {
        int mode;
        const char* selected;
    };
    // Both modes start with A selected and then open B: single mode replaces A, multiple mode
    // appends to give "AB".
    for (const OpenCase& c : {OpenCase{SINGLE_SELECTION, "B"}, OpenCase{MULTI_SELECTION, "AB"}}) {
        SCOPED_TRACE(c.mode);
        CodeSelection selection(recorder);
        selection.setMode(c.mode);
        selection.doSelect(codes[0], true);
        recorder.log.clear();
        selection.select(codes[1]);
        EXPECT_EQ(selectedNames(selection), c.selected);
        // The opening is announced before the change of selection, in both modes.
        EXPECT_EQ(recorder.log, "OS");
    }
}
