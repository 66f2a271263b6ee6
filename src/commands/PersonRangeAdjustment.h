#pragma once

#include "utils/Range.h"

#include <memory>

class Document;

/// The person-range step of a content deletion: after the styles and passages followed the
/// removal of a range, the speaker ranges of the document are set right again (marks only at
/// the start of a range, no overlaps), as commands in the undo step of the running deletion.
/// The person commands install the implementation; this default does nothing. Main thread.
class PersonRangeAdjustment {
public:
    virtual ~PersonRangeAdjustment() = default;

    /// Sets the person ranges of `document` right after `removed` was removed.
    virtual void adjustPersonRanges(const std::shared_ptr<Document>& document, Range removed);

    static PersonRangeAdjustment& get();
    /// Replaces the implementation (null restores the default) and hands back the one it
    /// replaced, so that a caller can put it back.
    static std::unique_ptr<PersonRangeAdjustment>
    install(std::unique_ptr<PersonRangeAdjustment> adjustment);
};
