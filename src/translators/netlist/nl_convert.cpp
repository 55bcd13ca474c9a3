// Brevik and Wendrel netlists converted into the native refdes/pin text.
#include <algorithm>
#include <cstring>

#include "core/str_text.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"

namespace {

constexpr size_t kWrapColumn = 72;
constexpr const char* kWrap = "\n        ";

// Appends the net's line: the name, two blanks and the pins separated by commas, wrapped before
// a pin once the line is longer than 72 characters.
void writeNet(std::string* out, const std::string& name, const std::vector<std::string>& pins)
{
    std::string line = name + "  ";
    size_t length = line.size();
    for (size_t i = 0; i < pins.size(); ++i) {
        if (i > 0) {
            line += ",";
            ++length;
        }
        if (length > kWrapColumn) {
            line += kWrap;
            length = 8;
        }
        line += pins[i];
        length += pins[i].size();
    }
    *out += line + "\n";
}

bool beginsNoCase(const std::string& word, const char* prefix)
{
    return Str_CompareNNoCase(word.c_str(), prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// The pins of a Brevik net from words[*i] on, up to a word holding '*'; that word keeps the '*'
// and what follows it for the next round.
std::vector<std::string> brevikPins(std::vector<std::string>& words, size_t* i)
{
    std::vector<std::string> pins;
    for (; *i < words.size(); ++*i) {
        size_t star = words[*i].find('*');
        if (star != std::string::npos) {
            words[*i] = words[*i].substr(star);
            break;
        }
        std::string pin = words[*i];
        std::replace(pin.begin(), pin.end(), '.', '-');
        pins.push_back(pin);
    }
    return pins;
}

std::vector<std::string> wendrelPins(const std::vector<std::string>& words, size_t* i)
{
    std::vector<std::string> pins;
    for (; *i < words.size(); ++*i) {
        if (words[*i].find(')') != std::string::npos) {
            ++*i;
            break;
        }
        pins.push_back(words[*i]);
    }
    return pins;
}

} // namespace

std::string NlConv_Brevik(const std::string& input)
{
    std::string out = "% COMPONENTS\n% SIGNALS\n";
    std::vector<std::string> words = NlLex_SplitWords(input, " \t\r\n");
    size_t i = 0;
    while (i < words.size()) {
        if (!beginsNoCase(words[i], "*SIG")) {
            ++i;
            continue;
        }
        if (++i >= words.size())
            break;
        std::string name = words[i++];
        std::vector<std::string> pins = brevikPins(words, &i);
        writeNet(&out, name, pins);
    }
    return out + "% END\n";
}

std::string NlConv_Wendrel(const std::string& input)
{
    std::string out = "% COMPONENTS\n% SIGNALS\n";
    std::vector<std::string> words = NlLex_SplitWords(input, " \t\r\n");
    size_t i = 0;
    while (i < words.size()) {
        if (words[i][0] != '(') {
            ++i;
            continue;
        }
        if (++i >= words.size())
            break;
        std::string name = words[i++];
        std::vector<std::string> pins = wendrelPins(words, &i);
        writeNet(&out, name, pins);
    }
    return out + "% END\n";
}
