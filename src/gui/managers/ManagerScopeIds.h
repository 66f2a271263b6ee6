#pragma once

#include "gui/pgf/painted/theming/ScopeId.h"

/// Scope ids of the side panels' painted buttons (row scopes are in `RowTypes.h`).
inline constexpr ScopeId ADD_SCOPE_ID = 5004;
inline constexpr ScopeId DELETE_SCOPE_ID = 5006;
inline constexpr ScopeId EDIT_SCOPE_ID = 5008;
/// The merge button shown on a row while a code is dragged over it.
inline constexpr ScopeId FUSION_SCOPE_ID = 5009;
inline constexpr ScopeId NEW_SUBCODE_SCOPE_ID = 5016;
inline constexpr ScopeId MORE_SCOPE_ID = 5017;
inline constexpr ScopeId NEW_PERSON_SCOPE_ID = 5018;
inline constexpr ScopeId PIN_SCOPE_ID = 5019;
inline constexpr ScopeId REMOVE_FROM_GROUP_SCOPE_ID = 5021;
