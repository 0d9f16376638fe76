#pragma once

#include <QString>

namespace korvath::bridge {
class ArgumentReader;
}

namespace korvath::credentials {

// The fixed rejection when no Secret Service answers (none running, locked keyring): the web
// client then keeps the session in memory only.
inline constexpr char kUnavailable[] = "credential store unavailable";

// Only the session's two tokens may be stored; anything else is refused before the store is asked.
bool isAllowedCredentialKey(const QString& key);

// Reads and checks the "key" argument; on failure the reader holds the error.
QString readCredentialKey(bridge::ArgumentReader& read);

}  // namespace korvath::credentials
