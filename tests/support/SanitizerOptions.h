#pragma once

// The options of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in a sanitized
// tree (Q7_SANITIZE): the test mains hand them to their own process and put them into the
// environment for the programs a test starts (the program itself, the gallery, helper children).
// Options already in the environment take precedence.

/// Puts the sanitizers' options into the environment unless they are there already; nothing in a
/// tree without the sanitizers.
void exportSanitizerOptions();

/// Reports the memory that nothing refers to any more and ends the program with an error when
/// there is some; memory that objects of static lifetime still hold is no leak. Called at the end
/// of main, before those objects are destroyed (the sanitizer's own check at exit would run after
/// them). Nothing in a tree without the sanitizers.
void checkForLeaksNow();
