#pragma once

#include <cstdint>

/// The type tags of the data items (see TypedObject.h): each class owns one bit.
enum class DataItemType : std::uint64_t {
    AI_COMMENT = 2,
    AI_DIALOG = 4,
    AI_DIALOG_ORIGINAL = 8,
    AI_DIALOG_PROMPT = 16,
    AI_DIALOG_TEXT = 32,
    AI_DIALOG_REFERENCE = 64,
    ALL_AI_MEMO_CODE = 128,
    ALL_MEMO_CODE = 256,
    CODE = 512,
    CODING = 1024,
    COMMENT = 2048,
    DATA_ITEM = 4096,
    DOCUMENT = 8192,
    GROUP = 16384,
    GROUPABLE = 32768,
    AI_IMPULS = 65536,
    MEMO = 131072,
    MEMOABLE = 262144,
    NULL_CODE = 524288,
    NULL_DOCUMENT = 2097152,
    PERSON = 4194304,
    TEXT = 8388608,
    AI_META_INFO_TEXT = 16777216,
};

/// The tag set of each data item class: its own bit, the bits of its tagged bases and the bit 1.
/// Zero for a value that is no data item class.
constexpr std::uint64_t dataItemTagSet(DataItemType type)
{
    switch (type) {
    case DataItemType::AI_COMMENT:
        return 0x41803;
    case DataItemType::AI_DIALOG:
        return 0x49005;
    case DataItemType::AI_DIALOG_ORIGINAL:
        return 0x84b049;
    case DataItemType::AI_DIALOG_PROMPT:
        return 0x1051;
    case DataItemType::AI_DIALOG_TEXT:
        return 0x84b061;
    case DataItemType::AI_DIALOG_REFERENCE:
        return 0x1041;
    case DataItemType::ALL_AI_MEMO_CODE:
        return 0x49281;
    case DataItemType::ALL_MEMO_CODE:
        return 0x49301;
    case DataItemType::CODE:
        return 0x49201;
    case DataItemType::CODING:
        return 0x1401;
    case DataItemType::COMMENT:
        return 0x41801;
    case DataItemType::DATA_ITEM:
        return 0x1001;
    case DataItemType::DOCUMENT:
        return 0x3001;
    case DataItemType::GROUP:
        return 0x45001;
    case DataItemType::GROUPABLE:
        return 0x9001;
    case DataItemType::AI_IMPULS:
        return 0x3b001;
    case DataItemType::MEMO:
        return 0x2b001;
    case DataItemType::MEMOABLE:
        return 0x41001;
    case DataItemType::NULL_CODE:
        return 0xc9201;
    case DataItemType::NULL_DOCUMENT:
        return 0x203001;
    case DataItemType::PERSON:
        return 0x441001;
    case DataItemType::TEXT:
        return 0x84b001;
    case DataItemType::AI_META_INFO_TEXT:
        return 0x1003001;
    }
    return 0;
}
