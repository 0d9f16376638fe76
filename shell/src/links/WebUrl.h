#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace korvath::links {

// Parses text the way a browser's address parser does (WHATWG URL rules) for the parts the
// commands rely on: surrounding blanks and embedded tabs/newlines are dropped, the scheme and
// host are lower-cased, http/https accept backslashes and missing slashes after the scheme,
// a default port is dropped and an empty path becomes "/". Relative text and http(s) URLs
// without a host do not parse.
std::optional<QUrl> parseAbsoluteUrl(const QString& text);

// The parsed URL as text, percent-encoded, with the host in its ASCII (punycode) form.
QString serializeUrl(const QUrl& url);

// http or https, exactly (the scheme is lower-cased by the parser).
bool isWebScheme(const QUrl& url);

}  // namespace korvath::links
