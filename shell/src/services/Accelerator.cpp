/*
 * Parses accelerator text into a set of modifier bits plus one canonical key name, and prints it
 * back in a fixed order. parse splits the text on "+". Every token except the last is looked up
 * with modifierNamed, and the last with keyNamed. The whole text fails on the first empty or
 * unknown token. canonical writes the modifiers in the order Control, Alt, Shift, Super, so
 * different spellings of one combination give the same lookup string.
 */
#include "services/Accelerator.h"

#include <QHash>
#include <QStringList>

namespace korvath::services {

namespace {

std::optional<unsigned> modifierNamed(const QString& lower)
{
    // The keys are lower-case because the caller lowers each token. Repeating a modifier sets the
    // same bit again, so "Ctrl+Control+A" parses the same as "Control+A".
    static const QHash<QString, unsigned> names = {
        {QStringLiteral("commandorcontrol"), Accelerator::Control},
        {QStringLiteral("cmdorctrl"), Accelerator::Control},
        {QStringLiteral("control"), Accelerator::Control},
        {QStringLiteral("ctrl"), Accelerator::Control},
        {QStringLiteral("alt"), Accelerator::Alt},
        {QStringLiteral("option"), Accelerator::Alt},
        {QStringLiteral("shift"), Accelerator::Shift},
        {QStringLiteral("super"), Accelerator::Super},
        {QStringLiteral("meta"), Accelerator::Super},
        {QStringLiteral("command"), Accelerator::Super},
        {QStringLiteral("cmd"), Accelerator::Super},
    };
    const auto it = names.constFind(lower);
    return it == names.cend() ? std::nullopt : std::optional<unsigned>(*it);
}

std::optional<QString> keyNamed(const QString& name)
{
    // A single letter is upper-cased and a digit kept. Any other single character, such as "-", is
    // rejected.
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return QString(c);
        return std::nullopt;
    }
    const QString lower = name.toLower();
    // F keys: "f12" gives 12 and becomes "F12", while "f0" and "f25" fall outside 1 to 24. "f01"
    // is turned down by the leading-zero check so that each F key has one spelling. For "f" alone,
    // toInt fails before at(1) is reached.
    if (lower.size() <= 3 && lower.startsWith(u'f')) {
        bool ok = false;
        const int number = lower.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= 24 && lower.at(1) != u'0')
            return QStringLiteral("F%1").arg(number);
        return std::nullopt;
    }
    static const QHash<QString, QString> names = {
        {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("arrowup"), QStringLiteral("Up")},
        {QStringLiteral("down"), QStringLiteral("Down")},
        {QStringLiteral("arrowdown"), QStringLiteral("Down")},
        {QStringLiteral("left"), QStringLiteral("Left")},
        {QStringLiteral("arrowleft"), QStringLiteral("Left")},
        {QStringLiteral("right"), QStringLiteral("Right")},
        {QStringLiteral("arrowright"), QStringLiteral("Right")},
        {QStringLiteral("escape"), QStringLiteral("Escape")},
        {QStringLiteral("esc"), QStringLiteral("Escape")},
        {QStringLiteral("enter"), QStringLiteral("Enter")},
        {QStringLiteral("return"), QStringLiteral("Enter")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("backspace"), QStringLiteral("Backspace")},
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("del"), QStringLiteral("Delete")},
        {QStringLiteral("insert"), QStringLiteral("Insert")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},
        {QStringLiteral("pageup"), QStringLiteral("PageUp")},
        {QStringLiteral("pagedown"), QStringLiteral("PageDown")},
    };
    const auto it = names.constFind(lower);
    return it == names.cend() ? std::nullopt : std::optional<QString>(*it);
}

}  // namespace

std::optional<Accelerator> Accelerator::parse(const QString& text)
{
    // The text and each token are trimmed, so " ctrl + k " gives Control with "K". A trailing "+"
    // leaves an empty last token, which is rejected, so "+" itself cannot be the key.
    const QStringList tokens = text.trimmed().split(u'+');
    Accelerator out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString token = tokens.at(i).trimmed();
        if (token.isEmpty())
            return std::nullopt;
        // Only the last token is read as the key. "A+Control" therefore fails, because "a" is not
        // a modifier name.
        const bool last = i == tokens.size() - 1;
        if (!last) {
            const auto modifier = modifierNamed(token.toLower());
            if (!modifier)
                return std::nullopt;
            out.modifiers |= *modifier;
            continue;
        }
        const auto key = keyNamed(token);
        if (!key)
            return std::nullopt;
        out.key = *key;
    }
    if (out.key.isEmpty())
        return std::nullopt;
    return out;
}

QString Accelerator::canonical() const
{
    QString out;
    if (modifiers & Control)
        out += QStringLiteral("Control+");
    if (modifiers & Alt)
        out += QStringLiteral("Alt+");
    if (modifiers & Shift)
        out += QStringLiteral("Shift+");
    if (modifiers & Super)
        out += QStringLiteral("Super+");
    return out + key;
}

}  // namespace korvath::services
