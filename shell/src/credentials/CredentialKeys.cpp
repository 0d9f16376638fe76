/*
 * Checks the "key" argument of the credential commands against the two allowed token names and
 * records any refusal in the argument reader.
 */
#include "credentials/CredentialKeys.h"

#include "bridge/ArgumentReader.h"

namespace korvath::credentials {

bool isAllowedCredentialKey(const QString& key)
{
    return key == QLatin1String("accessToken") || key == QLatin1String("refreshToken");
}

QString readCredentialKey(bridge::ArgumentReader& read)
{
    const QString key = read.string(QStringLiteral("key"));
    // Stops after a failed read, so the allow-list check only ever runs on a string that was
    // actually read.
    if (!read.ok())
        return {};
    read.expect(QStringLiteral("key"), isAllowedCredentialKey(key), "\"accessToken\" or \"refreshToken\"");
    return read.ok() ? key : QString();
}

}  // namespace korvath::credentials
