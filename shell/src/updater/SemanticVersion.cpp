/*
 * Parses semantic version strings and orders them by precedence. parse fills in the three numbers
 * and the pre-release identifiers and drops the build metadata. compare ranks by the numbers
 * first, then by the pre-release identifiers pairwise through compareIdentifier.
 */
#include "updater/SemanticVersion.h"

#include <QRegularExpression>

namespace korvath::updater {

namespace {

// An empty identifier counts as non-numeric.
bool isNumeric(const QString& identifier)
{
    for (const QChar c : identifier) {
        if (!c.isDigit())
            return false;
    }
    return !identifier.isEmpty();
}

// Numeric identifiers are compared as numbers (without leading zeros they cannot tie on length
// alone), alphanumeric ones as ASCII text, and numeric ones sort first.
int compareIdentifier(const QString& a, const QString& b)
{
    const bool aNumeric = isNumeric(a);
    const bool bNumeric = isNumeric(b);
    if (aNumeric && bNumeric) {
        // "11" beats "9" on length alone; identifiers of equal length compare digit by digit.
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return QString::compare(a, b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString& text)
{
    // Leading zeros are refused in the numbers and in numeric pre-release identifiers, so "01.2.3"
    // and "1.2.3-01" both fail. Group 4 is the whole pre-release. Example: "v1.2.3-beta.1+build.5"
    // gives 1, 2, 3 and ["beta", "1"].
    static const QRegularExpression pattern(QStringLiteral(
        R"(^v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*)(?:\.(?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*))*))?)"
        R"((?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    SemanticVersion version;
    bool ok[3] = {false, false, false};
    version.major = match.captured(1).toULongLong(&ok[0]);
    version.minor = match.captured(2).toULongLong(&ok[1]);
    version.patch = match.captured(3).toULongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;  // a number beyond 64 bits
    if (match.hasCaptured(4) && !match.captured(4).isEmpty())
        version.preRelease = match.captured(4).split(QLatin1Char('.'));
    return version;
}

int SemanticVersion::compare(const SemanticVersion& a, const SemanticVersion& b)
{
    for (const auto& [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A pre-release ranks below its release.
    if (a.preRelease.isEmpty() || b.preRelease.isEmpty()) {
        // Two versions are equal when neither has a pre-release. Otherwise the one without a
        // pre-release ranks higher, so 1.0.0-rc.1 < 1.0.0.
        if (a.preRelease.isEmpty() == b.preRelease.isEmpty())
            return 0;
        return a.preRelease.isEmpty() ? 1 : -1;
    }
    const qsizetype common = std::min(a.preRelease.size(), b.preRelease.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int order = compareIdentifier(a.preRelease[i], b.preRelease[i]); order != 0)
            return order;
    }
    // After a shared prefix the longer list ranks higher, so 1.0.0-alpha < 1.0.0-alpha.1. Build
    // metadata is never stored, so 1.2.3+a equals 1.2.3+b.
    if (a.preRelease.size() == b.preRelease.size())
        return 0;
    return a.preRelease.size() < b.preRelease.size() ? -1 : 1;
}

}  // namespace korvath::updater
