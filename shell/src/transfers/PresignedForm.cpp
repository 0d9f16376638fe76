/*
 * Validates the content type of a pre-signed upload form and assembles its multipart/form-data
 * body. The token and quoted-string readers advance a shared position and report whether they
 * consumed anything; isValidMediaType chains them over the whole text. buildMultipartForm checks
 * the file's type first. It then writes one part per field in the given order, puts the file part
 * last, and hands the caller the new body to own.
 */
#include "transfers/PresignedForm.h"

#include "app/ShellTexts.h"

#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkRequest>

namespace korvath::transfers {

namespace {

bool isTokenChar(QChar c)
{
    const char16_t u = c.unicode();
    // Controls, space, DEL and anything beyond ASCII are never token characters; the listed
    // separators are excluded after that.
    if (u >= 0x7F || u <= 0x20)
        return false;
    return !QByteArrayView("()<>@,;:\\\"/[]?={}").contains(static_cast<char>(u));
}

// Reads a token from `at`; false when there is none.
bool readToken(const QString& text, qsizetype& at)
{
    const qsizetype start = at;
    while (at < text.size() && isTokenChar(text.at(at)))
        ++at;
    return at > start;
}

bool readQuotedString(const QString& text, qsizetype& at)
{
    if (at >= text.size() || text.at(at) != u'"')
        return false;
    for (++at; at < text.size(); ++at) {
        const char16_t u = text.at(at).unicode();
        if (u == u'"') {
            ++at;
            return true;
        }
        // A backslash takes the following character as it is; a backslash at the very end runs
        // past the text and fails.
        if (u == u'\\')
            ++at;
        else if ((u < 0x20 && u != u'\t') || u == 0x7F || u > 0xFF)
            return false;
    }
    return false;
}

void skipBlanks(const QString& text, qsizetype& at)
{
    while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
        ++at;
}

// Header parameters hold the name and file name in quotes; quotes and line breaks in them are
// percent-escaped as browsers do, so a field name cannot break out of its part header.
QByteArray quotedParameter(const QString& value)
{
    QByteArray out = value.toUtf8();
    // Example: the name a"b is sent as "a%22b".
    out.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
    return '"' + out + '"';
}

}  // namespace

std::optional<QString> fileContentType(const QList<QPair<QString, QString>>& fields)
{
    // The exact "Content-Type" key wins over "content-type" wherever each sits in the list; other
    // spellings are not recognised.
    for (const char* key : {"Content-Type", "content-type"})
        for (const auto& [name, value] : fields)
            if (name == QLatin1StringView(key))
                return value;
    return std::nullopt;
}

bool isValidMediaType(const QString& text)
{
    qsizetype at = 0;
    // Example: "text/plain; charset="utf-8"" passes. "text/plain;" fails because no parameter name
    // follows, and "text/plain; a = b" fails because blanks are allowed only around ";".
    if (!readToken(text, at) || at >= text.size() || text.at(at) != u'/')
        return false;
    ++at;
    if (!readToken(text, at))
        return false;
    for (;;) {
        skipBlanks(text, at);
        if (at == text.size())
            return true;
        if (text.at(at) != u';')
            return false;
        ++at;
        skipBlanks(text, at);
        if (!readToken(text, at) || at >= text.size() || text.at(at) != u'=')
            return false;
        ++at;
        if (!readToken(text, at) && !readQuotedString(text, at))
            return false;
    }
}

std::variant<QHttpMultiPart*, QString> buildMultipartForm(const PresignedForm& form)
{
    const auto contentType = fileContentType(form.fields);
    if (contentType && !isValidMediaType(*contentType))
        return shellText(ShellText::FileTypeNotAccepted);

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quotedParameter(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    QHttpPart file;
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=" + quotedParameter(form.fileName));
    // Without the field, the file part carries no Content-Type header of its own; with it, the
    // field is still sent as a text part as well.
    if (contentType)
        file.setRawHeader("Content-Type", contentType->toLatin1());
    file.setBody(form.fileBytes);
    multipart->append(file);
    return multipart;
}

}  // namespace korvath::transfers
