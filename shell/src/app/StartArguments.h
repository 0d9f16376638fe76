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

// Whether the executable was built with the test-only start arguments (CMake option
// KORVATH_TEST_HOOKS, on only in the builds the end-to-end tests drive).
enum class TestHooks { Excluded, Included };

// "--test-devtools-port=PORT": opens remote debugging on 127.0.0.1 for the end-to-end tests.
struct DevToolsPortArgument {
    std::optional<int> port;  // set when remote debugging is to be opened
    std::string error;        // non-empty when the start must be refused; says why
};

// Absent: neither port nor error. A build without the test hooks refuses the argument whatever
// its value; a build with them refuses anything but a port number from 1 to 65535.
DevToolsPortArgument testDevToolsPort(const RawArguments& args, TestHooks hooks);

QStringList toStringList(const RawArguments& args);

}  // namespace korvath
