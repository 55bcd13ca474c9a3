// The words of a typed text: tabs as tab-width spaces, held at 511 characters.
#include <gtest/gtest.h>

#include <string>

#include "edit/change/txt_add.h"

namespace {

// Runs Txt_ExpandTabs over a table and checks both the returned words and the cut flag; a tab adds
// its full width wherever it stands, not up to a column stop.
TEST(TxtExpandTabs, TabsBecomeSpacesAndTheWordsAreHeldAt511Characters)
{
    // 509 characters leave room for two of the tab's five spaces, so cut is set.
    struct Case {
        std::string text;
        int tabWidth;
        std::string words;
        bool cut;
    } cases[] = {
        {"A\tB", 5, "A     B", false},
        {"\t\r\t", 2, "  \r  ", false},
        {std::string(509, 'x') + "\t", 5, std::string(509, 'x') + "  ", true},
        {std::string(511, 'x'), 5, std::string(511, 'x'), false},
        {std::string(512, 'x'), 5, std::string(511, 'x'), true},
        {"no tabs", 0, "no tabs", false},
    };
    for (const Case& c : cases) {
        bool cut = false;
        EXPECT_EQ(Txt_ExpandTabs(c.text.c_str(), c.tabWidth, &cut), c.words) << c.text.size();
        EXPECT_EQ(cut, c.cut) << c.text.size();
    }
}

} // namespace
