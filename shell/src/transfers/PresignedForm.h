#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <variant>

class QHttpMultiPart;

namespace korvath::transfers {

// A storage service's pre-signed form: its fields as given, then the file.
struct PresignedForm {
    QList<QPair<QString, QString>> fields;
    QString fileName;
    QByteArray fileBytes;
};

// The file part's type: the "Content-Type" field, else "content-type", else none.
std::optional<QString> fileContentType(const QList<QPair<QString, QString>>& fields);

// type "/" subtype, then optional "; name=value" parameters (value a token or a quoted
// string), tokens as HTTP defines them.
bool isValidMediaType(const QString& text);

// The multipart/form-data body: one text part per field, then the part "file". Fails with
// ShellText::FileTypeNotAccepted when the content type is not a media type.
std::variant<QHttpMultiPart*, QString> buildMultipartForm(const PresignedForm& form);

}  // namespace korvath::transfers
