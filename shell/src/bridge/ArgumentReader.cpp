/*
 * Each typed getter reads one member of the argument object, runs its type test through expect,
 * and returns a neutral value (false, empty string, 0.0 or an empty object) on failure. A caller
 * can therefore read every argument first and check ok() once. The error text names the argument,
 * the command and the expected type.
 */
#include "bridge/ArgumentReader.h"

#include <utility>

namespace korvath::bridge {

ArgumentReader::ArgumentReader(QString command, QJsonObject args)
    : m_command(std::move(command))
    , m_args(std::move(args))
{
}

bool ArgumentReader::expect(const QString& name, bool valid, const char* expected)
{
    // Later failures leave the first message in place, so the reported argument is the earliest
    // bad one in read order.
    if (!valid && m_error.isEmpty())
        m_error = QStringLiteral("invalid argument '%1' for command '%2': expected %3")
                      .arg(name, m_command, QString::fromLatin1(expected));
    return valid;
}

bool ArgumentReader::boolean(const QString& name)
{
    const auto value = m_args.value(name);
    return expect(name, value.isBool(), "a boolean") && value.toBool();
}

QString ArgumentReader::string(const QString& name)
{
    const auto value = m_args.value(name);
    return expect(name, value.isString(), "a string") ? value.toString() : QString();
}

QString ArgumentReader::optionalString(const QString& name)
{
    const auto value = m_args.value(name);
    // An absent key and JSON null both mean no value and set no error; only a present non-string
    // is rejected.
    if (value.isUndefined() || value.isNull())
        return {};
    return expect(name, value.isString(), "a string or null") ? value.toString() : QString();
}

double ArgumentReader::number(const QString& name)
{
    const auto value = m_args.value(name);
    return expect(name, value.isDouble(), "a number") ? value.toDouble() : 0.0;
}

QJsonObject ArgumentReader::object(const QString& name)
{
    const auto value = m_args.value(name);
    return expect(name, value.isObject(), "an object") ? value.toObject() : QJsonObject();
}

}  // namespace korvath::bridge
