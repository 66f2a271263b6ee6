/*
 * Describes locks on data by id and kind, and for range locks also by range. The owner takes no
 * part in the comparisons, so two locks of one owner can conflict. Along the constructor chain
 * each class sets its own tag, the most derived one last.
 */
#include "data/DataLock.h"

namespace {

// Joins a type's own value to its base's set, so a style range lock carries its own value, those
// of the range lock and the data lock, and 1.
constexpr std::uint64_t tagSet(DataLockType type, std::uint64_t baseSet)
{
    return static_cast<std::uint64_t>(type) | baseSet;
}

constexpr std::uint64_t DATA_LOCK_SET = tagSet(DataLockType::DATA_LOCK, 1);
constexpr std::uint64_t RANGE_LOCK_SET = tagSet(DataLockType::RANGE_LOCK, DATA_LOCK_SET);

}  // namespace

DataLock::DataLock(int dataId, std::uintptr_t owner) : m_dataId(dataId), m_owner(owner)
{
    setTag(DataLockType::DATA_LOCK, DATA_LOCK_SET);
}

bool DataLock::conflicted(const DataLock& other) const
{
    return isEqual(other);
}

bool DataLock::isEqual(const DataLock& other) const
{
    // The kind must match as well, so locks of different kinds on the same id are not equal.
    return m_dataId == other.m_dataId && getKind() == other.getKind();
}

std::unique_ptr<DataLock> DataLock::clone() const
{
    return std::make_unique<DataLock>(*this);
}

RangeLock::RangeLock(int dataId, Range range, std::uintptr_t owner)
    : DataLock(dataId, owner), m_range(range)
{
    setTag(DataLockType::RANGE_LOCK, RANGE_LOCK_SET);
}

bool RangeLock::conflicted(const DataLock& other) const
{
    const auto* range = dynamic_cast<const RangeLock*>(&other);
    // The qualified call tests id and kind only; the virtual one would also demand equal ranges.
    // Ranges 0 to 10 and 5 to 15 on one id therefore conflict without being equal.
    return range != nullptr && DataLock::isEqual(other) && m_range.intersects(range->m_range);
}

bool RangeLock::isEqual(const DataLock& other) const
{
    const auto* range = dynamic_cast<const RangeLock*>(&other);
    return range != nullptr && DataLock::isEqual(other) && m_range == range->m_range;
}

std::unique_ptr<DataLock> RangeLock::clone() const
{
    return std::make_unique<RangeLock>(*this);
}

StyleRangeLock::StyleRangeLock(int dataId, Range range, std::uintptr_t owner)
    : RangeLock(dataId, range, owner)
{
    setTag(DataLockType::STYLE_RANGE_LOCK, tagSet(DataLockType::STYLE_RANGE_LOCK, RANGE_LOCK_SET));
}

std::unique_ptr<DataLock> StyleRangeLock::clone() const
{
    // Each subclass needs its own override, since the inherited one would slice the copy down to a
    // plain `RangeLock`.
    return std::make_unique<StyleRangeLock>(*this);
}

CommentRangeLock::CommentRangeLock(int dataId, Range range, std::uintptr_t owner)
    : RangeLock(dataId, range, owner)
{
    setTag(DataLockType::COMMENT_RANGE_LOCK,
           tagSet(DataLockType::COMMENT_RANGE_LOCK, RANGE_LOCK_SET));
}

std::unique_ptr<DataLock> CommentRangeLock::clone() const
{
    return std::make_unique<CommentRangeLock>(*this);
}

CodingRangeLock::CodingRangeLock(int dataId, Range range, std::uintptr_t owner)
    : RangeLock(dataId, range, owner)
{
    setTag(DataLockType::CODING_RANGE_LOCK,
           tagSet(DataLockType::CODING_RANGE_LOCK, RANGE_LOCK_SET));
}

std::unique_ptr<DataLock> CodingRangeLock::clone() const
{
    return std::make_unique<CodingRangeLock>(*this);
}
