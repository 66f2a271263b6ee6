#pragma once

#include <cstdint>
#include <string>

class wxString;

/// Implemented by every item whose content hash can be mixed into a `HashCode`
/// (the data items of the document model).
class Hashable {
public:
    virtual ~Hashable() = default;
    /// A 32-bit hash of the item's own content; changes nothing.
    virtual int hashCode() const = 0;
};

/// Combines values into one 32-bit hash: starting from 17, each value v gives h = h * 31 + v in
/// wrap-around arithmetic. Hashes are compared within one run only and never stored.
///
///     int h = HashCode().add(start).add(length).getHashCode();
class HashCode {
public:
    HashCode& add(int value);
    HashCode& add(bool value);
    /// The character as a signed byte: bytes above 127 count as negative.
    HashCode& add(char value);
    /// Folded to 32 bits: the low half of (value XOR (value >> 32, unsigned)).
    HashCode& add(long value);
    /// One step per byte, each as a signed byte.
    HashCode& add(const std::string& value);
    /// One step per character: ASCII as its code, anything else as its single-byte form in the
    /// current C locale, or '?' when it has none.
    HashCode& add(const wxString& value);
    /// The item's own hash; `item` must not be null.
    HashCode& add(const Hashable* item);

    int getHashCode() const { return static_cast<int>(m_hash); }

private:
    HashCode& step(std::int32_t value);

    std::uint32_t m_hash = 17;  // unsigned so that overflow wraps without undefined behaviour
};
