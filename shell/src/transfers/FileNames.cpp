/*
 * Cleans a suggested attachment name for the save dialog and turns a native path back into text.
 * sanitizeFileName works in three passes. First it drops control characters and replaces each
 * forbidden character with "_". Then it cuts leading blanks, dots and dashes and trailing blanks
 * and dots. Last, it prefixes "_" when the part before the last dot is a reserved device name, and
 * it falls back to the shell's fallback name text when nothing is left.
 */
#include "transfers/FileNames.h"

#include "app/ShellTexts.h"

#include <array>

namespace korvath::transfers {

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // C0 controls, DEL and the C1 range U+0080 to U+009F are dropped outright rather than
    // replaced.
    return u <= 0x1F || (u >= 0x7F && u <= 0x9F);
}

bool isForbidden(QChar c)
{
    switch (c.unicode()) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'/':
    case u'\\':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// ASCII-only case folding: "COM1" matches "com1" but no Unicode look-alike does.
bool equalsIgnoringAsciiCase(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = static_cast<unsigned char>(b.at(i).toLatin1());
        if (x >= u'A' && x <= u'Z')
            x = x - u'A' + u'a';
        if (y >= u'A' && y <= u'Z')
            y = y - u'A' + u'a';
        if (x != y)
            return false;
    }
    return true;
}

bool isReservedStem(QStringView stem)
{
    static constexpr std::array<const char*, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const char* name : kPlain)
        if (equalsIgnoringAsciiCase(stem, QLatin1StringView(name)))
            return true;
    // Only COM and LPT followed by a single digit 1 to 9 are reserved: "com1" matches, while
    // "COM0" and "COM10" do not.
    if (stem.size() != 4 || stem.at(3).unicode() < u'1' || stem.at(3).unicode() > u'9')
        return false;
    const QStringView prefix = stem.first(3);
    return equalsIgnoringAsciiCase(prefix, QLatin1StringView("COM"))
        || equalsIgnoringAsciiCase(prefix, QLatin1StringView("LPT"));
}

}  // namespace

QString sanitizeFileName(const QString& suggested)
{
    QString name;
    name.reserve(suggested.size());
    for (const QChar c : suggested.trimmed()) {
        if (isControl(c))
            continue;
        name.append(isForbidden(c) ? QChar(u'_') : c);
    }

    qsizetype begin = 0;
    qsizetype end = name.size();
    // Trace: "  ..-report?.pdf. " trims to "..-report?.pdf." and becomes "..-report_.pdf.", then
    // loses "..-" in front and the final dot, giving "report_.pdf".
    while (begin < end && (name.at(begin).isSpace() || name.at(begin) == u'.' || name.at(begin) == u'-'))
        ++begin;
    while (end > begin && (name.at(end - 1).isSpace() || name.at(end - 1) == u'.'))
        --end;
    name = name.mid(begin, end - begin);

    if (name.isEmpty())
        return shellText(ShellText::FallbackFileName);
    const qsizetype lastDot = name.lastIndexOf(u'.');
    // The stem ends at the last dot, so "con.txt" gives "con" and becomes "_con.txt"; a name
    // without a dot is checked whole.
    const QStringView stem = lastDot < 0 ? QStringView(name) : QStringView(name).first(lastDot);
    if (isReservedStem(stem))
        return QLatin1Char('_') + name;
    return name;
}

QString targetPathToString(const QByteArray& nativePath)
{
    return QString::fromUtf8(nativePath);
}

}  // namespace korvath::transfers
