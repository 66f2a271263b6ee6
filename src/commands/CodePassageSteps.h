#pragma once

#include <memory>

class Code;

/// The coding work of the code commands: deleting a code's codings with it, and giving the
/// codings of two merged codes their merged code. Each step runs passage commands inside the
/// running code command, so their inverses join its undo step.
///
/// Threads: main thread, like the commands.
class CodePassageSteps {
public:
    CodePassageSteps() = delete;

    /// Deletes every coding of the code, each through its own delete-passage command.
    static void deleteCodings(const std::shared_ptr<Code>& code);
    /// Gives the codings of `second`, then those of `first`, the code `merged`, each merging
    /// with the codings of `merged` that it touches or overlaps.
    static void recodeCodings(const std::shared_ptr<Code>& second,
                              const std::shared_ptr<Code>& first,
                              const std::shared_ptr<Code>& merged);
};
