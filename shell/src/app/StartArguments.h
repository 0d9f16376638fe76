#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace korvath {

// The process arguments as the operating system passed them (program path included).
using RawArguments = std::vector<std::string>;

RawArguments rawArguments(int argc, char** argv);

// True when one argument is byte-for-byte "--hidden" (no prefix match, no case folding).
bool hasStartHiddenArgument(const RawArguments& args);

// "--test-devtools-port=PORT": opens remote debugging on 127.0.0.1 for the end-to-end tests.
// nullopt when absent; 0 when present but not a port number.
std::optional<int> testDevToolsPort(const RawArguments& args);

QStringList toStringList(const RawArguments& args);

}  // namespace korvath
