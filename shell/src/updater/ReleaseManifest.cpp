/*
 * Turns the update endpoint's JSON body into a ReleaseManifest and picks this build's archive from
 * it. parseReleaseManifest checks the fields one after another and stops at the first fault with a
 * one-line reason. readArtifact validates every url/signature pair, whether it is nested under
 * "platforms" or sits at the top level, and PublicationTime::parse handles pub_date.
 * buildTargetKeys gives the lookup keys that artifactFor tries in order before it falls back to
 * the top-level pair.
 */
#include "updater/ReleaseManifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTime>

namespace korvath::updater {

namespace {

// Releases for this platform are gzip-compressed tar archives of the application directory.
constexpr char kArchiveForm[] = "tar.gz";

// Maps Qt's architecture name to the spelling used in target keys, so an arm64 build looks up
// "linux-aarch64". Names without a mapping pass through unchanged.
QString architectureName()
{
    const QString arch = QSysInfo::buildCpuArchitecture();
    if (arch == QLatin1String("arm64"))
        return QStringLiteral("aarch64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("i686");
    return arch;  // "x86_64", "riscv64", ...
}

// Both members must be strings, and the url must parse strictly with an http or https scheme. On
// failure, error is filled with where as its subject, for example "platform entry "linux-x86_64"
// has no usable http(s) url". The signature text itself is not inspected here.
std::optional<ReleaseArtifact> readArtifact(const QJsonObject& object, QString* error, const QString& where)
{
    const QJsonValue url = object.value(QStringLiteral("url"));
    const QJsonValue signature = object.value(QStringLiteral("signature"));
    if (!url.isString() || !signature.isString()) {
        *error = QStringLiteral("%1 needs \"url\" and \"signature\" strings").arg(where);
        return std::nullopt;
    }
    const QUrl parsed(url.toString(), QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        *error = QStringLiteral("%1 has no usable http(s) url").arg(where);
        return std::nullopt;
    }
    return ReleaseArtifact{parsed, signature.toString()};
}

}  // namespace

std::optional<PublicationTime> PublicationTime::parse(const QString& rfc3339)
{
    // Groups 1 to 6 hold the date and time, and group 7 holds the first nine fraction digits; any
    // further digits still match but are dropped. Group 8 holds a "Z", and groups 9 to 11 hold the
    // sign, hours and minutes of a numeric offset. Exactly one of the two zone forms must be
    // present.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9})\d*)?(?:([Zz])|([+-])(\d{2}):(\d{2}))$)"));
    const auto m = pattern.match(rfc3339);
    if (!m.hasMatch())
        return std::nullopt;
    PublicationTime time;
    time.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    time.hour = m.captured(4).toInt();
    time.minute = m.captured(5).toInt();
    // RFC 3339 allows a leap second (60); it has no place in a release date, so it is refused.
    time.second = m.captured(6).toInt();
    if (!time.date.isValid() || !QTime::isValid(time.hour, time.minute, time.second))
        return std::nullopt;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        time.nanosecond = fraction.leftJustified(9, QLatin1Char('0')).toInt();
    // An empty group 8 means the numeric offset matched; with "Z", offsetSeconds keeps its default
    // of 0. Example: "-05:30" gives (5*3600 + 30*60) * -1 = -19800.
    if (m.captured(8).isEmpty()) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        time.offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    return time;
}

QString PublicationTime::toDisplayText() const
{
    // Trailing zeros of the nine-digit fraction are dropped, but one digit always remains:
    // 500000000 ns shows as "5" and 0 shows as "0". The offset is split from its absolute value,
    // so -19800 shows as "-05:30:00".
    QString fraction = QStringLiteral("%1").arg(nanosecond, 9, 10, QLatin1Char('0'));
    while (fraction.size() > 1 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const int offset = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3 %4:%5:%6.%7 %8%9:%10:%11")
        .arg(date.year())
        .arg(two(date.month()), two(date.day()))
        .arg(hour)
        .arg(two(minute), two(second), fraction, offsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+"),
             two(offset / 3600), two(offset % 3600 / 60), two(offset % 60));
}

// Keys are tried in the caller's order and the first one present wins. When none matches, the
// top-level pair is returned, which is empty if the manifest had none.
std::optional<ReleaseArtifact> ReleaseManifest::artifactFor(const QStringList& targetKeys) const
{
    for (const QString& key : targetKeys) {
        if (const auto it = platforms.constFind(key); it != platforms.constEnd())
            return *it;
    }
    return anyTarget;
}

ManifestParse parseReleaseManifest(const QByteArray& body)
{
    const auto fail = [](QString error) { return ManifestParse{std::nullopt, std::move(error)}; };

    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &jsonError);
    if (jsonError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("manifest is not JSON: %1").arg(jsonError.errorString()));
    if (!document.isObject())
        return fail(QStringLiteral("manifest is not a JSON object"));
    const QJsonObject root = document.object();

    ReleaseManifest manifest;
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isString())
        return fail(QStringLiteral("manifest has no \"version\" string"));
    const auto parsedVersion = SemanticVersion::parse(version.toString());
    if (!parsedVersion)
        return fail(QStringLiteral("manifest version is not a semantic version: %1").arg(version.toString()));
    // versionText keeps the written form without surrounding space or one leading "v", so " v1.2.3
    // " is stored as "1.2.3", while version holds the parsed value.
    manifest.versionText = version.toString().trimmed();
    if (manifest.versionText.startsWith(QLatin1Char('v')))
        manifest.versionText.remove(0, 1);
    manifest.version = *parsedVersion;

    // A missing or null "notes" leaves notes empty, but any other non-string type fails the whole
    // parse. pub_date follows the same rule.
    const QJsonValue notes = root.value(QStringLiteral("notes"));
    if (notes.isString())
        manifest.notes = notes.toString();
    else if (!notes.isUndefined() && !notes.isNull())
        return fail(QStringLiteral("manifest \"notes\" is not a string"));

    const QJsonValue pubDate = root.value(QStringLiteral("pub_date"));
    if (pubDate.isString()) {
        manifest.pubDate = PublicationTime::parse(pubDate.toString());
        if (!manifest.pubDate)
            return fail(QStringLiteral("manifest pub_date is not an RFC 3339 time: %1").arg(pubDate.toString()));
    } else if (!pubDate.isUndefined() && !pubDate.isNull()) {
        return fail(QStringLiteral("manifest \"pub_date\" is not a string"));
    }

    QString error;
    const QJsonValue platforms = root.value(QStringLiteral("platforms"));
    if (platforms.isObject()) {
        const QJsonObject entries = platforms.toObject();
        // The first faulty platform entry ends the parse, so one bad target rejects the whole
        // manifest. Unlike notes, a null "platforms" value is refused.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (!it.value().isObject())
                return fail(QStringLiteral("platform entry \"%1\" is not an object").arg(it.key()));
            const auto artifact =
                readArtifact(it.value().toObject(), &error, QStringLiteral("platform entry \"%1\"").arg(it.key()));
            if (!artifact)
                return fail(error);
            manifest.platforms.insert(it.key(), *artifact);
        }
    } else if (!platforms.isUndefined()) {
        return fail(QStringLiteral("manifest \"platforms\" is not an object"));
    }
    // Either top-level key commits the manifest to a complete top-level pair, so a lone "url"
    // fails instead of being ignored.
    if (root.contains(QStringLiteral("url")) || root.contains(QStringLiteral("signature"))) {
        manifest.anyTarget = readArtifact(root, &error, QStringLiteral("manifest"));
        if (!manifest.anyTarget)
            return fail(error);
    }
    // An empty "platforms" object still passes here, which leaves a manifest whose artifactFor
    // yields nothing for any key.
    if (!platforms.isObject() && !manifest.anyTarget)
        return fail(QStringLiteral("manifest has neither \"platforms\" nor \"url\" and \"signature\""));
    return {std::move(manifest), {}};
}

QStringList buildTargetKeys()
{
    // For an x86_64 build this yields "linux-x86_64" and then "linux-x86_64-tar.gz".
    const QString target = QStringLiteral("linux-") + architectureName();
    return {target, target + QLatin1Char('-') + QLatin1String(kArchiveForm)};
}

}  // namespace korvath::updater
