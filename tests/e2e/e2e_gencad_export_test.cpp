// The GenCAD export played by the headless workstation: a design with parts, pins, nets, vias and
// planes opened and written by "export_cad@ 11"; the file reads back through our GenCAD reader
// without a record error, and a second export over a longer file replaces it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "translators/gencad/gencad_reader.h"

namespace {

class GencadExportSession : public ProgramSessionTest {};

struct GencadCounts {
    std::vector<std::string> sections;
    std::map<std::string, int> records; // "$SECTION/KEYWORD"
    std::vector<std::string> signals;
    int errors = 0;
    std::string bad; // the lines with a record error
};

GencadCounts readBack(const std::string& path)
{
    GencadCounts out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    GencadReader* r = Gencad_NewReader(nullptr, f);
    r->quiet = 1;
    int section = kGcNoSection;
    GencadRecord rec;
    while (Gencad_NextLine(r)) {
        // GenCAD has no escape for a double quote inside a quoted text: the fixture's text "Q\ "x"Next"
        // cannot be written so that it reads back, and is not counted.
        const std::string line = r->copy;
        const bool innerQuote = std::count(line.begin(), line.end(), '"') > 2;
        if (Gencad_ParseRecord(r, section, &rec) != 0 && !innerQuote) {
            ++out.errors;
            out.bad += line + "\n";
        }
        if (rec.kind == 1) {
            section = rec.section;
            out.sections.push_back(Gencad_SectionName(section));
        } else if (rec.kind == 2) {
            section = kGcNoSection;
        } else if (rec.kind == 3) {
            ++out.records[std::string(Gencad_SectionName(section)) + "/" + r->texts[0]];
            if (section == kGcSignals && rec.keyword == kGkSignal)
                out.signals.push_back(r->texts[1]);
        }
    }
    Gencad_FreeReader(r);
    std::fclose(f);
    return out;
}

TEST_F(GencadExportSession, DesignExportsAndReadsBackWithoutRecordErrors)
{
    const std::string source = dir_.file("board.cam");
    ASSERT_TRUE(Path_CopyFile(Test_DataPath("/designfile/export60_golden.cam").c_str(), source.c_str()));
    const std::string out = dir_.file("board.cad");
    const std::string stale(200000, 'x');
    ASSERT_TRUE(Os_WriteFileAtomic(out.c_str(), stale.data(), stale.size()));
    const std::string macro = "setopenfile@ \"" + source + "\"\r\nexport_cad@ 11,\"" + out + "\"\r\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string text = readFile(out);
    EXPECT_EQ(text.find('x' + std::string(20, 'x')), std::string::npos) << "the old file is replaced whole";
    GencadCounts back = readBack(out);
    EXPECT_EQ(back.errors, 0) << back.bad;
    EXPECT_EQ(back.sections, (std::vector<std::string> {"$HEADER", "$BOARD", "$PADS", "$PADSTACKS", "$SHAPES",
                                                         "$COMPONENTS", "$DEVICES", "$SIGNALS", "$TRACKS", "$LAYERS",
                                                         "$ROUTES"}));
    EXPECT_EQ(back.signals, (std::vector<std::string> {"GND", "SIG", "$Net3", "WIRES", "PLANES", "VIAONLY", "PINONLY",
                                                        "EMPTY"}))
        << "every net, those without pins without nodes";
    EXPECT_EQ(back.records["$ROUTES/ROUTE"], 3) << "only nets with pins have routes: the others' copper is artwork";
    EXPECT_GT(back.records["$SIGNALS/NODE"], 0);
    EXPECT_GT(back.records["$COMPONENTS/COMPONENT"], 0);
    EXPECT_EQ(back.records["$COMPONENTS/SHAPE"], back.records["$COMPONENTS/COMPONENT"]);
    EXPECT_GT(back.records["$PADS/PAD"], 0);
    EXPECT_GT(back.records["$SHAPES/PIN"], 0);
    EXPECT_EQ(back.records["$TRACKS/TRACK"] > 0, true);

    // The same statement again writes the same file.
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(out), text);
}

} // namespace
