#pragma once

#include "utils/Range.h"

#include <memory>

class Document;

/// The person-range step of a content deletion: after the styles and passages followed the
/// removal of a range, the speaker ranges of the document are set right again (marks only at
/// the start of a range, no overlaps), as commands in the undo step of the running deletion.
/// This base is the real adjustment (`PersonRangeSteps::executeAdjustPersonRanges`), so every
/// deletion through the document commands repairs speaker ranges; tests may put another in
/// place. Main thread.
class PersonRangeAdjustment {
public:
    virtual ~PersonRangeAdjustment() = default;

    /// Sets the person ranges of `document` right after `removed` was removed.
    virtual void adjustPersonRanges(const std::shared_ptr<Document>& document, Range removed);

    static PersonRangeAdjustment& get();
    /// Replaces the implementation (null restores the default) and hands back the one it
    /// replaced.
    static std::unique_ptr<PersonRangeAdjustment>
    set(std::unique_ptr<PersonRangeAdjustment> adjustment);
};
