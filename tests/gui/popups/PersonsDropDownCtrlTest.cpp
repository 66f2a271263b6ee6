/*
 * Checks that a drop-down of persons follows the persons of its text while commands, undo and the
 * control's own extra entry change them. The fixture makes two texts, gives the first to the
 * control and counts the text events that the control sends to the frame. Commands act on the
 * texts and the control updates its options in answer, so the tests compare titles, options and
 * the selection afterwards. The global mode is shared by the whole program, so the fixture sets it
 * and puts the former one back at the end.
 */
#include "gui/popups/PersonsDropDownCtrl.h"
#include "controllers/wiring/GlobalMode.h"
#include "gui/painted/DropDownOption.h"
#include "settings/Inits.h"
#include "support/TempDir.h"

#include "../../commands/SpeakerTexts.h"
#include "../controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

/// The texts of the persons list come from the English table.
void useEnglishTexts()
{
    // Both variables are static: the settings are prepared once however many fixtures are made,
    // and the directory they point to exists until the program ends.
    static TempDir settings;
    static bool done = false;
    if (!done) {
        done = true;
        Inits::setMainPrefs(wxString(settings.path().string() + "/"));
        Inits::setLanguage();
    }
}

/// A persons drop-down on a hidden frame, in transcription mode, over text A with the persons
/// P1 and P2; text B is another document of the project. Counts the `wxEVT_TEXT` it sends.
class PersonsDropDownTest : public SpeakerTexts {
protected:
    PersonsDropDownTest()
    {
        controlstest::logToStderr();
        useEnglishTexts();
        // Setting the mode returns the one in force before, which the destructor needs to restore
        // it.
        m_previousMode = GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
        m_a = makeText(L"aaaa", L"A");
        m_b = makeText(L"bbbb", L"B");
        m_p1 = addPerson(m_a, L"P1");
        m_p2 = addPerson(m_a, L"P2");
        m_frame = new wxFrame(nullptr, wxID_ANY, "persons");
        m_control = PersonsDropDownCtrl::create(m_frame, 77, BaseSize<int>(30));
        m_frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            // Command events travel up from child windows to their parents, so the sender is
            // checked and only events of this control count.
            if (event.GetEventObject() == m_control) {
                ++m_texts;
            }
        });
        // This comes after the persons exist and the handler is bound. The list therefore starts
        // with P1 and P2, and an event sent by this first filling would be counted.
        m_control->setDocument(m_a);
    }
    ~PersonsDropDownTest() override
    {
        m_frame->Destroy();
        // The toolkit deletes a destroyed frame later, from its event loop. Running the events
        // here lets that happen before the mode changes back.
        testsupport::waitForInputHandled();
        GlobalModeHolder::set(m_previousMode);
    }

    std::vector<wxString> titles() const
    {
        std::vector<wxString> out;
        for (const DropDownOption* option : m_control->getOptions()) {
            out.push_back(option->getTitle());
        }
        return out;
    }
    // An index beyond the list throws here instead of reading past its end.
    DropDownOption* option(std::size_t index) const { return m_control->getOptions().at(index); }
    // Taken from the control, so the comparisons of titles do not each repeat the translated text.
    wxString newEntry() const { return m_control->getNewPersonOption()->getTitle(); }

    GlobalMode m_previousMode = GlobalMode::ANALYSIS;
    std::shared_ptr<Text> m_a;
    std::shared_ptr<Text> m_b;
    std::shared_ptr<Person> m_p1;
    std::shared_ptr<Person> m_p2;
    wxFrame* m_frame = nullptr;
    PersonsDropDownCtrl* m_control = nullptr;
    int m_texts = 0;
};

}  // namespace

TEST_F(PersonsDropDownTest, RebuildsOnThePersonActionsOfItsOwnDocumentOnly)
{
    EXPECT_EQ(titles(), (std::vector<wxString>{"P1", "P2", newEntry()}));
    EXPECT_EQ(newEntry(), "+ New person");
    // The options themselves are kept and not their titles, so a rebuild that gave the same titles
    // could be noticed too.
    const std::vector<DropDownOption*> before = m_control->getOptions();

    addPerson(m_b, L"Q1");
    EXPECT_EQ(m_control->getOptions(), before) << "another document's person changes nothing";

    // With false the selection sends no text event; the count of 0 at the end of the test depends
    // on it.
    m_control->setSelection(option(1), false);
    addPerson(m_a, L"P3");
    EXPECT_EQ(titles(), (std::vector<wxString>{"P1", "P2", "P3", newEntry()}));
    EXPECT_EQ(m_control->getSelectedOption(), option(1)) << "found again by title";
    EXPECT_EQ(m_control->GetValue(), "P2");

    // A rename of the selected person loses the selection.
    PersonCommand::executeRenamePerson(m_p2, L"Paula");
    // After the rebuild the selection is looked up by its old title "P2", which is no longer in
    // the list. Nothing matches, so the field becomes empty.
    EXPECT_EQ(titles(), (std::vector<wxString>{"P1", "Paula", "P3", newEntry()}));
    EXPECT_EQ(m_control->getSelectedOption(), nullptr);
    EXPECT_EQ(m_control->GetValue(), "");
    EXPECT_EQ(m_texts, 0) << "rebuilding never notifies";
}

TEST_F(PersonsDropDownTest, NamesakesSelectTheFirstAfterARebuild)
{
    addPerson(m_a, L"P1");
    // The list is now P1, P2, P1 and the entry for a new person, so index 2 is the second P1. The
    // rebuild finds the selection by title and ends at the first match, index 0.
    m_control->setSelection(option(2), false);
    m_control->rebuildOptions();
    EXPECT_EQ(m_control->getSelectedOption(), option(0));
}

TEST_F(PersonsDropDownTest, TheNewPersonEntryCreatesTheNextPersonInOneUndoStep)
{
    // The entry itself does not become the selection. Committing it adds a person, the new option
    // at index 2 is selected in its place, and a single text event is sent.
    m_control->commitSelection(m_control->getNewPersonOption());
    EXPECT_EQ(titles(), (std::vector<wxString>{"P1", "P2", "Person 3", newEntry()}));
    EXPECT_EQ(m_control->getSelectedOption(), option(2));
    EXPECT_EQ(m_control->GetValue(), "Person 3");
    EXPECT_EQ(m_texts, 1);

    // If creating the person took several undo steps, one undo would not bring back both the old
    // list and the count of two.
    undo();
    EXPECT_EQ(titles(), (std::vector<wxString>{"P1", "P2", newEntry()}));
    EXPECT_EQ(PersonRegistry::getPersons(m_a).size(), 2U);
}

TEST_F(PersonsDropDownTest, NothingIsCommittedWhilePersonsMayNotBeAssigned)
{
    // The mode changes after the list was filled, so the options exist and it is the commit that
    // gets refused.
    GlobalModeHolder::set(GlobalMode::ANALYSIS);
    m_control->commitSelection(option(0));
    m_control->commitSelection(m_control->getNewPersonOption());
    EXPECT_EQ(m_control->getSelectedOption(), nullptr);
    EXPECT_EQ(PersonRegistry::getPersons(m_a).size(), 2U);
    EXPECT_EQ(m_texts, 0);
}

TEST_F(PersonsDropDownTest, WithoutADocumentTheListIsEmpty)
{
    m_control->setDocument(nullptr);
    // The entry for a new person is gone too, as there is no text to which a person could be
    // added.
    EXPECT_TRUE(m_control->getOptions().empty());
    EXPECT_TRUE(m_control->getPersonOptions().empty());
}
