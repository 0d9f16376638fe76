#pragma once

#include <QByteArray>

namespace korvath {

// Installs the message handler behind every qDebug/qWarning of the shell and of Qt itself.
// Without a sink everything is dropped; KORVATH_LOG=stderr writes to standard error, any other
// value is taken as a file to append to. Fatal messages always reach standard error.
void installLogging(const QByteArray& sink);

}  // namespace korvath
