// The test suite as ctest lists it: every name is the test's own readable
// name, without dumps of parameter objects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e_support.h"

TEST(CtestNames, ReadableWithoutParameterDumps)
{
    if (!e2e::Have("ctest"))
        GTEST_SKIP() << "ctest is not installed";
    e2e::XSession s("names");
    ASSERT_EQ(std::system(("ctest --test-dir '" PENWRIGHT_BINARY_DIR "' -N >'" + (s.Dir / "list").string() + "'")
                              .c_str()),
              0);
    std::istringstream list(s.Out("list"));
    int named = 0;
    for (std::string line; std::getline(list, line);) {
        const size_t at = line.find(": ");
        if (line.find("Test #") == std::string::npos || at == std::string::npos)
            continue;
        const std::string name = line.substr(at + 2);
        ++named;
        EXPECT_EQ(name.find('#'), std::string::npos) << name.substr(0, 160);
        EXPECT_EQ(name.find(' '), std::string::npos) << name.substr(0, 160);
        EXPECT_LE(name.size(), 120u) << name.substr(0, 160);
    }
    EXPECT_GT(named, 0);
}
