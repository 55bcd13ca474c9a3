// What the Vorlax export's tests share: the small board of the Voltrace export's tests, its export
// to a file of the test's own, and Tessel's check of a file.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"
#include "tessel/tessel_run.h"
#include "translators/vorlax/vlx_export.h"
#include "translators/voltrace/vtr_export_support.h"

// The end of the form that opens at `at` (one past its closing parenthesis), strings passed over;
// npos when it does not close.
inline size_t VlxTest_FormEnd(const std::string& text, size_t at)
{
    int depth = 0;
    bool quoted = false;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            if (depth == 0)
                return i + 1;
        }
    }
    return std::string::npos;
}

// The form that opens at the first place the text holds the words ("(NET N1"); "" for none.
inline std::string VlxTest_FormAt(const std::string& text, const std::string& words)
{
    const size_t at = text.find(words);
    const size_t end = at == std::string::npos ? at : VlxTest_FormEnd(text, at);
    return end == std::string::npos ? "" : text.substr(at, end - at);
}

class VlxExportTest : public VtrExportTest {
protected:
    // The export of the design; "" when it failed.
    std::string exportVorlax(const std::string& name = "board.vlx")
    {
        path_ = dir_.file(name);
        if (Vorlax_ExportFile(w(), path_.c_str()) != 1)
            return "";
        std::string text;
        Os_ReadFile(path_.c_str(), text);
        return text;
    }
    // Tessel's structure and semantic checks of the file: what it said, "" when it said nothing.
    ProgramRun tesselCheck(const std::string& file)
    {
        return Tessel_RunProgram(Test_BinPath("/tessel"), {"-d", "1", file}, dir_.file("tessel.out"),
                                 dir_.file("tessel.err"));
    }
};

// The lines of the text that hold the word, trimmed.
inline std::vector<std::string> VlxTest_Lines(const std::string& text, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.find(word) != std::string::npos)
            out.push_back(line.substr(line.find_first_not_of(' ')));
    return out;
}

inline size_t VlxTest_Count(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}


class VlxBoard : public VlxExportTest {
protected:
    // Top and bottom; a part of two round 40-mil pads at -50 and +50 mil placed at (0, 0).
    PlacedComp* twoPinBoard()
    {
        Ws_ClearDesign(w());
        top_ = makeLayer(0, 0, "TOP");
        bottom_ = makeLayer(1, 3, "BOTTOM");
        round_ = aperture(kApTypeRound, 40 * kMil, 40 * kMil);
        PartDef* part = Part_Add(Dsn_Of(w())->partLibs[0], "CAP");
        PlacedComp* c = Comp_Create(w(), Comp_DesignList(w()), part, 0, 0, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(c, "C1");
        Pin_Create(w(), c->pins, nullptr, -50 * kMil, 0, kPinSinglePad, round_, 0, "1");
        Pin_Create(w(), c->pins, nullptr, 50 * kMil, 0, kPinSinglePad, round_, 0, "2");
        net_ = net("SIG");
        connect(net_, c, Comp_GetPins(c)->first);
        connect(net_, c, Comp_GetPins(c)->last);
        return c;
    }
    Padstack* throughVia()
    {
        Padstack* p = Pstk_GetByIndex(Pstk_Table(w()), 3);
        Pstk_SetPad(p, top_, round_);
        Pstk_SetPad(p, bottom_, round_);
        Cadx_SetPadstackDrillTool(w(), 15 * kMil, p);
        return p;
    }
    Net* net_ = nullptr;
};
