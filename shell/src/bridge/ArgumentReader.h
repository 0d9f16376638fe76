#pragma once

#include <QJsonObject>
#include <QString>

namespace korvath::bridge {

// Reads a command's camel-case arguments with type checks. The first failure is kept and
// names the argument and the command, e.g.
//   invalid argument 'isAuthenticated' for command 'sync_tray_menu_state': expected a boolean
class ArgumentReader final {
public:
    ArgumentReader(QString command, QJsonObject args);

    bool boolean(const QString& name);
    QString string(const QString& name);
    QString optionalString(const QString& name);  // null or absent -> empty string
    double number(const QString& name);
    QJsonObject object(const QString& name);

    // Records a failed check of a custom rule; returns valid.
    bool expect(const QString& name, bool valid, const char* expected);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    QString m_command;
    QJsonObject m_args;
    QString m_error;
};

}  // namespace korvath::bridge
