/*
 * Table-driven checks of two start-argument readers. hasStartHiddenArgument looks for an argument
 * equal byte for byte to --hidden at any position, including the first one. testDevToolsPort reads
 * a --test-devtools-port=N value together with a TestHooks setting and returns the port or an
 * error text. Each case pairs a RawArguments list with its expected result, and PrintToString
 * names the list in any failure.
 */
#include "app/StartArguments.h"

#include <gtest/gtest.h>

using namespace korvath;

namespace {

TEST(StartHiddenArgument, MatchesOnlyTheExactBytes)
{
    // Near misses must all fail: other case, one dash, a suffix, a value, leading space. The
    // std::string built with length 10 keeps the embedded NUL and the trailing x ("--hidden" is 8
    // bytes, plus the NUL and x makes 10), so a comparison that stopped at the first NUL would
    // wrongly match it.
    const std::vector<std::pair<RawArguments, bool>> cases = {
        {{"/usr/bin/korvath", "--hidden"}, true},
        {{"/usr/bin/korvath", "korvath://invite/abc", "--hidden"}, true},
        {{"--hidden"}, true},  // the program path itself is an argument too
        {{"/usr/bin/korvath"}, false},
        {{"/usr/bin/korvath", "--hiddenx"}, false},
        {{"/usr/bin/korvath", "--HIDDEN"}, false},
        {{"/usr/bin/korvath", "-hidden"}, false},
        {{"/usr/bin/korvath", "--hidden=1"}, false},
        {{"/usr/bin/korvath", " --hidden"}, false},
        {{"/usr/bin/korvath", std::string("--hidden\0x", 10)}, false},
        {{"/usr/bin/korvath", "hidden"}, false},
    };
    for (const auto& [args, hidden] : cases)
        EXPECT_EQ(hasStartHiddenArgument(args), hidden) << testing::PrintToString(args);
}

TEST(TestDevToolsPort, OpensOnlyInATestBuildAndOnlyForAPortNumber)
{
    constexpr auto in = TestHooks::Included;
    constexpr auto out = TestHooks::Excluded;
    const std::string notBuilt = "available only in test builds";
    const std::string notAPort = "needs a port number between 1 and 65535";
    struct Case {
        RawArguments args;
        TestHooks hooks;
        // A port is expected only when hooks are Included and the value lies in 1..65535.
        std::optional<int> port;
        std::string error;  // part of the message; empty when the start goes on
    };
    // A bare flag without "=" is not the argument at all and gives no error even without hooks.
    // With hooks Excluded any "=" form reports notBuilt, even "bad", so the build check comes
    // before the value is parsed. With hooks Included the bounds 1 and 65535 pass, while empty, 0,
    // 65536, -1, 999999 and the trailing letters of 12ab are refused.
    const std::vector<Case> cases = {
        {{"korvath"}, in, std::nullopt, ""},
        {{"korvath"}, out, std::nullopt, ""},
        {{"korvath", "--test-devtools-port"}, out, std::nullopt, ""},  // not the argument: no "="
        {{"korvath", "--test-devtools-port=9222"}, in, 9222, ""},
        {{"korvath", "--hidden", "--test-devtools-port=1"}, in, 1, ""},
        {{"korvath", "--test-devtools-port=65535"}, in, 65535, ""},
        {{"korvath", "--test-devtools-port=9222"}, out, std::nullopt, notBuilt},
        {{"korvath", "--hidden", "--test-devtools-port=9222"}, out, std::nullopt, notBuilt},
        {{"korvath", "--test-devtools-port=bad"}, out, std::nullopt, notBuilt},
        {{"korvath", "--test-devtools-port="}, in, std::nullopt, notAPort},
        {{"korvath", "--test-devtools-port=0"}, in, std::nullopt, notAPort},
        {{"korvath", "--test-devtools-port=65536"}, in, std::nullopt, notAPort},
        {{"korvath", "--test-devtools-port=12ab"}, in, std::nullopt, notAPort},
        {{"korvath", "--test-devtools-port=-1"}, in, std::nullopt, notAPort},
        {{"korvath", "--test-devtools-port=999999"}, in, std::nullopt, notAPort},
    };
    for (const auto& [args, hooks, port, error] : cases) {
        const auto what = testing::PrintToString(args) + (hooks == in ? " with hooks" : " without hooks");
        const auto argument = testDevToolsPort(args, hooks);
        EXPECT_EQ(argument.port, port) << what;
        // The expected error is a substring, matched with find. An empty expectation requires an
        // exactly empty error.
        if (error.empty())
            EXPECT_EQ(argument.error, "") << what;
        else
            EXPECT_NE(argument.error.find(error), std::string::npos) << what << ": " << argument.error;
    }
}

}  // namespace
