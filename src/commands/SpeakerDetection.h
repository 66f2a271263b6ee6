#pragma once

#include <memory>

class Command;
class Document;

/// Turns the speaker designators that `PersonRegistry::detectPersonDesignators` finds at
/// paragraph starts ("Anna: text") into speakers: persons, speaker marks and speaker ranges,
/// through undoable commands.
class SpeakerDetection {
public:
    SpeakerDetection() = delete;

    /// Creates the missing persons and replaces every designator by a mark and a speaker range,
    /// through undoable commands; with `group` every step joins its undo group.
    static void detectAndInsertPersons(const std::shared_ptr<Document>& document,
                                       unsigned int limit, Command* group);
    /// The same for a freshly imported text: a bare text (no timestamps, passages or marks) gets
    /// all its speakers in one command (`BulkImportedPersonsCommand`), joined to `group` when
    /// given; any other document takes the step-by-step path.
    static void detectAndInsertPersonsForImport(const std::shared_ptr<Document>& document,
                                                unsigned int limit, Command* group);
};
