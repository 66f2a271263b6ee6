#pragma once

#include <cstdint>

/// The type tags of the passages (see TypedObject.h): each passage class owns one bit.
enum class PassageType : std::uint64_t {
    PASSAGE = 2,
    META_INFO_RANGE = 4,
    CODING = 8,
    COMMENT = 32,
    AI_COMMENT = 64,
    SELECTION = 128,
    DOC_RANGE = 512,
    STYLED_PASSAGE = 2048,
    BLOCK = 4096,
};

/// The tag set of each passage class: its own bit, the bits of its passage bases and the bit 1.
constexpr std::uint64_t passageTagSet(PassageType type)
{
    switch (type) {
    case PassageType::PASSAGE:
        return 3;
    case PassageType::META_INFO_RANGE:
        return 7;
    case PassageType::CODING:
        return 11;
    case PassageType::COMMENT:
        return 35;
    case PassageType::AI_COMMENT:
        return 99;
    case PassageType::SELECTION:
        return 131;
    case PassageType::DOC_RANGE:
        return 515;
    case PassageType::STYLED_PASSAGE:
        return 2051;
    case PassageType::BLOCK:
        return 4099;
    }
    return 0;
}
