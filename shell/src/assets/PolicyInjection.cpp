#include "assets/PolicyInjection.h"

#include <QRegularExpression>

namespace korvath::assets {

QByteArray injectPolicyMeta(const QByteArray& html, const QString& policy)
{
    const QByteArray meta =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy.toHtmlEscaped().toUtf8() + "\">";

    // "<head>" or "<head ...>", but not "<header>".
    static const QRegularExpression headTag(QStringLiteral("<head(\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(html);
    const auto match = headTag.match(text);
    if (match.hasMatch()) {
        const auto insertAt = text.left(match.capturedEnd()).toUtf8().size();
        QByteArray out = html;
        out.insert(insertAt, meta);
        return out;
    }
    // A document without <head>: the parser opens one implicitly at the first element, so a
    // leading meta still lands first in <head>.
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto doc = doctype.match(text);
    const auto insertAt = doc.hasMatch() ? text.left(doc.capturedEnd()).toUtf8().size() : 0;
    QByteArray out = html;
    out.insert(insertAt, meta);
    return out;
}

}  // namespace korvath::assets
