/*
 * Pins the text behind the enumerations of utils/EnumNames.h, so that a change to a value's name,
 * its place or the spacing of its list fails a test. The first test walks a table with one row per
 * enumeration and compares the whole list string, the name of the last value and the empty name
 * just past it. The second asks for single names where the list text is irregular, and for numbers
 * outside the list. Both tables call toString while they are being filled, so the loops only
 * compare strings that are already stored. The tests share no state and can run in any order.
 */
#include "utils/EnumNames.h"

#include <gtest/gtest.h>

#include <wx/defs.h>  // the value names must survive the platform's macros

namespace {

// One row of the table in the first test. The rows are brace-initialised by position, so the order
// of the fields is part of the contract. Actual and expected values alternate, and several
// neighbours convert from the same kinds of argument, so swapping `list` with `lastName` would
// still compile while putting the texts in the wrong places.
struct ListCase {
    // Only a label for failure messages. It is a hand-written literal that nothing compares with
    // the enumeration used in the rest of the row, so a copied row with a stale label still passes
    // and then misleads whoever reads a later failure.
    const char* enumeration;
    // Holds the generated text as a std::string, which makes the comparison with the literal one
    // of characters. With const char* on both sides, EXPECT_EQ would compare two addresses
    // instead.
    std::string list;
    // Written out by hand, including the irregular spacing of some lists, such as "CANCELLED,
    // OK,CLOSE, OPEN". Taking it from the list string itself would make the check compare a text
    // with itself.
    const char* expectedList;
    // The name found for the highest number in use, which is the count of values minus one.
    // SwitchAction has three values, LEFT, MIDDLE and RIGHT, so its row asks for number 2. The
    // number is a plain literal in each row and does not follow the enumeration when that grows or
    // shrinks.
    std::string lastName;
    // Repeats the final entry of `expectedList` as a separate literal, so the two have to be
    // edited together when the last value of an enumeration changes.
    const char* expectedLastName;
    // The name found for the number one above the last, 3 for SwitchAction. It has to be empty,
    // which is how a row notices a value appended at the end: the old last number still has its
    // old name, but this number has gained one.
    std::string pastTheEnd;
};

}  // namespace

// To cover another enumeration, add a row and raise the expected row count below by one. That
// count only guards against rows being lost or added by accident; it cannot tell that an
// enumeration has no row. When an enumeration gains a value, its row needs the new list text, both
// numbers raised by one and the new last name. For example, a fourth value in SwitchAction moves
// the numbers from 2 and 3 to 3 and 4. The longest row, Q7XEvent, has 51 values and so asks for 50
// and 51.
TEST(EnumNamesTest, ListsKeepTheirExactTextAndNameTheirLastValue)
{
    // clang-format off
    const ListCase cases[] = {
    {"SlotResult", SlotResultString, "RESTART_HANDLING, BREAK_HANDLING, NEXT_SLOT", toString(static_cast<SlotResult>(2)), "NEXT_SLOT", toString(static_cast<SlotResult>(3))},
    {"ProjectType", ProjectTypeString, "DEFAULT, TEMP, AIDIALOG_PROMPT, FUSION_SOURCE, SNAPSHOT, AIMETAINFO_PIN", toString(static_cast<ProjectType>(5)), "AIMETAINFO_PIN", toString(static_cast<ProjectType>(6))},
    {"ProjectState", ProjectStateString, "LOADING, ACTIVE_READY, INACTIVE_READY", toString(static_cast<ProjectState>(2)), "INACTIVE_READY", toString(static_cast<ProjectState>(3))},
    {"RelationalDataAction", RelationalDataActionString, "ADDED, CHANGED, REMOVED", toString(static_cast<RelationalDataAction>(2)), "REMOVED", toString(static_cast<RelationalDataAction>(3))},
    {"HideAction", HideActionString, "HIDE", toString(static_cast<HideAction>(0)), "HIDE", toString(static_cast<HideAction>(1))},
    {"Q7ButtonAction", Q7ButtonActionString, "PRESSED, STATE_CHANGED", toString(static_cast<Q7ButtonAction>(1)), "STATE_CHANGED", toString(static_cast<Q7ButtonAction>(2))},
    {"ButtonStyle", ButtonStyleString, "COLOR, LABEL, IMAGE, IMAGE_LABEL", toString(static_cast<ButtonStyle>(3)), "IMAGE_LABEL", toString(static_cast<ButtonStyle>(4))},
    {"CodeFilterOperator", CodeFilterOperatorString, "OR, AND, NAND", toString(static_cast<CodeFilterOperator>(2)), "NAND", toString(static_cast<CodeFilterOperator>(3))},
    {"FilterAction", FilterActionString, "FILTER_CHANGED, ACTIVATE, DEACTIVATE", toString(static_cast<FilterAction>(2)), "DEACTIVATE", toString(static_cast<FilterAction>(3))},
    {"AIDialogAction", AIDialogActionString, "CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED", toString(static_cast<AIDialogAction>(4)), "MOVED", toString(static_cast<AIDialogAction>(5))},
    {"AIDialogFilterAction", AIDialogFilterActionString, "AIDIALOG_SELECTION_CHANGED", toString(static_cast<AIDialogFilterAction>(0)), "AIDIALOG_SELECTION_CHANGED", toString(static_cast<AIDialogFilterAction>(1))},
    {"Q7DialogAction", Q7DialogActionString, "CANCELLED, OK,CLOSE, OPEN", toString(static_cast<Q7DialogAction>(3)), "OPEN", toString(static_cast<Q7DialogAction>(4))},
    {"DragElementUpdaterAction", DragElementUpdaterActionString, "UPDATE", toString(static_cast<DragElementUpdaterAction>(0)), "UPDATE", toString(static_cast<DragElementUpdaterAction>(1))},
    {"DropSourceAction", DropSourceActionString, "DRAG_ELEMENT_PROVIDED, INTERNAL_DRAGGING_STARTED, INTERNAL_DRAGGING_STOPPED", toString(static_cast<DropSourceAction>(2)), "INTERNAL_DRAGGING_STOPPED", toString(static_cast<DropSourceAction>(3))},
    {"Q7CanvasAction", Q7CanvasActionString, "CANVAS_FILLED, CANVAS_LAYOUTED, CANVAS_RELAYOUTED, MOUSE_LEFT_CANVAS, LEFT_CLICK, LEFT_DOWN, LEFT_UP, MOUSE_MOVED_ON_CANVAS, MOTION_ON_PAINTED, PAINTED_ENTERED, PAINTED_LEFT, SCROLLING_RECOMMENDED", toString(static_cast<Q7CanvasAction>(11)), "SCROLLING_RECOMMENDED", toString(static_cast<Q7CanvasAction>(12))},
    {"DropDownPopupAction", DropDownPopupActionString, "HARD_SELECT, SOFT_SELECT", toString(static_cast<DropDownPopupAction>(1)), "SOFT_SELECT", toString(static_cast<DropDownPopupAction>(2))},
    {"CodeFilterAction", CodeFilterActionString, "CODE_SELECTION_CHANGED", toString(static_cast<CodeFilterAction>(0)), "CODE_SELECTION_CHANGED", toString(static_cast<CodeFilterAction>(1))},
    {"GroupFilterAction", GroupFilterActionString, "GROUP_SELECTION_CHANGED", toString(static_cast<GroupFilterAction>(0)), "GROUP_SELECTION_CHANGED", toString(static_cast<GroupFilterAction>(1))},
    {"TextFilterAction", TextFilterActionString, "TEXT_SELECTION_CHANGED", toString(static_cast<TextFilterAction>(0)), "TEXT_SELECTION_CHANGED", toString(static_cast<TextFilterAction>(1))},
    {"CustomProjectEvent", CustomProjectEventString, "ACTIVE, INACTIVE, PROJECT_CHANGED", toString(static_cast<CustomProjectEvent>(2)), "PROJECT_CHANGED", toString(static_cast<CustomProjectEvent>(3))},
    {"ExtendedMouseAction", ExtendedMouseActionString, "BEGIN_DRAG, ON_DRAG, END_DRAG", toString(static_cast<ExtendedMouseAction>(2)), "END_DRAG", toString(static_cast<ExtendedMouseAction>(3))},
    {"CodeAssignmentDlgAction", CodeAssignmentDlgActionString, "CHANGED", toString(static_cast<CodeAssignmentDlgAction>(0)), "CHANGED", toString(static_cast<CodeAssignmentDlgAction>(1))},
    {"FeatureAction", FeatureActionString, "FEATURE_DISABLED, FEATURE_ENABLED, FEATURE_AVAILABILITY_CHANGED", toString(static_cast<FeatureAction>(2)), "FEATURE_AVAILABILITY_CHANGED", toString(static_cast<FeatureAction>(3))},
    {"PersonAction", PersonActionString, "CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED", toString(static_cast<PersonAction>(4)), "MOVED", toString(static_cast<PersonAction>(5))},
    {"Q7XJobEvent", Q7XJobEventString, "CHANGED", toString(static_cast<Q7XJobEvent>(0)), "CHANGED", toString(static_cast<Q7XJobEvent>(1))},
    {"Q7XEvent", Q7XEventString, "ADD_QUOTA_FAILED, AGB_UPDATED, BEFORE_LOGIN, BULK_CREATED, JOB_CREATED, JOB_DELETED, JOB_VANISHED, JOB_STATE_CHANGED, JOB_PICKED_UP, MEDIA_VANISHED, QUOTA_ADDED, QUOTA_CHANGED, LOGGED_IN, LOGGED_OUT, LOGIN_FAILED, CREATE_JOB_FAILED, UPLOAD_JOB_FAILED, Q7REC_ERROR, USER_CREATED, VERIFICATION_PENDING, VERIFICATION_CODE_EXPIRED, VERIFICATION_CODE_WRONG, VERIFICATION_SUCCESSFUL, PASSWORD_LOSS_PENDING, PASSWORD_LOSS_FAILED, PASSWORD_LOSS_SUCCESSFUL, PASSWORD_LOSS_CODE_WRONG, PASSWORD_LOSS_CODE_EXPIRED, USER_CREDENTIALS_UPDATE_PENDING, USER_CREDENTIALS_UPDATE_FAILED, USER_CREDENTIALS_UPDATE_SUCCESSFUL, USER_CREDENTIALS_UPDATE_CODE_WRONG, USER_CREDENTIALS_UPDATE_CODE_EXPIRED, USER_CREDENTIALS_UPDATE_PROCESS_NOT_STARTED, USER_CREDENTIALS_UPDATE_TOO_MANY_REQUESTS, USER_CREDENTIALS_UPDATE_PASSWORD_POLICY_VIOLATED, USER_CREDENTIALS_UPDATE_EMAIL_NOT_POSSIBLE, CANCELLATION_PENDING, CANCELLATION_FAILED, CANCELLATION_SUCCESSFUL, CANCELLATION_CODE_WRONG, CANCELLATION_CODE_EXPIRED, CANCELLATION_PROCESS_NOT_STARTED, USER_ADDRESS_CHANGED, USER_ADDRESS_VALIDATION_FAILED, USER_ADDRESS_ALREADY_EXISTS, USER_ADDRESS_FAILED, USER_AVVS_CHANGED, USER_MESSAGES_RECEIVED, LANGUAGE_MODELS_CHANGED, USER_CHANGED", toString(static_cast<Q7XEvent>(50)), "USER_CHANGED", toString(static_cast<Q7XEvent>(51))},
    {"EditorAction", EditorActionString, "ACTIVE_SELECTION_SWITCHED, CODING_SELECTED, SELECTIONS_CREATED, SELECTIONS_CLEARED, ACTIVE, FOCUS_SET, FOCUS_KILL, TIMESTAMP_CLICKED, ALL_MEMOS_HIDDEN, ALL_MEMOS_SHOWN, INACTIVE, INSERT_TIMESTAMP, PLAY_RANGE, PLAY_ON_POS, STOP_PLAYBACK, EDITOR_CLICK_STARTED,EDITOR_CLICKED, EDITOR_TYPING, ENTER_PRESSED, CARET_MOVED_BY_USR, SEARCH_RESULTS_CHANGED, INPUT_LIMIT_CHANGED, INPUT_LIMIT_REACHED, INPUT_LIMIT_LEFT, INPUT_BLOCKED", toString(static_cast<EditorAction>(24)), "INPUT_BLOCKED", toString(static_cast<EditorAction>(25))},
    {"CodeManagerAction", CodeManagerActionString, "SELECT_CODE, CLICK_CODE, OPEN_CODE, NEW_CODE", toString(static_cast<CodeManagerAction>(3)), "NEW_CODE", toString(static_cast<CodeManagerAction>(4))},
    {"ScrollPanelWindowAction", ScrollPanelWindowActionString, "SCROLLED", toString(static_cast<ScrollPanelWindowAction>(0)), "SCROLLED", toString(static_cast<ScrollPanelWindowAction>(1))},
    {"DropTargetAction", DropTargetActionString, "ENTERED, LEFT, EXTERNAL_DROP_FINISHED, EXTERNAL_DATA_ACCEPTED, INTERNAL_DROP_FINISHED, INTERNAL_DATA_ACCEPTED", toString(static_cast<DropTargetAction>(5)), "INTERNAL_DATA_ACCEPTED", toString(static_cast<DropTargetAction>(6))},
    {"DnDAction", DnDActionString, "INTERNAL_DRAGGING_STARTED, INTERNAL_DRAGGING_STOPPED", toString(static_cast<DnDAction>(1)), "INTERNAL_DRAGGING_STOPPED", toString(static_cast<DnDAction>(2))},
    {"GroupManagerAction", GroupManagerActionString, "SELECT_GROUP, CLICK_GROUP, OPEN_GROUP, NEW_GROUP", toString(static_cast<GroupManagerAction>(3)), "NEW_GROUP", toString(static_cast<GroupManagerAction>(4))},
    {"MnemonicsAction", MnemonicsActionString, "MNEMONIC_REMOVED, MNEMONIC_ADDED, MNEMONICS_CLEARED,MNEMONICS_SET, MNEMONIC_CHANGED, MNEMONIC_MOVED", toString(static_cast<MnemonicsAction>(5)), "MNEMONIC_MOVED", toString(static_cast<MnemonicsAction>(6))},
    {"FileDropPanelAction", FileDropPanelActionString, "FILES_DROPPED", toString(static_cast<FileDropPanelAction>(0)), "FILES_DROPPED", toString(static_cast<FileDropPanelAction>(1))},
    {"TextManagerAction", TextManagerActionString, "SELECT_TEXT, OPEN_TEXT, PERSON_CLICKED, PERSON_ADDED, PERSONS_FILLED_UP, RESET", toString(static_cast<TextManagerAction>(5)), "RESET", toString(static_cast<TextManagerAction>(6))},
    {"SwitchAction", SwitchActionString, "LEFT, MIDDLE, RIGHT", toString(static_cast<SwitchAction>(2)), "RIGHT", toString(static_cast<SwitchAction>(3))},
    {"GlobalSwitchAction", GlobalSwitchActionString, "MODE_DISABLED, MODE_ENABLED, MODE_SWITCHED", toString(static_cast<GlobalSwitchAction>(2)), "MODE_SWITCHED", toString(static_cast<GlobalSwitchAction>(3))},
    {"FileHistoryAction", FileHistoryActionString, "CHANGED", toString(static_cast<FileHistoryAction>(0)), "CHANGED", toString(static_cast<FileHistoryAction>(1))},
    {"ToolBarAction", ToolBarActionString, "ON_SEARCH_BUT, ON_MEMO_BUT, ON_PINBOARD_BUT, ICON_WIDTH_CHANGED", toString(static_cast<ToolBarAction>(3)), "ICON_WIDTH_CHANGED", toString(static_cast<ToolBarAction>(4))},
    {"AIDialogManagerAction", AIDialogManagerActionString, "SELECT_AIDIALOG, CLICK_AIDIALOG, OPEN_AIDIALOG, NEW_AIDIALOG", toString(static_cast<AIDialogManagerAction>(3)), "NEW_AIDIALOG", toString(static_cast<AIDialogManagerAction>(4))},
    {"AIDialogEditDlgAction", AIDialogEditDlgActionString, "JUMP_TO_AI_DIALOG", toString(static_cast<AIDialogEditDlgAction>(0)), "JUMP_TO_AI_DIALOG", toString(static_cast<AIDialogEditDlgAction>(1))},
    {"ViewSelectorAction", ViewSelectorActionString, "VIEW_SELECTED", toString(static_cast<ViewSelectorAction>(0)), "VIEW_SELECTED", toString(static_cast<ViewSelectorAction>(1))},
    {"Q7ButtonVisibilityControllerAction", Q7ButtonVisibilityControllerActionString, "VISIBILITY_SWITCHED", toString(static_cast<Q7ButtonVisibilityControllerAction>(0)), "VISIBILITY_SWITCHED", toString(static_cast<Q7ButtonVisibilityControllerAction>(1))},
    {"SearchFilterAction", SearchFilterActionString, "START_SEARCH, ABORT_SEARCH, RESET_SEARCH, DATA_CHANGED, AUTOCODE, SEARCH_FINISHED", toString(static_cast<SearchFilterAction>(5)), "SEARCH_FINISHED", toString(static_cast<SearchFilterAction>(6))},
    {"SearchFilterResultMode", SearchFilterResultModeString, "WORD, WORD_COUNT, PARAGRAPH", toString(static_cast<SearchFilterResultMode>(2)), "PARAGRAPH", toString(static_cast<SearchFilterResultMode>(3))},
    {"FootSwitchAction", FootSwitchActionString, "FS_CONNECT, FS_DISCONNECT, FS_BUTTON", toString(static_cast<FootSwitchAction>(2)), "FS_BUTTON", toString(static_cast<FootSwitchAction>(3))},
    {"CommentSelectorAction", CommentSelectorActionString, "COMMENT_SELECTED, CLICK, CLEARED", toString(static_cast<CommentSelectorAction>(2)), "CLEARED", toString(static_cast<CommentSelectorAction>(3))},
    {"SearchAction", SearchActionString, "VALUE_CHANGED,CANCEL,NEXT,PREV,SHOWN,HIDDEN,ACTIVATE,DEACTIVATE,REPLACE,REPLACE_ALL", toString(static_cast<SearchAction>(9)), "REPLACE_ALL", toString(static_cast<SearchAction>(10))},
    {"SelectiveFilterAction", SelectiveFilterActionString, "PASSAGES_AS_CODING", toString(static_cast<SelectiveFilterAction>(0)), "PASSAGES_AS_CODING", toString(static_cast<SelectiveFilterAction>(1))},
    {"PlayerEvent", PlayerEventString, "VIDEO_ENABLED, VIDEO_DISABLED, VIDEO_RESOLUTION_CHANGED", toString(static_cast<PlayerEvent>(2)), "VIDEO_RESOLUTION_CHANGED", toString(static_cast<PlayerEvent>(3))},
    {"Q7MediaPlayerAction", Q7MediaPlayerActionString, "ACTIVE, INACTIVE, MEDIA_CLEARED, MEDIA_END_REACHED, MEDIA_LENGTH_CHANGED, MEDIA_LOADED, MEDIA_POSITION_CHANGED, MEDIA_PROVIDER_SET, MEDIA_PROVIDER_CLEARED, STATE_CHANGED", toString(static_cast<Q7MediaPlayerAction>(9)), "STATE_CHANGED", toString(static_cast<Q7MediaPlayerAction>(10))},
    {"SelectorAction", SelectorActionString, "SELECTED", toString(static_cast<SelectorAction>(0)), "SELECTED", toString(static_cast<SelectorAction>(1))},
    {"SelectiveViewPages", SelectiveViewPagesString, "SELECTION_A, SELECTION_B, COMPARISON_AB", toString(static_cast<SelectiveViewPages>(2)), "COMPARISON_AB", toString(static_cast<SelectiveViewPages>(3))},
    {"Q7SliderAction", Q7SliderActionString, "POSITION_CHANGED, SLIDING_STARTED, SLIDING_FINISHED", toString(static_cast<Q7SliderAction>(2)), "SLIDING_FINISHED", toString(static_cast<Q7SliderAction>(3))},
    {"WaveformGeneratorEvent", WaveformGeneratorEventString, "PROCEEDING_PROGRESS, NEW_WAVEFORM_DATA_AVAILABLE, FAILED_TO_GENERATE_DATA", toString(static_cast<WaveformGeneratorEvent>(2)), "FAILED_TO_GENERATE_DATA", toString(static_cast<WaveformGeneratorEvent>(3))},
    {"MediaBarAction", MediaBarActionString, "SET_NEW_TIME, CHANGE_PLAY_STATE, ACTIVATE, DEACTIVATE, MEDIA_SELECTED_WITHOUT_PROVIDER, SLIDING_STARTED, SLIDING_FINISHED", toString(static_cast<MediaBarAction>(6)), "SLIDING_FINISHED", toString(static_cast<MediaBarAction>(7))},
    {"TextViewAreaPages", TextViewAreaPagesString, "TRANSCRIPTION_TEXT, ANALYSIS_TEXT, TRANSCRIPTION_INFO, ANALYSIS_INFO, PGF_TEXT", toString(static_cast<TextViewAreaPages>(4)), "PGF_TEXT", toString(static_cast<TextViewAreaPages>(5))},
    {"Q7WSEvent", Q7WSEventString, "MSG_RECEIVED, MSG_SENDED, WS_ERROR", toString(static_cast<Q7WSEvent>(2)), "WS_ERROR", toString(static_cast<Q7WSEvent>(3))},
    {"AIStreamingClientEvent", AIStreamingClientEventString, "ERROR_RESPONSE, MESSAGE_SENT, RAW_MESSAGE_RECEIVED", toString(static_cast<AIStreamingClientEvent>(2)), "RAW_MESSAGE_RECEIVED", toString(static_cast<AIStreamingClientEvent>(3))},
    {"StreamMessageHandlerEvent", StreamMessageHandlerEventString, "BEFORE_BEGIN_OF_STREAM_HANDLING, AFTER_BEGIN_OF_STREAM_HANDLING, THINKING_STARTED, FIRST_TOKEN_RECEIVED, TOKEN_RECEIVED, AFTER_END_OF_STREAM_HANDLING, AFTER_ERROR_HANDLING", toString(static_cast<StreamMessageHandlerEvent>(6)), "AFTER_ERROR_HANDLING", toString(static_cast<StreamMessageHandlerEvent>(7))},
    {"Q7AIStreamingSupportEvent", Q7AIStreamingSupportEventString, "AI_TIMEOUT", toString(static_cast<Q7AIStreamingSupportEvent>(0)), "AI_TIMEOUT", toString(static_cast<Q7AIStreamingSupportEvent>(1))},
    {"Q7AIDlgClientEvent", Q7AIDlgClientEventString, "BEGIN_RESPONSE, END_RESPONSE, REQUEST_ABORTED, SEQUENCE_CANCELLED, REQUEST_FINISHED, SEQUENCE_STARTED", toString(static_cast<Q7AIDlgClientEvent>(5)), "SEQUENCE_STARTED", toString(static_cast<Q7AIDlgClientEvent>(6))},
    {"LLMEvent", LLMEventString, "LLMS_CHANGED", toString(static_cast<LLMEvent>(0)), "LLMS_CHANGED", toString(static_cast<LLMEvent>(1))},
    {"AIDialogViewAreaPages", AIDialogViewAreaPagesString, "DIALOG, DIALOG_RO, INFO, INFO_LOGIN_REQUIRED", toString(static_cast<AIDialogViewAreaPages>(3)), "INFO_LOGIN_REQUIRED", toString(static_cast<AIDialogViewAreaPages>(4))},
    {"AIDialogPromptPages", AIDialogPromptPagesString, "INPUT, LOGIN_REQUIRED", toString(static_cast<AIDialogPromptPages>(1)), "LOGIN_REQUIRED", toString(static_cast<AIDialogPromptPages>(2))},
    {"PinPopupAction", PinPopupActionString, "ON_ITEM_SELECT, LAST_REMOVED", toString(static_cast<PinPopupAction>(1)), "LAST_REMOVED", toString(static_cast<PinPopupAction>(2))},
    {"MainFrameAction", MainFrameActionString, "PROJECT_PATH_CHANGED, PROJECT_PATH_CHANGED_AFTER_RECOVER, SIZE_CHANGED, PPI_CHANGED", toString(static_cast<MainFrameAction>(3)), "PPI_CHANGED", toString(static_cast<MainFrameAction>(4))},
    {"LeftManagerPages", LeftManagerPagesString, "MANUAL_TRANSCRIPTION, AUTOMATIC_TRANSRIPTION, ANALYSIS_WITH_AI, ANALYSIS_WITHOUT_AI", toString(static_cast<LeftManagerPages>(3)), "ANALYSIS_WITHOUT_AI", toString(static_cast<LeftManagerPages>(4))},
    {"Q7ServiceStatusEvent", Q7ServiceStatusEventString, "STATUS_CHANGED", toString(static_cast<Q7ServiceStatusEvent>(0)), "STATUS_CHANGED", toString(static_cast<Q7ServiceStatusEvent>(1))},
    {"Q7ServerConfigEvent", Q7ServerConfigEventString, "CONFIG_CHANGED, CONFIG_RECEIVED", toString(static_cast<Q7ServerConfigEvent>(1)), "CONFIG_RECEIVED", toString(static_cast<Q7ServerConfigEvent>(2))},
    };
    // clang-format on
    EXPECT_EQ(std::size(cases), 70u);
    // The count check before this loop is an EXPECT, so a wrong count is reported and the rows are
    // still compared. The same holds inside the loop: one failing row does not hide the rows after
    // it, and a single run shows the complete set of differences.
    for (const ListCase& c : cases) {
        // The three checks below are the same source lines for each row, so without the label a
        // failure would not say which enumeration it belongs to. The trace lasts until the end of
        // the iteration. It does not cover the toString calls, which ran while the table was being
        // filled.
        SCOPED_TRACE(c.enumeration);
        // Catches changes the two name checks can miss. Swapping the first two values of
        // SwitchAction to MIDDLE, LEFT, RIGHT leaves number 2 as RIGHT and number 3 empty, so only
        // this comparison fails. It is also the one that sees spacing: adding the space in
        // "OK,CLOSE" changes the list but none of the names.
        EXPECT_EQ(c.list, c.expectedList);
        // Ties the position in the list to the numeric value. If a value were inserted before
        // RIGHT in SwitchAction, number 2 would name the inserted value; if one were removed,
        // number 2 would have no name. Either way this check fails together with the list
        // comparison.
        EXPECT_EQ(c.lastName, c.expectedLastName);
        // A number past the end gives an empty string rather than an error or the last name again.
        // Callers can therefore pass an unknown number, but they have to expect an empty text in
        // return.
        EXPECT_EQ(c.pastTheEnd, "");
    }
}

// Complements the table above by naming values through their enumerators instead of casting
// numbers. A value renamed in the header stops this test from compiling, whereas the casts above
// would still compile and fail at run time. The exceptions are the two rows for numbers that
// belong to no value.
TEST(EnumNamesTest, NamesAreExactWhateverTheSpacing)
{
    // Local to this test and smaller than ListCase, because a single name is compared here and the
    // list text plays no part.
    struct Case {
        // Stored as a std::string for the same reason as the actual values in ListCase: the
        // comparison has to look at characters, not addresses.
        std::string name;
        // Doubles as the trace label in the loop, so no separate description is needed.
        const char* expected;
    };
    // Chosen for places where a careless split of the list goes wrong. Cutting "CANCELLED,
    // OK,CLOSE, OPEN" at comma plus space would give "OK,CLOSE" for 1, "OPEN" for 2 and nothing
    // for 3. Always skipping one character after a comma would turn CLOSE into "LOSE". WORD is
    // also the start of WORD_COUNT, and REPLACE_ALL begins with its neighbour REPLACE, so a name
    // has to end exactly at its comma or at the end of the list. The last two rows try -1, below
    // the first value, and 10, one past REPLACE_ALL, which is 9.
    const Case cases[] = {
        {toString(CodeFilterOperator::NAND), "NAND"},
        {toString(SearchFilterResultMode::WORD), "WORD"},
        {toString(Q7DialogAction::OK), "OK"},
        {toString(Q7DialogAction::CLOSE), "CLOSE"},
        {toString(Q7DialogAction::OPEN), "OPEN"},
        {toString(SearchAction::REPLACE_ALL), "REPLACE_ALL"},
        {toString(SearchAction::CANCEL), "CANCEL"},
        {toString(EditorAction::EDITOR_CLICKED), "EDITOR_CLICKED"},
        {toString(MnemonicsAction::MNEMONICS_SET), "MNEMONICS_SET"},
        {toString(SlotResult::RESTART_HANDLING), "RESTART_HANDLING"},
        {toString(FeatureAction::FEATURE_AVAILABILITY_CHANGED), "FEATURE_AVAILABILITY_CHANGED"},
        {toString(static_cast<CodeFilterOperator>(-1)), ""},
        {toString(static_cast<SearchAction>(10)), ""},
    };
    // The rows are independent, and the order among them carries no meaning; new irregular names
    // can be added anywhere without touching a count.
    for (const Case& c : cases) {
        // For the two rows outside the list the expected text is empty, so their trace is blank
        // and the printed value has to tell which of them failed.
        SCOPED_TRACE(c.expected);
        // Compares the complete name, so a leftover leading space or a neighbour's text glued on
        // by a missing space fails here.
        EXPECT_EQ(c.name, c.expected);
    }
    // Checks the number given by the compiler, not one found by searching the text.
    // EDITOR_CLICK_STARTED is 15 and EDITOR_CLICKED follows it after a comma with no space, so it
    // has to be 16. Together with the row above this shows that the compiler's numbering and the
    // position in the list text agree across that comma. Inserting a value earlier in EditorAction
    // means raising this number.
    EXPECT_EQ(static_cast<int>(EditorAction::EDITOR_CLICKED), 16);
}
