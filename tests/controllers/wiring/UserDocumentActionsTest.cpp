/*
 * Checks that a speaker can be assigned only when the global mode is transcription and the text
 * allows both person and text editing; each refusing row of the table breaks one of the three
 * conditions.
 */
#include "controllers/wiring/UserDocumentActions.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

TEST(UserDocumentActionsTest, SpeakersAreAssignedOnlyInTranscriptionModeOnEditableTexts)
{
    struct Case {
        const char* name;
        GlobalMode mode;
        bool personEditing;
        bool textEditing;
        bool expected;
    };
    const Case cases[] = {
        {"transcription, editable", GlobalMode::TRANSCRIPTION, true, true, true},
        {"analysis", GlobalMode::ANALYSIS, true, true, false},
        {"no person editing", GlobalMode::TRANSCRIPTION, false, true, false},
        {"no text editing", GlobalMode::TRANSCRIPTION, true, false, false},
    };
    const auto project = ProjectRegistry::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = std::make_shared<Text>(L"Text", project);
        text->setUserPersonEditingEnabled(c.personEditing);
        text->setUserTextEditingEnabled(c.textEditing);
        // set() returns the mode it replaces, which is put back after the check so that a row
        // cannot affect the next.
        const GlobalMode previous = GlobalModeHolder::set(c.mode);
        EXPECT_EQ(UserDocumentActions::canAssignPerson(text), c.expected);
        GlobalModeHolder::set(previous);
    }
    EXPECT_EQ(GlobalModeHolder::get(), GlobalMode::ANALYSIS) << "the default mode";
    // In this mode a refusal can only come from the missing text.
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    EXPECT_FALSE(UserDocumentActions::canAssignPerson(nullptr));
    GlobalModeHolder::set(GlobalMode::ANALYSIS);
}
