/*
 * Checks the agreement between a writer, which creates a temporary file and then locks it, and a
 * cleanup, which removes such files when nobody holds them. The tests play both sides in one
 * process: the open descriptor stands for the writer, and closing it for the writer's end.
 */
#include "utils/WriterLock.h"

#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

// O_EXCL makes the call fail when the name exists, so a valid descriptor belongs to a file made
// just now. The caller closes it.
int createFile(const fs::path& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

}  // namespace

TEST(WriterLockTest, AFileIsRemovedOnlyWhenNoWriterHoldsIt)
{
    TempDir dir;
    const fs::path temporary = dir / "study.q7project.q7tmp";
    const int writer = createFile(temporary);
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(WriterLock::lockCreated(writer, temporary.string()));
    EXPECT_FALSE(WriterLock::removeIfAbandoned(temporary.string())) << "its writer is at work";
    EXPECT_TRUE(fs::exists(temporary));
    ::close(writer);
    // Closing the descriptor gave up the lock, so the same call that was refused above now removes
    // the file.
    EXPECT_TRUE(WriterLock::removeIfAbandoned(temporary.string()));
    EXPECT_FALSE(fs::exists(temporary));

    // Only regular files go; a link stays, and so does the file it points to.
    const fs::path kept = dir.writeFile("kept.txt", "kept");
    fs::create_symlink(kept, dir / "link.q7tmp");
    fs::create_directory(dir / "folder.q7tmp");
    for (const char* name : {"link.q7tmp", "folder.q7tmp", "missing.q7tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriterLock::removeIfAbandoned((dir / name).string()));
    }
    EXPECT_EQ(dir.readFile("kept.txt"), "kept");
    // is_symlink looks at the link itself and does not follow it.
    EXPECT_TRUE(fs::is_symlink(dir / "link.q7tmp"));
}

TEST(WriterLockTest, AWriterLearnsThatItsFileWasRemovedBeforeItsLockWasTaken)
{
    TempDir dir;
    const fs::path temporary = dir / "prefs.pref.tmpAbC123";
    // The cleanup came between the creation and the lock: the name is gone, or names a file
    // created after it.
    for (const bool recreated : {false, true}) {
        SCOPED_TRACE(recreated ? "another file at the name" : "nothing at the name");
        const int writer = createFile(temporary);
        ASSERT_GE(writer, 0);
        // The descriptor is open but not locked yet, and an open file alone does not stop the
        // removal.
        ASSERT_TRUE(WriterLock::removeIfAbandoned(temporary.string()));
        if (recreated) {
            dir.writeFile(temporary.filename().string(), "newer");
        }
        EXPECT_FALSE(WriterLock::lockCreated(writer, temporary.string()));
        ::close(writer);
        // Frees the name for the next exclusive creation; nothing happens if it is already gone.
        fs::remove(temporary);
    }
}
