// Built with ThreadSanitizer: copies of a document's characters are read and let go on workers
// (the thread that writes a snapshot, the one that frees it) while the main thread edits its own
// holder. An edit must race neither with a worker's reading nor with its letting go, whether it
// finds the characters still shared or already its own.
#include "data/SharedCharacters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

TEST(SharedCharactersThreadingTest, WorkersReadAndLetGoWhileTheOwnerEdits)
{
    SharedCharacters live(std::wstring(20000, L'a'));
    for (int round = 0; round < 40; ++round) {
        SharedCharacters copy(live);
        const std::size_t expected = copy.get().size();
        std::atomic<std::size_t> counted = 0;
        std::thread reader([copy = std::move(copy), &counted]() mutable {
            std::size_t letters = 0;
            for (const wchar_t c : copy.get()) {
                letters += c == L'a' || c == L'c' ? 1 : 0;
            }
            counted = letters;
            // The copy is let go when the thread's function object goes, on this thread.
        });
        live.edit() += L'a';
        live.edit()[0] = L'c';
        reader.join();
        EXPECT_EQ(counted.load(), expected);
    }
    EXPECT_EQ(live.get().size(), 20040U);
}
