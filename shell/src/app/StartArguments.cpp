#include "app/StartArguments.h"

#include <algorithm>

namespace korvath {

RawArguments rawArguments(int argc, char** argv)
{
    return RawArguments(argv, argv + argc);
}

bool hasStartHiddenArgument(const RawArguments& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "--hidden"; });
}

std::optional<int> testDevToolsPort(const RawArguments& args)
{
    static const std::string prefix = "--test-devtools-port=";
    for (const auto& arg : args) {
        if (arg.rfind(prefix, 0) != 0)
            continue;
        const auto digits = arg.substr(prefix.size());
        if (digits.empty() || digits.size() > 5
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        const int port = std::stoi(digits);
        return port >= 1 && port <= 65535 ? port : 0;
    }
    return std::nullopt;
}

QStringList toStringList(const RawArguments& args)
{
    QStringList out;
    for (const auto& arg : args)
        out << QString::fromLocal8Bit(arg.data(), qsizetype(arg.size()));
    return out;
}

}  // namespace korvath
