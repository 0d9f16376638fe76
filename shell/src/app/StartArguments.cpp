/*
 * Converts argv into byte strings and answers the launcher's questions about them: whether
 * --hidden is present, whether a test DevTools port was requested and is valid, and what the Qt
 * string form of all arguments is. The program path is kept as the first element throughout.
 */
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

DevToolsPortArgument testDevToolsPort(const RawArguments& args, TestHooks hooks)
{
    static const std::string prefix = "--test-devtools-port=";
    // Only the first argument with the prefix counts; any later ones are ignored.
    const auto found =
        std::find_if(args.begin(), args.end(), [](const std::string& arg) { return arg.rfind(prefix, 0) == 0; });
    if (found == args.end())
        return {};
    // In a build without test hooks, the argument's presence alone is an error, before its value
    // is read.
    if (hooks == TestHooks::Excluded)
        return {std::nullopt, "--test-devtools-port is available only in test builds (KORVATH_TEST_HOOKS=ON)"};
    const auto digits = found->substr(prefix.size());
    // The five-digit cap keeps std::stoi from overflowing. "99999" passes here and is rejected by
    // the range check, and an empty value becomes port 0 and gets the same error.
    const bool isNumber = !digits.empty() && digits.size() <= 5
        && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int port = isNumber ? std::stoi(digits) : 0;
    if (port < 1 || port > 65535)
        return {std::nullopt, "--test-devtools-port needs a port number between 1 and 65535"};
    return {port, {}};
}

QStringList toStringList(const RawArguments& args)
{
    QStringList out;
    for (const auto& arg : args)
        out << QString::fromLocal8Bit(arg.data(), qsizetype(arg.size()));
    return out;
}

}  // namespace korvath
