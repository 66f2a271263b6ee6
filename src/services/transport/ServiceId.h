#pragma once

/// The online service as a whole and its two AI services, whose availability is checked and
/// reported separately.
enum class ServiceId { GLOBAL, AI_QUERY, AI_DIALOG };
