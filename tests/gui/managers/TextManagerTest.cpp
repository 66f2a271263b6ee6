// The text list panel on a shown window: selection and click rules per mode, new texts and
// persons with their undo steps, key tags, the end of a text import, reordering and merging.
#include "gui/managers/TextManager.h"
#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManagerMode.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "ManagerScreenshots.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>

namespace {

using scrolltest::movePointer;
using scrolltest::pumpUntil;

/// Records the panel's announcements as letters: S select, O open, P person clicked, A person
/// added, F persons filled up, R reset.
class TextActionLog {
public:
    // Connecting and disconnecting walk the same table with the same object pointer, so each slot
    // connected here is disconnected again. The panel must outlive the log, because the destructor
    // still calls it; a log that is local to a test ends before the fixture destroys the frame.
    explicit TextActionLog(TextManager* manager) : m_manager(manager)
    {
        for (const auto& [action, slot] : slots()) {
            m_manager->connectTextManagerAction(action, slot, this);
        }
    }
    ~TextActionLog()
    {
        for (const auto& [action, slot] : slots()) {
            m_manager->disconnectTextManagerAction(action, slot, this);
        }
    }
    // A copy would carry its own address, which was never connected, and would try to disconnect
    // it in its destructor.
    TextActionLog(const TextActionLog&) = delete;
    TextActionLog& operator=(const TextActionLog&) = delete;

    SlotResult onSelect(TextManagerActionSlotData) { return add('S'); }
    SlotResult onOpen(TextManagerActionSlotData) { return add('O'); }
    SlotResult onPerson(TextManagerActionSlotData) { return add('P'); }
    SlotResult onAdded(TextManagerActionSlotData) { return add('A'); }
    SlotResult onFilled(TextManagerActionSlotData) { return add('F'); }
    SlotResult onReset(TextManagerActionSlotData) { return add('R'); }

    std::string log;

private:
    using Slot = SlotResult (TextActionLog::*)(TextManagerActionSlotData);
    // The one place that ties an action to its handler. A further action needs an entry here and a
    // handler with a letter of its own; the constructor and destructor then pick it up by
    // themselves.
    static std::vector<std::pair<TextManagerAction, Slot>> slots()
    {
        return {{TextManagerAction::SELECT_TEXT, &TextActionLog::onSelect},
                {TextManagerAction::OPEN_TEXT, &TextActionLog::onOpen},
                {TextManagerAction::PERSON_CLICKED, &TextActionLog::onPerson},
                {TextManagerAction::PERSON_ADDED, &TextActionLog::onAdded},
                {TextManagerAction::PERSONS_FILLED_UP, &TextActionLog::onFilled},
                {TextManagerAction::RESET, &TextActionLog::onReset}};
    }
    // Letters are appended in the order in which the slots are called, so a test can compare a
    // whole sequence: an opening followed by a selection reads "OS".
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    TextManager* m_manager;
};

// A shown panel with a project and an undo stack of its own. GoogleTest builds a new fixture for
// each test, so every test starts with a new project, while the global mode, the preferences and
// the hotkeys outlive it and have to be put back.
class TextManagerTest : public ::testing::Test {
protected:
    // The project comes from its member initialiser and exists before this body. Preferences,
    // language, active project and undo stack are in place before the panel is created, and the
    // panel is initialised after the frame has been shown and laid out.
    TextManagerTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "texts", wxPoint(40, 40), wxSize(360, 640));
        manager =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        manager->initManager();
        controlstest::waitUntilShown(frame);
    }
    ~TextManagerTest() override
    {
        // The mode is global and some tests switch it to transcription. Left like that, newText()
        // in a later test could add persons where the analysis mode is expected to add none.
        GlobalModeHolder::set(GlobalMode::ANALYSIS);
        frame->Destroy();
        // The frame is deleted from the event loop and not by Destroy() itself, so events are
        // handled before the stack and the project go.
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Puts the text into the registry without going through newText(), so it gets no persons, not
    // even in transcription mode. The tests that number persons from 1 depend on this.
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    // Each call executes a command of its own. The new person is then read back as the most recent
    // one of the project, so nothing may create another person in between.
    std::shared_ptr<Person> addPerson(const std::shared_ptr<Text>& text, const std::wstring& name)
    {
        PersonCommand::createNewPersonCommand(name, text)->execute();
        return PersonRegistry::getRecent(project);
    }
    std::vector<std::wstring> titles() const
    {
        std::vector<std::wstring> out;
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            out.push_back(text->getName());
        }
        return out;
    }
    std::vector<std::wstring> names(const std::shared_ptr<Text>& text) const
    {
        std::vector<std::wstring> out;
        for (const auto& person : PersonRegistry::getPersons(text)) {
            out.push_back(person->getName());
        }
        return out;
    }
    std::vector<int> selectedIds() const
    {
        std::vector<int> out;
        for (const auto& text : manager->getSelections()) {
            // The selections are held weakly. A text that is gone is listed as -1 instead of being
            // skipped, so the list keeps its length and a comparison with real ids shows the
            // difference.
            out.push_back(text.lock() ? text.lock()->getId() : -1);
        }
        return out;
    }
    /// The screen point in the body of the row of the business id.
    wxPoint onScreen(int businessId)
    {
        // An id is taken for a text first and for a person only if no text row is found.
        Painted* row = manager->findTextRow(businessId);
        if (row == nullptr) {
            row = manager->findPersonRow(businessId);
        }
        const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
            PaintedScope(row, wxRect(), SCOPE_FULL));
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a point. After a failure the code goes on with an empty rectangle.
        EXPECT_TRUE(scope.has_value());
        const wxRect rect = scope ? scope->getRect() : wxRect();
        // Aims a third across and half way down: a row at (0, 100) that is 300 wide and 24 high
        // gives (100, 112). The point is virtual until the canvas turns it into a screen position
        // for the pointer.
        return manager->getCanvas()->virtualToScreenPos(rect.GetPosition() +
                                                        wxPoint(rect.width / 3, rect.height / 2));
    }
    // Comes before the other members, so the settings folder is removed only after they are gone.
    TempDir m_settings;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    TextManager* manager = nullptr;
    wxUIActionSimulator simulator;
};

/// Sets a main preference for the life of the object.
class TextPrefScope {
public:
    // The old value is read in the initialiser list, before the body overwrites the preference.
    TextPrefScope(const wxString& key, const wxString& value)
        : m_key(key), m_old(mainPrefs->GetPref(key))
    {
        mainPrefs->ChangePref(key, value);
    }
    // Writes the old value back even when an ASSERT leaves the test early, so later tests do not
    // inherit the change.
    ~TextPrefScope() { mainPrefs->ChangePref(m_key, m_old); }
    // Two copies would both write the old value back, and the one that lives longer could undo a
    // change made in between.
    TextPrefScope(const TextPrefScope&) = delete;
    TextPrefScope& operator=(const TextPrefScope&) = delete;

private:
    wxString m_key;
    wxString m_old;
};

}  // namespace

// Plays sequences of clicks through selectTextByMode() and compares both the selection and the
// announcements. In the search view, clicks on A, B and A select A, then A and B, then B alone,
// with one S for each click. In the text view a second click on A changes nothing and so adds no
// S.
TEST_F(TextManagerTest, ClickRulesFollowTheModeOfTheView)
{
    auto a = addText(L"A");
    auto b = addText(L"B");
    auto c = addText(L"C");
    auto d = addText(L"D");
    enum Mode { TEXT_VIEW, SEARCH_VIEW, AI_VIEW };
    struct Click {
        // Points to the local variables above, so a case names a text without holding it.
        std::shared_ptr<Text>* text;
        bool doubleClick;
    };
    struct Case {
        const char* name;
        Mode mode;
        std::vector<Click> clicks;
        std::vector<std::shared_ptr<Text>*> selected;
        std::string log;
    };
    const std::vector<Case> cases{
        {"text view: another text replaces", TEXT_VIEW, {{&a, false}, {&b, false}}, {&b}, "SS"},
        {"text view: the selected text stays, silently",
         TEXT_VIEW,
         {{&a, false}, {&a, false}},
         {&a},
         "S"},
        {"search view: clicks add",
         SEARCH_VIEW,
         {{&a, false}, {&b, false}, {&c, false}},
         {&a, &b, &c},
         "SSS"},
        {"search view: a click on a selected text removes it",
         SEARCH_VIEW,
         {{&a, false}, {&b, false}, {&a, false}},
         {&b},
         "SSS"},
        {"search view: a double click opens one text alone",
         SEARCH_VIEW,
         {{&a, false}, {&b, false}, {&c, false}, {&d, true}},
         {&d},
         "SSSS"},
        {"AI view: nothing is selected but the click is announced",
         AI_VIEW,
         {{&a, false}},
         {},
         "S"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Clears what the case before has selected, so the cases do not depend on each other.
        manager->doDeselectAll();
        if (test.mode == TEXT_VIEW) {
            manager->enableSingleSelection();
            manager->setDeselectAllowed(false);
        } else if (test.mode == SEARCH_VIEW) {
            manager->enableMutliSelection();
            manager->setDeselectAllowed(true);
        } else {
            // B is selected before the selection is switched off, and the case still expects
            // nothing selected. This shows that disableSelection() also drops a selection that
            // already exists.
            manager->select(b);
            manager->disableSelection();
        }
        EXPECT_TRUE(manager->isInMode(TextManagerMode::DEFAULT)) << "bits 8 and 16 stay";
        // Created after the mode has been set up, so the announcements of doDeselectAll() and
        // select() stay out of the log.
        TextActionLog log(manager);
        for (const Click& click : test.clicks) {
            manager->selectTextByMode(*click.text, click.doubleClick);
        }
        // Ids are compared as lists, so the order counts too: clicks on A, B and C must give
        // exactly that order.
        std::vector<int> expected;
        for (auto* text : test.selected) {
            expected.push_back((*text)->getId());
        }
        EXPECT_EQ(selectedIds(), expected);
        EXPECT_EQ(log.log, test.log);
    }
}

TEST_F(TextManagerTest, RealClicksSelectTextsAndReportPersonsWithoutChangingTheSelection)
{
    auto first = addText(L"First interview");
    auto second = addText(L"Second interview");
    auto person = addPerson(second, L"Anna");
    manager->enableSingleSelection();
    // Anna's row can be clicked only while her text is expanded. The events are handled
    // afterwards, so the points are computed from the finished layout.
    manager->expand(second, true);
    testsupport::waitForInputHandled();
    TextActionLog log(manager);

    // The click lands wherever the pointer is, so the move has to succeed first.
    ASSERT_TRUE(movePointer(simulator, onScreen(first->getId())));
    simulator.MouseClick();
    // A simulated click is handled by the event loop, so the test pumps events until the panel has
    // announced something and only then looks at the selection.
    ASSERT_TRUE(pumpUntil([&] { return !log.log.empty(); }));
    EXPECT_EQ(selectedIds(), std::vector<int>{first->getId()});
    EXPECT_EQ(manager->getLastClickedText(), first);

    // Emptied so that the next wait ends with the click on the person and not with letters left
    // over from the first one.
    log.log.clear();
    ASSERT_TRUE(movePointer(simulator, onScreen(person->getId())));
    simulator.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !log.log.empty(); }));
    EXPECT_EQ(log.log, "P");
    EXPECT_EQ(manager->getClickedPerson().lock(), person);
    EXPECT_EQ(selectedIds(), std::vector<int>{first->getId()}) << "the selection stays";
    EXPECT_EQ(manager->getLastClickedText(), first) << "so does the last clicked text";
}

TEST_F(TextManagerTest, SelectOpensFirstAndSetDataWithTheSameTextsAnnouncesNothing)
{
    auto a = addText(L"A");
    auto b = addText(L"B");
    manager->enableMutliSelection();
    TextActionLog log(manager);
    // Each select() announces the opening before the selection. Two calls therefore log "OS"
    // twice, and the multiple selection keeps both texts.
    manager->select(a);
    manager->select(b);
    EXPECT_EQ(log.log, "OSOS") << "OPEN_TEXT before SELECT_TEXT";
    EXPECT_EQ(selectedIds(), (std::vector<int>{a->getId(), b->getId()}));

    log.log.clear();
    TextManagerData reordered;
    // The same two texts in reverse order count as no change: nothing is announced, and the
    // selection keeps its old order A, B instead of taking over B, A.
    reordered.selectedTexts = {b, a};
    manager->setData(reordered);
    EXPECT_EQ(log.log, "");
    EXPECT_EQ(selectedIds(), (std::vector<int>{a->getId(), b->getId()}));

    TextManagerData other;
    // A different set of texts is announced with a single S and no O, unlike select(). The painted
    // rows must follow the new selection as well.
    other.selectedTexts = {b};
    manager->setData(other);
    EXPECT_EQ(log.log, "S");
    EXPECT_EQ(selectedIds(), std::vector<int>{b->getId()});
    EXPECT_TRUE(manager->findTextRow(b->getId())->isSelected());
    EXPECT_FALSE(manager->findTextRow(a->getId())->isSelected());
}

TEST_F(TextManagerTest, NewTextsAreTitledUniquelyOrAfterTheirMediaFile)
{
    // Taken from the language preferences, so the test does not depend on the wording of one
    // language.
    const wxString unnamed = languagePrefs->GetPref("UNNAMED_TEXT");
    // Occupies the plain title and the one with _1, so the next free title for an unnamed text
    // ends in _2.
    addText(unnamed.ToStdWstring());
    addText((unnamed + "_1").ToStdWstring());
    auto made = manager->newText(false, false, wxString());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), (unnamed + "_2").ToStdWstring());

    // The title is the file name without folder and extension. Both paths come down to "Interview
    // 7", so the second text gets the suffix _1 although folder and file type differ.
    auto first = manager->newText(false, false, "/media/Interview 7.mp3");
    auto again = manager->newText(false, false, "/other/Interview 7.wav");
    EXPECT_EQ(first->getName(), L"Interview 7");
    EXPECT_EQ(again->getName(), L"Interview 7_1") << "the registry keeps titles unique";
    // Two texts added directly and three made by newText().
    EXPECT_EQ(manager->getData().texts.size(), 5u);
    EXPECT_TRUE(PersonRegistry::getPersons(made).empty()) << "analysis mode: no persons";
}

TEST_F(TextManagerTest, InTranscriptionANewTextGetsTwoPersonsAndOneUndoRemovesEverything)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    // Turned on for this test only; the old value returns when the object goes out of scope.
    TextPrefScope turns(PREFID_PERSON_ON_ENTER, "1");
    TextActionLog log(manager);
    auto text = manager->newText(true, false, "/media/Talk.mp3");
    ASSERT_TRUE(text);
    // The first S stands for the new text, "OS" is the pair that select() announces, and F closes
    // the filling up. The two new persons bring no A of their own.
    EXPECT_EQ(log.log, "SOSF") << "created, selected, persons filled up";
    const wxString format = languagePrefs->GetPref("PERSON_NEW_NUMBERED");
    EXPECT_EQ(names(text), (std::vector<std::wstring>{wxString::Format(format, 1).ToStdWstring(),
                                                      wxString::Format(format, 2).ToStdWstring()}));
    EXPECT_TRUE(manager->isExpanded(text));
    EXPECT_EQ(text->getMediaFile(), L"/media/Talk.mp3");
    // The row must exist before it is asked whether it is displayed. As the last person of an
    // expanded text, it shows that the filling up has reached the panel.
    ASSERT_NE(manager->findPersonRow(PersonRegistry::getNthPerson(text, 2).value()->getId()),
              nullptr);
    EXPECT_TRUE(manager->findPersonRow(PersonRegistry::getNthPerson(text, 2).value()->getId())
                    ->isDisplayed());

    // One undo has to take back the text and both persons. The persons are counted over the whole
    // project, so one left behind without its text would be noticed too.
    CommandRegistry::undo();
    EXPECT_TRUE(DocumentRegistry::getAllTexts(project).empty()) << "one undo step";
    EXPECT_TRUE(PersonRegistry::getAllItems(project).empty());
    EXPECT_TRUE(manager->getData().texts.empty());
}

TEST_F(TextManagerTest, RemovingAllPersonsIsOneUndoStep)
{
    auto text = addText(L"Talk");
    // Three separate commands add the persons. If the removal were three steps as well, the single
    // undo below would bring back just one of them.
    for (const wchar_t* name : {L"Anna", L"Ben", L"Cem"}) {
        addPerson(text, name);
    }
    manager->removePersons(text);
    EXPECT_FALSE(PersonRegistry::hasPersons(text));
    // A text without persons has nothing to fold in, so its row must lose the ability to collapse.
    EXPECT_EQ(manager->findTextRow(text->getId())->isCollapsible(), false);
    CommandRegistry::undo();
    EXPECT_EQ(names(text), (std::vector<std::wstring>{L"Anna", L"Ben", L"Cem"}));
}

TEST_F(TextManagerTest, ExpansionAndTheExpandAllToggle)
{
    auto plain = addText(L"No persons");
    auto one = addText(L"One");
    auto two = addText(L"Two");
    addPerson(one, L"Anna");
    addPerson(two, L"Ben");
    manager->expand(plain, true);
    // Leaves open whether a text without persons counts as expanded. What must not happen is that
    // it is expanded and has a collapsible row at the same time.
    EXPECT_FALSE(manager->isExpanded(plain) &&
                 manager->findTextRow(plain->getId())->isCollapsible());
    EXPECT_TRUE(manager->getExpandAllToggle()->isSelected()) << "all collapsed: offers expand";

    // The toggle shows what it offers next: it is selected while the texts are collapsed and not
    // selected once they are expanded.
    manager->setAllTextsExpanded(true);
    EXPECT_FALSE(manager->findTextRow(one->getId())->isCollapsed());
    EXPECT_FALSE(manager->findTextRow(two->getId())->isCollapsed());
    EXPECT_FALSE(manager->getExpandAllToggle()->isSelected());
    manager->setAllTextsExpanded(false);
    EXPECT_TRUE(manager->findTextRow(one->getId())->isCollapsed());
    EXPECT_TRUE(manager->getExpandAllToggle()->isSelected());
}

// Tags depend on the position of a person within its own text, so several texts can show the same
// tag. The test checks them as painted, then changes a hotkey and expects the rows to follow.
TEST_F(TextManagerTest, KeyTagsMarkTheFirstTenPersonsAndFollowTheHotkeys)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    auto small = addText(L"Short talk");
    auto big = addText(L"Group discussion");
    addText(L"Notes");
    for (const wchar_t* name : {L"Interviewer", L"Anna"}) {
        addPerson(small, name);
    }
    std::vector<std::shared_ptr<Person>> persons;
    for (int i = 1; i <= 12; ++i) {
        persons.push_back(addPerson(big, L"Speaker " + std::to_wstring(i)));
    }
    // Expanded, the panel has 17 rows: three texts, the two persons of the short talk and the
    // twelve of the group. The taller frame gives them more room in the screenshot.
    frame->SetSize(wxSize(360, 900));
    manager->setAllTextsExpanded(true);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        // Positions count from 1 and the vector from 0. Persons 1 to 10 carry a tag, while 11 and
        // 12 must have an empty one.
        EXPECT_EQ(manager->findPersonRow(persons[n - 1]->getId())->getTag(),
                  TextManager::getKeyTag(n));
        EXPECT_EQ(TextManager::getKeyTag(n).empty(), n > 10);
    }
    // Keeps the pointer and the tool bars out of the picture, so the screenshot does not depend on
    // where the test before left the pointer.
    WindowCapture::movePointerAway();
    manager->disableToolBars();
    managerscreens::saveManagerScreenshot(manager, "texts-expanded");

    HotkeyManager* keys = HotkeyManager::getInstance();
    const wxString before = keys->getLabel(KEYID_PERSON_2);
    keys->setHotkey(KEYID_PERSON_2, "Ctrl+Shift+F12");
    const wxString after = keys->getLabel(KEYID_PERSON_2);
    // Makes sure that the label has really changed; otherwise the comparisons of the tags below
    // would pass without showing anything.
    EXPECT_NE(before, after);
    EXPECT_EQ(manager->findPersonRow(persons[1]->getId())->getTag(), after);
    // Anna is second in her text as Speaker 2 is in his, so the changed key has to show up on both
    // rows.
    const auto anna = PersonRegistry::getNthPerson(small, 2).value();
    EXPECT_EQ(manager->findPersonRow(anna->getId())->getTag(), after) << "every second person";
    // The hotkey manager is a single shared instance, so the changed key would otherwise stay for
    // later tests.
    keys->resetToDefaultKeys();
}

TEST_F(TextManagerTest, AnImportedTextAppearsOnceExpandedWhenTheImportEnds)
{
    int layouts = 0;
    std::shared_ptr<Text> imported;
    {
        // The context marks this chain as an import, which makes the panel hold back its rebuild
        // until the chain is through.
        CommandChain chain(project, TextManager::IMPORT_CONTEXT);
        chain.add([&] {
            // The two offsets are the starts of the two lines: "A: Hello." has nine characters and
            // the line break is the tenth, so the second line starts at 10.
            return DocumentCommand::createNewTextCommand(L"Imported", L"A: Hello.\nB: Hi.", {0, 10},
                                                         nullptr, project);
        });
        // Commands are given as functions that run during execute(). This one needs the text made
        // by the command before it, so it can look it up only at that moment, and it is also the
        // place to observe the panel in the middle of the import.
        chain.add([&] {
            imported = DocumentRegistry::getRecentText(project);
            EXPECT_TRUE(manager->isImportRunning());
            EXPECT_TRUE(manager->getData().texts.empty()) << "no rebuild during the import";
            return PersonCommand::createNewPersonCommand(L"A", imported);
        });
        chain.execute();
        // Holds the number of texts the panel lists once execute() has returned, while the chain
        // itself still exists. One entry means that the text was taken in exactly once.
        layouts = static_cast<int>(manager->getData().texts.size());
    }
    ASSERT_TRUE(imported);
    EXPECT_FALSE(manager->isImportRunning());
    EXPECT_EQ(layouts, 1);
    EXPECT_TRUE(manager->isExpanded(imported));
    // The import has added a person, so the row can be collapsed, and it must come up open.
    EXPECT_TRUE(manager->findTextRow(imported->getId())->isCollapsible());
    EXPECT_FALSE(manager->findTextRow(imported->getId())->isCollapsed());
}

// The first table runs on a single order that each case passes on to the next. A, B, C becomes B,
// C, A and then A, B, C again; the last two moves lead to the place the text already has and must
// leave the order alone.
TEST_F(TextManagerTest, DroppedTextsAndPersonsMoveAndMergedPersonsShareOneName)
{
    auto a = addText(L"A");
    auto b = addText(L"B");
    auto c = addText(L"C");
    struct Case {
        const char* name;
        std::shared_ptr<Text>* dragged;
        std::shared_ptr<Text>* neighbour;
        RelativePosition position;
        std::vector<std::wstring> order;
    };
    const std::vector<Case> cases{
        {"below the last", &a, &c, RelativePosition::AFTER, {L"B", L"C", L"A"}},
        {"above the first", &a, &b, RelativePosition::BEFORE, {L"A", L"B", L"C"}},
        {"onto its own row", &b, &b, RelativePosition::BEFORE, {L"A", L"B", L"C"}},
        {"after its predecessor", &b, &a, RelativePosition::AFTER, {L"A", L"B", L"C"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        manager->moveItem(*test.dragged, *test.neighbour, test.position);
        EXPECT_EQ(titles(), test.order);
    }

    auto anna = addPerson(a, L"Anna");
    auto ben = addPerson(a, L"Ben");
    auto other = addPerson(b, L"Cem");
    // A move between persons of different texts is refused, and the return value tells so. The
    // next call stays within one text and puts Ben before Anna.
    EXPECT_FALSE(manager->moveItem(ben, other, RelativePosition::BEFORE)) << "other text";
    EXPECT_TRUE(manager->moveItem(ben, anna, RelativePosition::BEFORE));
    EXPECT_EQ(names(a), (std::vector<std::wstring>{L"Ben", L"Anna"}));

    manager->setAllTextsExpanded(true);
    testsupport::waitForInputHandled();
    // Gives a virtual position just inside the top left corner of the person's row. It is not
    // converted to the screen, because showFusionToolBarAt() is called directly and no pointer is
    // involved. A row that is not found gives the origin.
    const auto rowAt = [&](const std::shared_ptr<Person>& person) {
        const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
            PaintedScope(manager->findPersonRow(person->getId()), wxRect(), SCOPE_FULL));
        return scope ? scope->getRect().GetPosition() + wxPoint(10, 5) : wxPoint();
    };
    EXPECT_FALSE(manager->showFusionToolBarAt(rowAt(other), ben)) << "no button on another text";
    EXPECT_FALSE(manager->showFusionToolBarAt(rowAt(ben), ben)) << "nor on the dragged person";
    EXPECT_TRUE(manager->showFusionToolBarAt(rowAt(anna), ben));
    EXPECT_TRUE(manager->getFusionToolBar()->isEnabled());

    EXPECT_TRUE(manager->fusionPersons(anna, ben, 200));
    // Checks each name that is left instead of a fixed number of persons, so it holds whether one
    // or several persons remain after the merge.
    for (const std::wstring& name : names(a)) {
        EXPECT_EQ(name, L"Anna/Ben") << "target name, slash, dragged name";
    }
    EXPECT_EQ(manager->getPersonEditDlg()->getPerson(), PersonRegistry::getNthPerson(a, 1).value());
    // Closed before the merge is undone, so the dialog is no longer open for a person that the
    // undo changes.
    manager->getPersonEditDlg()->close();
    EXPECT_FALSE(manager->showFusionToolBarAt(rowAt(anna), ben)) << "equal names do not merge";
    // Returns to Ben, Anna, the order after the move and not the one in which they were added. The
    // merge is therefore a step separate from the move.
    CommandRegistry::undo();
    EXPECT_EQ(names(a), (std::vector<std::wstring>{L"Ben", L"Anna"}));
}

TEST_F(TextManagerTest, TheEditDialogsRenameAsOneUndoStepAndIgnoreEmptyNames)
{
    auto text = addText(L"Draft");
    auto person = addPerson(text, L"Anna");
    struct Case {
        const char* name;
        // The common base class lets one loop drive both dialogs; only opening and reading the
        // current name differ and are passed in as functions.
        EntityEditDlg* dialog;
        std::function<void()> open;
        std::function<std::wstring()> current;
    };
    const std::vector<Case> cases{
        {"text", manager->getTextEditDlg(),
         [&] { manager->showTextEditDlg(text, wxDefaultPosition); },
         [&] { return text->getName(); }},
        {"person", manager->getPersonEditDlg(),
         [&] { manager->showPersonEditDlg(person, wxDefaultPosition); },
         [&] { return person->getName(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Read again for each dialog and used three times: for the name shown on opening, after
        // the empty input and after the undo.
        const std::wstring before = test.current();
        test.open();
        EXPECT_EQ(test.dialog->getNameCtrl()->GetValue().ToStdWstring(), before);
        // Both rounds close with the same argument, so the content of the name field alone makes
        // the difference between no change and a rename.
        test.dialog->getNameCtrl()->setValue(wxString());
        test.dialog->close(5100);
        EXPECT_EQ(test.current(), before) << "an empty name changes nothing";

        test.open();
        test.dialog->getNameCtrl()->setValue("Renamed");
        test.dialog->close(5100);
        EXPECT_EQ(test.current(), L"Renamed");
        // A single undo must bring back the old name, for the text as well as for the person.
        CommandRegistry::undo();
        EXPECT_EQ(test.current(), before);
    }
}
