/*
 * Shares one character buffer among copies and separates them on writing. Copying only raises the
 * holder count; `edit` and `assign` touch the buffer in place when this object is its sole holder
 * and otherwise move to another one. The last holder to release a buffer deletes it.
 */
#include "data/SharedCharacters.h"

#include <algorithm>
#include <utility>

SharedCharacters::SharedCharacters(std::wstring characters)
    : m_buffer(characters.empty() ? nullptr : new Buffer(std::move(characters)))
{
}

SharedCharacters::SharedCharacters(const SharedCharacters& other) noexcept
    : m_buffer(other.m_buffer)
{
    if (m_buffer != nullptr) {
        // Relaxed order suffices, since `other` already holds the buffer and keeps it alive
        // meanwhile.
        m_buffer->holders.fetch_add(1, std::memory_order_relaxed);
    }
}

SharedCharacters& SharedCharacters::operator=(const SharedCharacters& other) noexcept
{
    if (other.m_buffer != m_buffer) {
        // The copy is counted first; after the swap its destructor releases the old buffer.
        SharedCharacters copy(other);
        std::swap(m_buffer, copy.m_buffer);
    }
    return *this;
}

SharedCharacters::SharedCharacters(SharedCharacters&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, nullptr))
{
}

SharedCharacters& SharedCharacters::operator=(SharedCharacters&& other) noexcept
{
    if (this != &other) {
        release();
        m_buffer = std::exchange(other.m_buffer, nullptr);
    }
    return *this;
}

SharedCharacters::~SharedCharacters()
{
    release();
}

void SharedCharacters::release() noexcept
{
    // The holder that reads 1 was the last and deletes. Acquire-release order makes the other
    // holders' earlier accesses complete before that.
    if (m_buffer != nullptr && m_buffer->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete m_buffer;
    }
    m_buffer = nullptr;
}

const std::wstring& SharedCharacters::get() const
{
    static const std::wstring none;
    return m_buffer != nullptr ? m_buffer->text : none;
}

bool SharedCharacters::isShared() const
{
    return m_buffer != nullptr && m_buffer->holders.load(std::memory_order_acquire) > 1;
}

std::wstring& SharedCharacters::edit(std::size_t extra)
{
    if (m_buffer == nullptr) {
        m_buffer = new Buffer(std::wstring());
    } else if (isShared()) {
        // Room for the edits that follow (the letters typed after the first one while a save
        // writes its copy): else the next one would copy all the characters once more.
        const std::size_t room = std::max(extra, m_buffer->text.size() / EDIT_ROOM_SHARE);
        std::wstring copy;
        copy.reserve(m_buffer->text.size() + room);
        copy.append(m_buffer->text);
        // Released only after copying, as the text is read from the old buffer.
        release();
        m_buffer = new Buffer(std::move(copy));
    }
    return m_buffer->text;
}

void SharedCharacters::assign(std::wstring characters)
{
    // A sole holder keeps its buffer even for empty text, so empty does not imply a null pointer.
    if (m_buffer != nullptr && !isShared()) {
        m_buffer->text = std::move(characters);
        return;
    }
    release();
    if (!characters.empty()) {
        m_buffer = new Buffer(std::move(characters));
    }
}
