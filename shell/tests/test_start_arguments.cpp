#include "app/StartArguments.h"

#include <gtest/gtest.h>

using namespace korvath;

namespace {

TEST(StartHiddenArgument, MatchesOnlyTheExactBytes)
{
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

TEST(TestDevToolsPort, ParsesOnlyAValidPort)
{
    EXPECT_EQ(testDevToolsPort({"korvath"}), std::nullopt);
    EXPECT_EQ(testDevToolsPort({"korvath", "--test-devtools-port=9222"}), 9222);
    EXPECT_EQ(testDevToolsPort({"korvath", "--test-devtools-port=65535"}), 65535);
    for (const char* bad : {"--test-devtools-port=", "--test-devtools-port=0", "--test-devtools-port=65536",
                            "--test-devtools-port=12ab", "--test-devtools-port=-1", "--test-devtools-port=999999"})
        EXPECT_EQ(testDevToolsPort({"korvath", bad}), 0) << bad;
}

}  // namespace
