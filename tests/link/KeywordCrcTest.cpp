#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

namespace {

TEST(KeywordCrc, KnownValues)
{
    struct Case {
        std::string text;
        uint32_t value;
    } cases[] = {
        {"", 0xFFFF}, {"abc", 0x223F}, {"LOGIN", 0x17DA}, {"A", 0xE031},
        {std::string(1, '\0'), 0xB001}, {"\xE9", 0x9FF1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordCrc(c.text), c.value) << "text of " << c.text.size() << " bytes";
}

}  // namespace
