#pragma once

#include <atomic>
#include <cstddef>
#include <string>

/// The characters of a document, shared by the copies of that document until one of them
/// changes: copying (the copy of a project a save writes from) costs a count, not the text.
///
/// Threads: each holder is used by one thread, but holders that share characters may live on
/// different threads (a snapshot read by the writing thread while the user edits the live
/// project on the main thread). Shared characters are never changed: `edit` first takes a
/// private copy when another holder still has them, and changes them in place only once every
/// other holder has let go (the count is read with acquire order, which pairs with the release
/// of the last other holder, so its reads are done).
class SharedCharacters {
public:
    SharedCharacters() = default;
    explicit SharedCharacters(std::wstring characters);
    SharedCharacters(const SharedCharacters& other) noexcept;
    SharedCharacters& operator=(const SharedCharacters& other) noexcept;
    SharedCharacters(SharedCharacters&& other) noexcept;
    SharedCharacters& operator=(SharedCharacters&& other) noexcept;
    ~SharedCharacters();

    const std::wstring& get() const;
    /// The characters to change in place; a private copy with room for `extra` more characters,
    /// and at least for one `EDIT_ROOM_SHARE`th more, when they are shared. References taken
    /// from `get` before may then name the other holders' characters.
    std::wstring& edit(std::size_t extra = 0);
    static constexpr std::size_t EDIT_ROOM_SHARE = 8;
    /// Replaces the characters; shared ones stay as they are for the other holders.
    void assign(std::wstring characters);
    /// Whether another holder shares these characters.
    bool isShared() const;

private:
    struct Buffer {
        explicit Buffer(std::wstring characters) : text(std::move(characters)) {}
        std::atomic<long> holders{1};
        std::wstring text;
    };

    void release() noexcept;

    /// Null for no characters.
    Buffer* m_buffer = nullptr;
};
