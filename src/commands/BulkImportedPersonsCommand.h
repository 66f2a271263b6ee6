#pragma once

#include "commands/Command.h"
#include "data/PersonRegistry.h"
#include "data/StyleList.h"
#include "utils/Range.h"
#include "utils/TextReplacementMap.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MetaInfoRange;
class Person;
class PersonMetaInfo;
class Text;

/// Turns the speaker labels detected at the paragraph starts of a freshly imported, bare text
/// into persons, speaker marks and speaker ranges in one undoable step: the new content,
/// paragraph starts and stylings are computed beforehand and installed at once, announced by one
/// document change that carries the position map.
///
/// Redo runs the same object again: it inserts the same persons, person items and ranges, so
/// what refers to them stays valid. Undo restores content, paragraph starts and stylings
/// exactly and takes the persons, the person items registered for them and the ranges away
/// again. The text must not change between `create` and the first run, nor between undo and
/// redo. Main thread only.
///
/// A long transcript keeps the window answering (`LongWork::paceStep`, inside the `Steps` of a
/// work such as an import): what only reads the text (the plan of `create`, the content a run
/// installs, the labels its inverse puts back) is computed aside, and the ranges are made,
/// stored and announced in small steps. Outside them (an undo, a redo) a run is one
/// step.
///
/// The step and its inverse hold the edits and what each puts in place (a mark, or the label it
/// took), not the whole text before and after: an imported transcript costs what a loaded one
/// costs, not three times its text.
class BulkImportedPersonsCommand : public Command {
public:
    /// What a run installs: in place of each edit of its map, the next replacement length of
    /// `replacements` (the marks, or for the inverse the labels), and these paragraph starts
    /// and stylings.
    struct State {
        std::wstring replacements;
        std::vector<int> paraStarts;
        StyleList styles;
    };

    /// Takes everything over; the project is the text's.
    BulkImportedPersonsCommand(std::shared_ptr<Text> text, State state,
                               std::shared_ptr<const TextReplacementMap> replacementMap);

    /// The command for the designators (in text order), or null when the text does not
    /// qualify: it has timestamps, passages, speaker marks or timestamp placeholders, the list
    /// is empty, or a label leaves the content, overlaps the one before or holds a paragraph
    /// sign or line feed. The caller then detects step by step.
    static std::shared_ptr<BulkImportedPersonsCommand>
    create(const std::shared_ptr<Text>& text,
           const std::vector<PersonRegistry::PersonDesignator>& designators);
    /// One edit per designator replacing its label: by the speaker mark, or by nothing for a
    /// label repeating the name of the label right before it (a continuation of that turn).
    static std::vector<TextReplacementMap::Edit>
    plannedEdits(const std::vector<PersonRegistry::PersonDesignator>& designators);

    /// The persons the first run inserts (the names the text has no person for yet).
    /// The speaker marks it puts in or takes out, and their ranges.
    std::size_t getChangeCount() const override;
    const std::list<std::shared_ptr<Person>>& getNewPersons() const { return m_newPersons; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    /// One speaker range the first run makes: the index of its person in `m_speakers`.
    struct PlannedRange {
        std::size_t speaker;
        Range range;
    };

    void install();
    /// Makes the ranges of the plan (first run), each person's item with them.
    void makeRanges();

    std::shared_ptr<Text> m_text;
    State m_state;
    std::shared_ptr<const TextReplacementMap> m_replacementMap;
    std::list<std::shared_ptr<Person>> m_newPersons;
    /// The person of each name of the plan, in the order the names first occur.
    std::vector<std::shared_ptr<Person>> m_speakers;
    /// The ranges the first run makes, in text order; empty once it has made them.
    std::vector<PlannedRange> m_plannedRanges;
    /// The ranges of the persons, once made: shared with the inverse.
    std::shared_ptr<const std::vector<std::shared_ptr<MetaInfoRange>>> m_createdRanges;
    /// The person items this command made for its persons (registered through commands).
    std::list<std::shared_ptr<PersonMetaInfo>> m_createdMetaInfos;
    bool m_isInverse = false;
};
