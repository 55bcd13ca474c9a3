// KiCad demo boards through our Vorlax export: each board as pcbnew writes it in GenCAD
// (tools/kicad-gencad.py) comes in by our GenCAD import; our Vorlax export of it passes Tessel's
// structure and semantic checks without a message, and its nets join the pins pcbnew gives each
// net of two or more pins; and read back through Tessel (its pads evaluated as Corrin evaluates
// them, converted by the real program, the design file opened by our reader) it gives the same
// components, nets and pads as the imported board. Skipped without KiCad, Xvfb or xdotool.
#include <map>
#include <regex>
#include <set>

#include "support/kicad_demos.h"
#include "support/kicad_gencad.h"
#include "translators/cadcore/cad_translators.h"
#include "designfile/dsn_file.h"
#include "translators/vorlax/vlx_export_support.h"
#include "translators/vorlax/vlx_readback.h"

namespace {

using PinSets = std::multiset<std::set<std::string>>;

// The pins that each NET's pin list joins, as "refdes.pin name" by the file's own components and
// packages.
PinSets filePins(const std::string& text)
{
    std::map<std::string, std::string> refdes; // C<k> -> name
    const std::regex component(R"re(\(COMPONENT (C\d+) \(NAME "([^"]*)"\))re");
    for (std::sregex_iterator i(text.begin(), text.end(), component), end; i != end; ++i)
        refdes[(*i)[1]] = (*i)[2];
    PinSets out;
    const std::regex ref(R"re(\(COMPPINREF T(\d+) \(COMPREF (C\d+)\)\))re");
    for (size_t at = text.find("(NET N"); at != std::string::npos; at = text.find("(NET N", at + 1)) {
        const std::string list = VlxTest_FormAt(text.substr(at, VlxTest_FormEnd(text, at) - at), "(NETJOINS");
        std::set<std::string> pins;
        for (std::sregex_iterator i(list.begin(), list.end(), ref), e; i != e; ++i)
            pins.insert(refdes[(*i)[2]] + ".T" + std::string((*i)[1]));
        out.insert(pins);
    }
    return out;
}

class VlxExportKicad : public VlxExportTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        VlxExportTest::SetUp();
        Dsn_RegisterServices();
    }
    // The design's nets of two or more pins, each pin by its place in its component.
    PinSets designPins()
    {
        PinSets out;
        for (Net* n = Net_DesignList(w())->head; n; n = n->next) {
            if (Vtr_NetPinCount(n) < 2)
                continue;
            std::set<std::string> pins;
            for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next) {
                const auto* c = static_cast<const PlacedComp*>(e->aux);
                std::string refdes = c && c->refdes ? c->refdes : "";
                for (char& ch : refdes)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                pins.insert(refdes + ".T" + std::to_string(Vlx_PinNumber(c, static_cast<const Pin*>(e->data))));
            }
            out.insert(pins);
        }
        return out;
    }
};

TEST_P(VlxExportKicad, TesselFindsNothingToSayAndTheNetsJoinPcbnewsPins)
{
    if (GetParam() == "no-kicad-demos")
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    TempDir dir;
    std::string errors;
    const int written = kicad::writeGencad(GetParam(), dir.path(), &errors);
    if (written == 2)
        GTEST_SKIP() << "KiCad's pcbnew module, Xvfb or xdotool is not installed";
    ASSERT_EQ(written, 0) << errors;
    const kicad::GencadBoard kicad = kicad::readGencadReport(dir.file("board.txt"));
    testing::internal::CaptureStderr();
    ASSERT_EQ(Gencad_ImportFile(w(), dir.file("board.cad").c_str()), 1);
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    const std::string text = exportVorlax();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(text.empty()) << log;

    const ProgramRun run = tesselCheck(path_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");

    // pcbnew's nets of two or more pads, as the GenCAD import made them, are the file's nets.
    size_t pcbnew = 0;
    std::map<std::string, int> pads;
    for (const kicad::GencadPin& p : kicad.pins)
        if (p.net != "-" && p.pad != "-" && ++pads[p.net] == 2)
            ++pcbnew;
    const PinSets nets = filePins(text);
    EXPECT_EQ(nets.size(), pcbnew);
    EXPECT_EQ(nets, designPins());
    EXPECT_EQ(VlxTest_FormEnd(text, 1), text.size());

    // One conversion of the board, all of its rows compared (the design is replaced by it).
    const std::vector<std::string> differences = VlxReadback_RoundTrip(w(), text, dir_);
    std::string first;
    for (size_t i = 0; i < differences.size() && i < 40; ++i)
        first += differences[i] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:\n" << first;
}

INSTANTIATE_TEST_SUITE_P(Demos, VlxExportKicad, testing::ValuesIn(kicad::boardParams([](const std::string& name) {
                             return name == "pic_programmer.kicad_pcb" || name == "StickHub.kicad_pcb" ||
                                    name == "video.kicad_pcb";
                         })),
                         [](const testing::TestParamInfo<std::string>& info) { return kicad::boardTestName(info.param); });

} // namespace
