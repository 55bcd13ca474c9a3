// Optional stops and operator messages round trip through the NC files: written with the drill
// data as Excellon ("M06" with the stop's position, "M47," and the text) and as SM ("M20T0" after
// the position), read back as stops and messages in their place between the drill hits; a text
// with blanks keeps them.
#include "nc_files_fixture.h"

#include <string>
#include <vector>

#include "nc/files/nc_writer.h"
#include "nc/files/sm_read.h"

namespace {

class NcMarksRoundTrip : public NcFilesTest, public testing::WithParamInterface<int32_t> {
protected:
    // "type@x,y[:text]" of each element of the list (a message by its text: the reader places it at
// the last position), drill paths by their hits.
    static std::vector<std::string> describe(const SList* list)
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstElement(list); e; e = e->next) {
            std::string s = std::to_string(e->type);
            if (e->type == kNcOptionalStop || e->type == kNcOperatorMessage) {
                if (e->type == kNcOptionalStop)
                    s += "@" + std::to_string(e->values.body[0]) + "," + std::to_string(e->values.body[1]);
                if (e->text)
                    s += std::string(":") + e->text;
            }
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                s += " " + std::to_string(p->x) + "," + std::to_string(p->y);
            out.push_back(s);
        }
        return out;
    }
};

TEST_P(NcMarksRoundTrip, StopsAndMessagesComeBackInTheirPlaces)
{
    const int32_t format = GetParam();
    NcTool* a = NcTool_GetOrAddToolBySize(table_, Inch(0.03), kNcTypeDrill);
    NcTool* b = NcTool_GetOrAddToolBySize(table_, Inch(0.05), kNcTypeDrill);
    NcElement* first = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, a->number, 0));
    Nc_AddPoint(first, kNcHit, Inch(1), Inch(1));
    Nc_AddPoint(first, kNcHit, Inch(1.5), Inch(1));
    NcElement* stop = Nc_AppendElement(layer_, Nc_NewElement(kNcOptionalStop, 0, 0));
    stop->values.body[0] = Inch(2);
    stop->values.body[1] = Inch(3);
    NcElement* message = Nc_AppendElement(layer_, Nc_NewElement(kNcOperatorMessage, 0, 0));
    Nc_SetElementText(message, "TURN BOARD");
    NcElement* second = Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, b->number, 0));
    Nc_AddPoint(second, kNcHit, Inch(4), Inch(0.5));
    NcExportOptions o;
    o.format = format;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    if (format == 5) {
        EXPECT_NE(file.find("M06X"), std::string::npos) << file;
    } else {
        EXPECT_NE(file.find("M20T0"), std::string::npos) << file;
    }
    EXPECT_NE(file.find("M47,\"TURN BOARD\""), std::string::npos) << "quoted: the reader drops blanks outside quotes\n" << file;

    Layer* back = Layer_GetOrCreate(w_->layers, 4);
    back->type = 21;
    NcToolTable* table = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Back");
    back->ncTable = table;
    NcTextSource source(file.data(), file.size());
    int32_t code = kExcFormat2;
    const int read = format == 5 ? Exc_ImportSource(w_, back, 3, table, back->ncElements, 1, source, &code, nullptr)
                                 : Sm_ImportSource(w_, back, 3, table, back->ncElements, 1, source, nullptr);
    ASSERT_EQ(read, 0) << file;
    EXPECT_EQ(describe(back->ncElements), describe(layer_->ncElements)) << file;
}

INSTANTIATE_TEST_SUITE_P(Formats, NcMarksRoundTrip, testing::Values(5, 7));

} // namespace
