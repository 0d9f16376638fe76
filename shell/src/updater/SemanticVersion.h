#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvath::updater {

// A semantic version (major.minor.patch, optional pre-release, build metadata ignored for order).
struct SemanticVersion {
    quint64 major = 0;
    quint64 minor = 0;
    quint64 patch = 0;
    QStringList preRelease;  // dot-separated identifiers; empty for a release

    // Accepts "1.2.3", "1.2.3-beta.1", "1.2.3+build.5" and a leading "v".
    static std::optional<SemanticVersion> parse(const QString& text);

    // Semantic-version precedence: -1, 0 or 1.
    static int compare(const SemanticVersion& a, const SemanticVersion& b);
};

inline bool operator<(const SemanticVersion& a, const SemanticVersion& b)
{
    return SemanticVersion::compare(a, b) < 0;
}
inline bool operator>(const SemanticVersion& a, const SemanticVersion& b)
{
    return SemanticVersion::compare(a, b) > 0;
}
inline bool operator==(const SemanticVersion& a, const SemanticVersion& b)
{
    return SemanticVersion::compare(a, b) == 0;
}

}  // namespace korvath::updater
