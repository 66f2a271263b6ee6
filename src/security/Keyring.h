#pragma once

#include <string>

/// The calls into libsecret, kept apart: its headers declare a `SecretValue` of their own.
namespace keyring {
/// Whether the Secret Service answers and its default collection is (or could be) unlocked.
bool isAvailable();
/// Replaces the item of `service` by one holding `user` and `password` (UTF-8).
bool store(const std::string& service, const std::string& user, const std::string& password);
/// The item of `service`; false when there is none. Wipe `password` after use.
bool load(const std::string& service, std::string& user, std::string& password);
/// Whether an item was removed.
bool clear(const std::string& service);
}  // namespace keyring
