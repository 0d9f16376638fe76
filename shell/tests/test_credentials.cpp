/*
 * Checks readCredentialKey, which reads the "key" argument through an ArgumentReader and accepts
 * only the exact strings "accessToken" and "refreshToken". A refused key returns an empty string
 * and leaves an error that names the key argument and the command the reader was made for. A
 * change of case or a trailing space is refused, and a value that is not a string reports
 * "expected a string".
 */
#include "bridge/ArgumentReader.h"
#include "credentials/CredentialKeys.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvath;

namespace {

TEST(CredentialKeys, OnlyTheTwoSessionTokens)
{
    for (const char* key : {"accessToken", "refreshToken"}) {
        bridge::ArgumentReader read("credential_get", QJsonObject{{"key", key}});
        EXPECT_EQ(credentials::readCredentialKey(read), key);
        EXPECT_TRUE(read.ok());
    }
    const std::vector<std::pair<QJsonValue, std::string>> refused = {
        {"AccessToken", "expected \"accessToken\" or \"refreshToken\""},
        {"accessToken ", "expected \"accessToken\" or \"refreshToken\""},
        {"password", "expected \"accessToken\" or \"refreshToken\""},
        {"", "expected \"accessToken\" or \"refreshToken\""},
        {42, "expected a string"},
        {QJsonValue::Null, "expected a string"},
    };
    for (const auto& [key, expected] : refused) {
        bridge::ArgumentReader read("credential_set", QJsonObject{{"key", key}});
        EXPECT_TRUE(credentials::readCredentialKey(read).isEmpty());
        EXPECT_EQ(read.error().toStdString(), "invalid argument 'key' for command 'credential_set': " + expected);
    }
    // A missing key gives the same message as a value that is not a string.
    bridge::ArgumentReader missing("credential_delete", QJsonObject{});
    credentials::readCredentialKey(missing);
    EXPECT_EQ(missing.error().toStdString(),
              "invalid argument 'key' for command 'credential_delete': expected a string");
}

}  // namespace
