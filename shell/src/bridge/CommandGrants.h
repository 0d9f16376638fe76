#pragma once

#include <QString>
#include <QStringList>

namespace korvath::bridge {

enum class CommandAccess {
    Unknown,     // no such command or service operation
    NotGranted,  // a real operation that the window's capability does not grant
    Allowed,
};

// Decides, before anything is dispatched, whether the web client may call a command.
// The shell's own commands are always allowed; service operations ("<service>:<operation>")
// only when granted.
CommandAccess accessFor(const QString& command);

// Every allowed name, for handler registration checks.
QStringList allowedCommands();

}  // namespace korvath::bridge
