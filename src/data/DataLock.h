#pragma once

#include "utils/Range.h"
#include "utils/TypedObject.h"

#include <cstdint>
#include <memory>

/// The type tags of the data locks (see TypedObject.h).
enum class DataLockType : std::uint64_t {
    DATA_LOCK = 2,
    RANGE_LOCK = 8,
    STYLE_RANGE_LOCK = 32,
    COMMENT_RANGE_LOCK = 64,
    CODING_RANGE_LOCK = 128,
};

/// A claim on a document, named by the document's data item id; its kind is its `DataLockType`
/// value. A lock may name its owner, an opaque key of the writer that takes it (0: no owner), so
/// that a writer releases only its own locks.
class DataLock : public TypedObject<DataLockType> {
public:
    DataLock(int dataId, std::uintptr_t owner = 0);
    ~DataLock() override = default;

    int getDataId() const { return m_dataId; }
    DataLockType getKind() const { return getTagValue(); }
    std::uintptr_t getOwner() const { return m_owner; }

    /// Whether the two locks cannot be held at once.
    virtual bool conflicted(const DataLock& other) const;
    /// Same document and kind.
    virtual bool isEqual(const DataLock& other) const;
    virtual std::unique_ptr<DataLock> clone() const;

private:
    int m_dataId;
    std::uintptr_t m_owner;
};

/// A lock on a range of a document. Two range locks conflict when they are of the same kind, on
/// the same document, and their ranges intersect (ranges that only touch do not).
class RangeLock : public DataLock {
public:
    RangeLock(int dataId, Range range, std::uintptr_t owner = 0);

    const Range& getRange() const { return m_range; }

    bool conflicted(const DataLock& other) const override;
    /// Same document, same kind and equal ranges.
    bool isEqual(const DataLock& other) const override;
    std::unique_ptr<DataLock> clone() const override;

private:
    Range m_range;
};

/// Claims the styles of a range.
class StyleRangeLock : public RangeLock {
public:
    StyleRangeLock(int dataId, Range range, std::uintptr_t owner = 0);
    std::unique_ptr<DataLock> clone() const override;
};

/// Claims the comments of a range.
class CommentRangeLock : public RangeLock {
public:
    CommentRangeLock(int dataId, Range range, std::uintptr_t owner = 0);
    std::unique_ptr<DataLock> clone() const override;
};

/// Claims the codings of a range.
class CodingRangeLock : public RangeLock {
public:
    CodingRangeLock(int dataId, Range range, std::uintptr_t owner = 0);
    std::unique_ptr<DataLock> clone() const override;
};
