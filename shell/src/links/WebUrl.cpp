/*
 * Parses link text into a QUrl roughly the way a browser's address bar does. parseAbsoluteUrl
 * strips ignored characters and requires a scheme. For special schemes it rewrites the authority
 * into the //host form QUrl expects, then parses tolerantly and tidies the port and path.
 * serializeUrl gives the encoded text, and isWebScheme narrows the result to http and https.
 */
#include "links/WebUrl.h"

#include <QRegularExpression>

namespace korvath::links {

namespace {

// Schemes whose URLs always have a host and a path that starts with "/".
bool isSpecialScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ws" || scheme == u"wss" || scheme == u"ftp";
}

int defaultPort(const QString& scheme)
{
    if (scheme == u"http" || scheme == u"ws")
        return 80;
    if (scheme == u"https" || scheme == u"wss")
        return 443;
    if (scheme == u"ftp")
        return 21;
    return -1;
}

// Leading/trailing C0 controls and spaces go; tabs and newlines anywhere are ignored.
QString stripIgnoredCharacters(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit at or below 0x20 counts as blank here, so control characters and spaces are
    // trimmed from both ends; inner spaces stay.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    QString out = text.mid(begin, end - begin);
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\r'));
    return out;
}

// "http:example.com", "http:/\\example.com\\a" and "http://example.com" are the same URL to a
// browser; QUrl reads the first two as paths. Rewrite them to the third form.
QString normalizeSpecialAuthority(const QString& scheme, const QString& rest)
{
    qsizetype start = 0;
    while (start < rest.size() && (rest.at(start) == u'/' || rest.at(start) == u'\\'))
        ++start;
    QString tail = rest.mid(start);
    // The path ends at the first ? or #, so backslashes are rewritten only before that point and
    // stay as typed in the query or fragment.
    const qsizetype pathEnd = [&] {
        const qsizetype query = tail.indexOf(u'?');
        const qsizetype fragment = tail.indexOf(u'#');
        if (query < 0)
            return fragment < 0 ? tail.size() : fragment;
        return fragment < 0 ? query : qMin(query, fragment);
    }();
    for (qsizetype i = 0; i < pathEnd; ++i)
        if (tail.at(i) == u'\\')
            tail[i] = u'/';
    return scheme + QStringLiteral("://") + tail;
}

}  // namespace

std::optional<QUrl> parseAbsoluteUrl(const QString& text)
{
    // The scheme must start with a letter and run up to the first colon. Text such as //host/path
    // has no scheme and is rejected as relative.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    QString input = stripIgnoredCharacters(text);
    const auto match = schemePattern.match(input);
    if (!match.hasMatch())
        return std::nullopt;
    const QString scheme = match.captured(1).toLower();
    const bool special = isSpecialScheme(scheme);
    if (special)
        input = normalizeSpecialAuthority(scheme, input.mid(match.capturedLength()));

    QUrl url(input, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (special) {
        if (url.host().isEmpty())
            return std::nullopt;
        if (url.port() == defaultPort(url.scheme()))
            url.setPort(-1);
        if (url.path().isEmpty())
            url.setPath(QStringLiteral("/"));
    }
    return url;
}

QString serializeUrl(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool isWebScheme(const QUrl& url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

}  // namespace korvath::links
