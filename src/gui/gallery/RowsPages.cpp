// Gallery pages of the painted rows: a sample project's code system, texts with their speakers,
// groups, comments, AI rows and text substitutions, each in the light, dark and pin looks, at the
// normal and the extra-small element style.
#include "GalleryPage.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Mnemonic.h"
#include "data/Mnemonics.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMetaInfo.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedComment.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The project the pages show; it lives as long as the tool.
struct SampleProject {
    // Set by its member initialiser, so the project already exists when the constructor body hands
    // it to the registries.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> interview;
    std::shared_ptr<Text> fieldNotes;
    std::vector<std::shared_ptr<Code>> codes;  // in the order the code system shows them
    // Entry i is the depth of codes[i], with 0 for a code directly under the root. Both lists must
    // grow and shrink together.
    std::vector<unsigned> levels;
    std::shared_ptr<Code> collapsed;
    std::vector<std::shared_ptr<Person>> speakers;
    std::shared_ptr<Group> group;
    std::vector<std::shared_ptr<Memo>> comments;
    std::shared_ptr<AIDialog> dialog;
    std::shared_ptr<AIMetaInfo> metaInfo;
    std::vector<int> mnemonics;
    Styles mnemonicStyles;  // shared by the substitution rows
    // Start of the next coding in the interview. addCode() raises it by one per coding, so no two
    // codings begin at the same place. The counts below add up to 60, which uses the starts 0 to
    // 59.
    int nextCoding = 0;

    static SampleProject& get()
    {
        // Built on the first call, so no project or registry entry is made until a page that needs
        // the sample is filled. Later pages reuse the same objects.
        static SampleProject sample;
        return sample;
    }

private:
    SampleProject()
    {
        // The interview comes first because the codings, the speakers and the commented passage
        // all refer to it. Its 4000 characters leave room for the coding starts 0 to 59 and for
        // the passage at 3000.
        interview =
            DocumentRegistry::createText(L"Interview Anna", std::wstring(4000, L'x'), {0}, project);
        DocumentRegistry::insert(interview, -1, project, false);
        fieldNotes = DocumentRegistry::createText(L"Field notes, second visit",
                                                  std::wstring(500, L'x'), {0}, project);
        DocumentRegistry::insert(fieldNotes, -1, project, false);

        auto work = addCode(L"Work", nullptr, CodeColour(46, 134, 193), 12);
        addCode(L"Shift patterns", work, CodeColour(46, 134, 193), 7);
        auto stress = addCode(L"Stress at work and the ways people talk about it", work,
                              CodeColour(231, 76, 60), 23);
        addCode(L"Deadlines", stress, CodeColour(231, 76, 60), 4);
        collapsed = addCode(L"Family", nullptr, CodeColour(39, 174, 96), 5);
        addCode(L"Children", collapsed, CodeColour(39, 174, 96), 9);  // hidden: Family is collapsed
        // addCode() appended Children to both lists, so both lose their last entry to stay in
        // step. The code itself stays in the project as a child of Family, which is what gives
        // Family's row its collapse control.
        codes.pop_back();
        levels.pop_back();
        addCode(L"Leisure", nullptr, CodeColour(243, 156, 18), 0);

        for (const wchar_t* name : {L"Anna", L"Interviewer"}) {
            auto person = std::make_shared<Person>(name, interview, project);
            speakers.push_back(person);
        }
        group = std::make_shared<Group>(L"First round of interviews");

        // A passage made without a code, used as the owner of the third comment. It starts far
        // behind the codings.
        auto comment = PassageRegistry::create(interview, Range(3000, 5));
        PassageRegistry::insert(comment, false);
        // The indexes follow the addCode() calls above: 1 is "Shift patterns" and 2 is the long
        // "Stress" title. Adding or moving a code there changes which codes carry these comments.
        comments.push_back(memoOf<Memo>(codes[1]));
        comments.push_back(memoOf<AIImpuls>(codes[2]));
        comments.push_back(memoOf<Memo>(comment));

        dialog = std::make_shared<AIDialog>(L"Summary of the first interview");
        metaInfo = std::make_shared<AIMetaInfo>(1, "Local model", "", "1", "0.5", project);

        // The substitutions sit in one program-wide table. Emptying it first leaves just the two
        // samples in it.
        Mnemonics::getInstance().clear();
        // std::pair deduces both literals as const char*, so the two entries have one common type,
        // which the braced list needs despite their different lengths.
        for (const auto& [abbreviation, text] :
             {std::pair{"mfg", "with kind regards from the whole research team"},
              std::pair{"unv", "(unclear)"}}) {
            const Mnemonic entry(abbreviation, text);
            // The id is kept because the substitution rows are built from an id and not from the
            // entry itself.
            mnemonics.push_back(entry.getId());
            Mnemonics::getInstance().addNewMnemonic(entry);
        }
        mnemonicStyles.setScaledSpace(BaseSize<int>(8))
            .setScaledPaddingLeft(BaseSize<int>(10))
            .setScaledPaddingRight(BaseSize<int>(10));
        mnemonicStyles.setForegroundColor(*wxBLACK);
        // Marked as shared since each substitution row receives the address of this one object.
        mnemonicStyles.setShared(true);
    }

    // Creates a code under `parent`, or under the project's root code when `parent` is null, gives
    // it `codings` one-character codings in the interview and appends it to the display lists.
    // Calls must therefore come in display order, a parent before its children.
    std::shared_ptr<Code> addCode(const std::wstring& name, const std::shared_ptr<Code>& parent,
                                  const CodeColour& colour, int codings)
    {
        const std::shared_ptr<Code>& under = parent ? parent : project->getRootCode();
        auto code = Code::create(name, under);
        // The link is set in both directions: the depth loop below climbs through getParent(),
        // while fillCodeSystem() asks getChildren() whether a row can collapse.
        code->setParent(under);
        under->addChild(code, -1);
        code->setColour(colour);
        // A count of 0, as for "Leisure", inserts nothing and shows a row without codings.
        for (int i = 0; i < codings; ++i) {
            PassageRegistry::insert(
                PassageRegistry::create(interview, Range(nextCoding++, 1), code), false);
        }
        // Counts the ancestors below the root. For "Deadlines" the loop passes "Stress" and "Work"
        // and stops at the root, giving 2; for "Work" the parent is the root already, giving 0.
        // The parent link is weak, so the loop also ends where lock() yields null.
        unsigned level = 0;
        for (auto up = code->getParent().lock(); up && up != project->getRootCode();
             up = up->getParent().lock()) {
            ++level;
        }
        codes.push_back(code);
        levels.push_back(level);
        return code;
    }

    template <class M> std::shared_ptr<M> memoOf(const std::shared_ptr<Memoable>& owner)
    {
        // The memo is told its owner and the owner is given the memo, so each can be reached from
        // the other. M selects the kind, and the result must convert to a Memo pointer to go into
        // `comments`.
        auto memo = std::make_shared<M>(owner);
        owner->addMemo(memo);
        return memo;
    }
};

using RowFiller = std::function<void(PaintedBoxSizer* rows, Theme theme)>;

/// Rows fill the column's width, as in the side panels.
template <class Row> Row* wide(Row* row)
{
    row->getStyles()->setExpand(true);
    // Returns the same pointer with its concrete type, so the call can wrap a row inside
    // addPainted().
    return row;
}

void fillCodeSystem(PaintedBoxSizer* rows, Theme theme)
{
    SampleProject& sample = SampleProject::get();
    // Settings common to code rows and memo rows. The item count is refreshed before the row goes
    // into the sizer.
    const auto addRow = [rows](PaintedCode* row, unsigned level) {
        row->setWithCount(true);
        row->setWithLevelIndent(true);
        row->setWithCollapsible(true);
        row->setLevel(level);
        row->getStyles()->setScaledIndent(BaseSize<int>(20));
        row->updateItemCount();
        rows->addPainted(wide(row));
    };
    for (std::size_t i = 0; i < sample.codes.size(); ++i) {
        auto* row = new PaintedCode(sample.codes[i], false, theme);
        // Asks the project and not the display list, so Family counts as having children although
        // its child has no row. "Deadlines" and "Leisure" have none and get no collapse control.
        row->setCollapsible(!sample.codes[i]->getChildren().empty());
        if (sample.codes[i] == sample.collapsed) {
            row->setCollapsed(true);
        } else {
            row->setCollapsed(false);
        }
        addRow(row, sample.levels[i]);
    }
    // The project's two built-in memo codes are not in `codes`, so they are added by hand at level
    // 0, after the sample's own codes.
    addRow(new PaintedCode(sample.project->getMemoCode(), false, theme), 0);
    addRow(new PaintedCode(sample.project->getAIMemoCode(), false, theme), 0);
}

void fillTextsAndGroups(PaintedBoxSizer* rows, Theme theme)
{
    SampleProject& sample = SampleProject::get();
    // The interview and the field notes appear twice, first as rows of their own and then as group
    // members. Each appearance is a separate row over the same text object.
    rows->addPainted(wide(new PaintedText(sample.interview, false, theme)));
    for (const auto& speaker : sample.speakers) {
        auto* row = new PaintedPerson(speaker, true, theme);
        row->setLevel(1);
        row->setWithLevelIndent(true);
        row->getStyles()->setScaledIndent(BaseSize<int>(20));
        rows->addPainted(wide(row));
    }
    rows->addPainted(wide(new PaintedText(sample.fieldNotes, false, theme)));
    rows->addPainted(wide(new PaintedGroup(sample.group, true, theme)));
    // Membership is shown by position alone: these rows follow the group's row and are indented
    // one level, without asking the group for its texts.
    for (const auto& text : {sample.interview, sample.fieldNotes}) {
        auto* member = new PaintedText(text, true, theme);
        member->setLevel(1);
        member->getStyles()->setScaledIndent(BaseSize<int>(20));
        member->setWithLevelIndent(true);
        rows->addPainted(wide(member));
    }
}

void fillCommentsAndAI(PaintedBoxSizer* rows, Theme theme)
{
    SampleProject& sample = SampleProject::get();
    // The same row class shows plain memos and the AI one, whether the owner is a code or a
    // passage.
    for (const auto& comment : sample.comments) {
        rows->addPainted(wide(new PaintedComment(comment, true, theme)));
    }
    rows->addPainted(wide(new PaintedAIDialog(sample.dialog, true, theme)));
    rows->addPainted(wide(new PaintedAIMetaInfo(sample.metaInfo, true, theme)));
}

/// The job rows of the transcription service, one per state, on the panel's own looks.
void fillJobs(wxPanel* page)
{
    struct Looks {
        Styles area;
        Styles row;
        Styles buttons;
        EntityStyles file{THEME_LIGHT_ENTITY};
        Looks()
        {
            // The cast brings the EntityStyles pointer to the type of the others, as a braced list
            // in a range-for must have a single element type.
            for (Styles* styles : {&area, &row, &buttons, static_cast<Styles*>(&file)}) {
                styles->setShared(true);
            }
            area.setExpand(true);
            row.setExpand(true);
            file.setExpand(true);
            file.setScaledStandardHeight(ITEM_HEIGHT_BASE);
            file.applyTheme(THEME_LIGHT_ENTITY);
            buttons.setBackgroundColor(wxColour(235, 235, 235))
                .setForegroundColor(wxColour(34, 34, 34))
                .setScaledPaddingLeft(BaseSize<int>(8))
                .setScaledPaddingRight(BaseSize<int>(8));
        }
    };
    // Static because the rows are given the addresses of these members, which must stay valid for
    // as long as a row may use them.
    static Looks looks;  // the rows borrow them for the whole run
    // Holds a reference to each job until the program ends. Filling the page again appends seven
    // more.
    static std::vector<std::shared_ptr<Q7XJob>> jobs;
    const std::pair<Q7XJob::State, const wchar_t*> states[] = {
        {Q7XJob::IN_UPLOAD, L"Uploading"},
        {Q7XJob::QUEUED, L"Queued"},
        {Q7XJob::IN_PROGRESS, L"In progress"},
        {Q7XJob::TRANSCRIPT_PROVIDED, L"Transcript ready"},
        {Q7XJob::TRANSCRIPT_DELIVERED, L"Taken over"},
        {Q7XJob::CANCELED, L"Cancelled"},
        {Q7XJob::ERROR, L"Error"},
    };
    auto* panel = new Q7CanvasPanel(page, wxID_ANY);
    panel->SetBackgroundColour(*wxWHITE);
    Q7Canvas* canvas = panel->getCanvas();
    canvas->setVirtualToClientWidth(true);
    auto* rows = PaintedBoxSizer::create(8, wxVERTICAL);
    int number = 0;
    for (const auto& [state, text] : states) {
        auto job = std::make_shared<Q7XJob>();
        // The counter is raised before use, so the files run from interview-1.mp3 to
        // interview-7.mp3.
        job->setFilePath(L"/media/interviews/interview-" + std::to_wstring(++number) + L".mp3");
        job->setState(state);
        job->setStateText(text);
        // Only the uploading job has progress to show; the others stay at 0.
        job->setProgressPercent(state == Q7XJob::IN_UPLOAD ? 40 : 0);
        jobs.push_back(job);
        // These rows are built on the canvas's painted panel and added with addPanel(), so the
        // canvas must exist before them. The job's state, text and progress are set by then, ready
        // for updateState().
        auto* row = new PaintedQ7XJob(&canvas->getPaintedPanel(), &looks.area, &looks.row,
                                      &looks.file, &looks.buttons, job);
        row->updateState();
        row->getStyles()->setExpand(true);
        rows->addPanel(row);
    }
    canvas->setSizer(rows);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND | wxALL, 12);
    page->SetSizer(sizer);
    // Deferred to the event loop, when this function has returned and the sizers are in place. The
    // call is queued on the panel, so wxWidgets drops it if the panel is destroyed first.
    panel->CallAfter([panel] { panel->layout(); });
}

/// One column: the look's name over a canvas of rows in that look.
wxSizer* themeColumn(wxWindow* parent, const wxString& title, Theme theme, const RowFiller& fill)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, title), 0, wxBOTTOM, 4);
    auto* panel = new Q7CanvasPanel(parent, wxID_ANY);
    // Only the dark look gets a dark ground; the light and the pin look both stand on white.
    panel->SetBackgroundColour(theme == THEME_DARK_ENTITY ? wxColour(45, 45, 48) : *wxWHITE);
    auto* rows = PaintedBoxSizer::create(16, wxVERTICAL);
    // The filler only adds rows, so the same function serves all three looks. The canvas receives
    // the sizer once it is filled.
    fill(rows, theme);
    panel->getCanvas()->setVirtualToClientWidth(true);
    panel->getCanvas()->setSizer(rows);
    column->Add(panel, 1, wxEXPAND);
    panel->CallAfter([panel] { panel->layout(); });
    // The windows belong to `parent`, but the sizer has no owner until the caller adds it to
    // another one.
    return column;
}

/// The rows in the light (38), dark (39) and pin (41) looks side by side, with text
/// substitutions below when asked.
void fillThemes(wxPanel* page, const RowFiller& fill, bool withSubstitutions)
{
    // Equal proportions give each column a third of the width, borders included. At 900 pixels, 24
    // go to the outer border and each column gets 292, of which the first two spend 12 on the gap
    // to their right.
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(themeColumn(page, "light (38)", THEME_LIGHT_ENTITY, fill), 1, wxEXPAND | wxRIGHT,
                 12);
    columns->Add(themeColumn(page, "dark (39)", THEME_DARK_ENTITY, fill), 1, wxEXPAND | wxRIGHT,
                 12);
    columns->Add(themeColumn(page, "pin (41)", THEME_PIN_ENTITY, fill), 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(columns, 1, wxEXPAND | wxALL, 12);
    if (withSubstitutions) {
        sizer->Add(new wxStaticText(page, wxID_ANY, "text substitutions"), 0, wxLEFT, 12);
        auto* panel = new Q7CanvasPanel(page, wxID_ANY);
        panel->SetBackgroundColour(*wxWHITE);
        auto* rows = PaintedBoxSizer::create(2, wxVERTICAL);
        for (int id : SampleProject::get().mnemonics) {
            // Style and ids come from the static sample, so the style's address outlives the rows.
            rows->addPainted(new PaintedMnemonic(&SampleProject::get().mnemonicStyles, id));
        }
        panel->getCanvas()->setVirtualToClientWidth(true);
        panel->getCanvas()->setSizer(rows);
        sizer->Add(panel, 0, wxEXPAND | wxALL, 12);
        // The panel is added with proportion 0, so this height is what it gets, and the columns
        // above take the rest. The width is left open.
        panel->SetMinSize(wxSize(-1, 96));
        panel->CallAfter([panel] { panel->layout(); });
    }
    page->SetSizer(sizer);
}

/// Walks every registered component through a change to `style`, as the controller does.
void walkTo(ElementStyle style)
{
    // Each of the four passes reaches all registered components before the next begins, so none
    // sees a later stage while another still waits for an earlier one. The lambdas borrow `event`,
    // which relies on process() calling them before it returns.
    const ElementStyleEvent event(style, PREFERENCE);
    auto* controller = ElementStyleAwarenessController::getInstance();
    controller->process([&event](ElementStyleAwareness* c) { c->updateElementStyle(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->beforeElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->onElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->afterElementStyleChange(event); });
}

/// The page in the extra-small element style; the normal style returns when the page closes.
std::function<void(wxPanel*)> extraSmall(std::function<void(wxPanel*)> fill)
{
    return [fill = std::move(fill)](wxPanel* page) {
        // Switched before the rows are made, so they are built under the small style. The walk
        // also reaches components registered outside this page.
        walkTo(ELEMENT_STYLE_EXTRA_SMALL);
        page->Bind(wxEVT_DESTROY, [page](wxWindowDestroyEvent& event) {
            // Destroy events are command events and can travel up from child windows, so only the
            // page's own may bring the normal style back.
            if (event.GetEventObject() == page) {
                walkTo(ELEMENT_STYLE_NORMAL);
            }
            event.Skip();
        });
        fill(page);
    };
}

}  // namespace

std::vector<GalleryPage> rowsPages()
{
    // Captureless wrappers that give fillThemes() the page signature. Only the comments page asks
    // for the substitutions.
    const auto codes = [](wxPanel* page) { fillThemes(page, fillCodeSystem, false); };
    const auto texts = [](wxPanel* page) { fillThemes(page, fillTextsAndGroups, false); };
    const auto comments = [](wxPanel* page) { fillThemes(page, fillCommentsAndAI, true); };
    // The plain and the extra-small page of a pair share filler and size, so they differ in
    // element style alone.
    return {
        {"rows-codes", wxSize(900, 360), codes},
        {"rows-codes-xsmall", wxSize(900, 360), extraSmall(codes)},
        {"rows-texts-groups", wxSize(900, 340), texts},
        {"rows-texts-groups-xsmall", wxSize(900, 340), extraSmall(texts)},
        {"rows-comments-ai", wxSize(900, 400), comments},
        {"rows-comments-ai-xsmall", wxSize(900, 400), extraSmall(comments)},
        {"rows-jobs", wxSize(640, 420), fillJobs},
    };
}
