// Pin naming: the running name's steps and the rename that keeps pin names unique.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/pin.h"
#include "model/pin_naming.h"

namespace {

struct IncrementCase {
    const char* before;
    const char* after;
    int changed;
};

class NameIncrementTable : public ::testing::TestWithParam<IncrementCase> {};

TEST_P(NameIncrementTable, RaisesTheName)
{
    const IncrementCase& c = GetParam();
    PinRunningName name = PinName_Start(c.before);
    EXPECT_EQ(Name_Increment(name.text, kPinRunningNameSize), c.changed) << c.before;
    EXPECT_STREQ(name.text, c.after) << c.before;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameIncrementTable,
    ::testing::Values(IncrementCase{"1",         "2",        1},
                      IncrementCase{"9A",        "10A",      1}, // a leading number keeps its tail
                      IncrementCase{"P9",        "P10",      1},
                      IncrementCase{"A1B",       "A2",       1}, // a later number drops the tail
                      IncrementCase{"A",         "A",        0}, // no digits: unchanged
                      IncrementCase{"99999999",  "99999999", 0}, // the raised name would not fit
                      IncrementCase{"P9999999",  "P9999999", 0},
                      IncrementCase{"007",       "8",        1},
                      IncrementCase{"123456789", "12345679", 1})); // the start text is cut to 8

// Pins linked into a list on the stack: what the rename reads and writes.
class PinNamingTest : public ::testing::Test {
protected:
    void make(const std::vector<std::string>& names)
    {
        pins.assign(names.size(), Pin{});
        for (size_t i = 0; i < names.size(); ++i) {
            Pin_SetName(&pins[i], names[i].c_str());
            pins[i].next = i + 1 < names.size() ? &pins[i + 1] : nullptr;
        }
        list = PinList{static_cast<int32_t>(pins.size()), &pins.front(), &pins.back()};
    }
    // Clicks the pins in turn with the running name starting at `start`.
    void click(const char* start, const std::vector<int>& order)
    {
        PinRunningName name = PinName_Start(start);
        for (int i : order) {
            PinName_ApplyInList(&list, &pins[i], name.text);
            Name_Increment(name.text, kPinRunningNameSize);
        }
        running = name.text;
    }
    std::string names() const
    {
        std::string text;
        for (const Pin& p : pins) {
            text += text.empty() ? "" : " ";
            text += p.name;
        }
        return text;
    }
    std::vector<Pin> pins;
    PinList list{};
    std::string running;
};

struct SequenceCase {
    const char* name;
    std::vector<std::string> before;
    const char* start;
    std::vector<int> clicks;
    const char* after;
    const char* running;
};

class PinNamingSequences : public PinNamingTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PinNamingSequences, NamesStayUnique)
{
    const SequenceCase& c = GetParam();
    make(c.before);
    click(c.start, c.clicks);
    EXPECT_EQ(names(), c.after) << c.name;
    EXPECT_EQ(running, c.running) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, PinNamingSequences,
    ::testing::Values(
        // The second pin was called 3: it becomes 2 and the pin called 2 takes 3, which the third
        // click passes on again.
        SequenceCase{"swap", {"7", "3", "9", "2"}, "1", {0, 1, 2}, "1 2 3 9", "4"},
        SequenceCase{"already named", {"1", "5"}, "1", {0}, "1 5", "2"},
        SequenceCase{"typed P9", {"a", "b", "c"}, "P9", {0, 1, 2}, "P9 P10 P11", "P12"},
        SequenceCase{"no digits", {"A", "x", "y"}, "A", {1, 2}, "x y A", "A"},
        SequenceCase{"case ignored", {"a1", "A2", "z"}, "A1", {2}, "z A2 A1", "A2"}));

// A name longer than a pin name holds is cut to 8 characters when copied into the pin.
TEST_F(PinNamingTest, LongNamesAreCut)
{
    make({"1", "2"});
    PinName_ApplyInList(&list, &pins[0], "ABCDEFGHIJKL");
    EXPECT_STREQ(pins[0].name, "ABCDEFGH");
    PinName_ApplyInList(&list, &pins[1], "abcdefghXYZ"); // the same name cut, other case
    EXPECT_STREQ(pins[1].name, "abcdefgh");
    EXPECT_STREQ(pins[0].name, "2");
}

} // namespace
