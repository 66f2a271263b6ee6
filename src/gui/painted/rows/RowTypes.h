#pragma once

#include "gui/painted/PGFItemType.h"
#include "gui/pgf/painted/theming/ScopeId.h"

#include <cstdint>

/// The run-time type bits of the entity rows and the other rows of project items.
inline constexpr int PGF_BIT_ENTITY = 8;
inline constexpr int PGF_BIT_AI_DIALOG = 9;
inline constexpr int PGF_BIT_CODE = 10;
inline constexpr int PGF_BIT_DOC_RANGE = 11;
inline constexpr int PGF_BIT_Q7X_FILE = 12;
inline constexpr int PGF_BIT_GROUP = 13;
inline constexpr int PGF_BIT_PERSON = 14;
inline constexpr int PGF_BIT_TEXT = 15;
inline constexpr int PGF_BIT_MNEMONIC = 22;
inline constexpr int PGF_BIT_Q7X_JOB = 29;
inline constexpr int PGF_BIT_COMMENT = 39;
inline constexpr int PGF_BIT_AI_META_INFO = 40;

/// The tag set of an entity row: its own bit with those of the painted element.
inline constexpr std::uint64_t PGF_SET_ENTITY =
    PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_ENTITY);

/// The tag set of a row class with the own bit `bit` derived from `baseSet`.
constexpr std::uint64_t pgfRowSet(std::uint64_t baseSet, int bit)
{
    return baseSet | (std::uint64_t{1} << bit);
}

/// The inner scopes of the entity rows.
inline constexpr ScopeId ENTITY_SCOPE_MAIN = 5000;
inline constexpr ScopeId ENTITY_SCOPE_CLOSE = 5001;
inline constexpr ScopeId ENTITY_SCOPE_COLLAPSE = 5002;
inline constexpr ScopeId ENTITY_SCOPE_COLOR_BAR = 5005;
inline constexpr ScopeId ENTITY_SCOPE_INDENT = 5010;
inline constexpr ScopeId ENTITY_SCOPE_LABEL = 5012;
/// The take-over and delete buttons of a transcription-job row.
inline constexpr ScopeId JOB_SCOPE_TAKE_OVER = 5003;
inline constexpr ScopeId JOB_SCOPE_DELETE = 5006;
/// The two columns of a text-substitution row.
inline constexpr ScopeId MNEMONIC_SCOPE_ABBREVIATION = 5015;
inline constexpr ScopeId MNEMONIC_SCOPE_REPLACEMENT = 5022;

/// What a drag started on an entity row's main area or exposed colour bar carries.
inline constexpr std::uint8_t ENTITY_DRAG_HANDLE = 2;
