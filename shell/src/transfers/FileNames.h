#pragma once

#include <QByteArray>
#include <QString>

namespace korvath::transfers {

// Turns a suggested attachment name into one the save dialog can propose: no control
// characters, none of <>:"/\|?*, no leading dots/dashes/blanks or trailing dots/blanks, and a
// "_" before device names that Windows reserves (con.txt -> _con.txt). Never empty.
QString sanitizeFileName(const QString& suggested);

// A file path as text; byte sequences that are not UTF-8 become U+FFFD.
QString targetPathToString(const QByteArray& nativePath);

}  // namespace korvath::transfers
