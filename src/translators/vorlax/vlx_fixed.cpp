// The sections of the Vorlax file whose content does not depend on the design, and the short
// ones that take a little from it: the design header, the signal list, the unit, the board area
// and the file information.
#include <ctime>

#include "model/geom_types.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/text_style.h"
#include "core/text_style_rec.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "translators/cadcore/cadx_search.h"
#include "translators/vorlax/vlx_export.h"

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb kColours[64] = {
    {1, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 248},     {0, 255, 255},   {255, 255, 0},
    {255, 0, 255},   {255, 255, 255}, {255, 189, 128}, {180, 0, 0},     {255, 197, 0},   {255, 152, 8},
    {255, 175, 0},   {255, 129, 20},  {255, 106, 34},  {255, 83, 49},   {148, 99, 45},   {17, 255, 126},
    {32, 255, 105},  {50, 255, 84},   {69, 255, 65},   {89, 255, 47},   {110, 255, 30},  {132, 255, 16},
    {189, 128, 255}, {0, 125, 255},   {0, 0, 200},     {70, 70, 255},   {0, 154, 255},   {0, 29, 255},
    {0, 62, 255},    {0, 94, 255},    {166, 0, 239},   {160, 160, 255}, {175, 175, 255}, {200, 200, 255},
    {0, 230, 226},   {170, 170, 190}, {0, 181, 254},   {0, 207, 241},   {184, 99, 117},  {230, 230, 200},
    {240, 240, 240}, {255, 255, 150}, {155, 255, 4},   {177, 255, 0},   {199, 255, 0},   {221, 255, 0},
    {255, 128, 189}, {100, 100, 100}, {115, 115, 115}, {150, 150, 150}, {180, 180, 180}, {120, 120, 150},
    {0, 190, 120},   {0, 130, 0},     {255, 204, 255}, {241, 237, 0},   {255, 217, 0},   {0, 255, 190},
    {0, 255, 169},   {4, 255, 148},   {0, 251, 209},   {0, 0, 0},
};

struct ColourSetting {
    const char* keyword;
    int colour;
    bool rule;
};

constexpr ColourSetting kSettings[] = {
    {"FIGURECOL", 2, true},      {"TEXTCOL", 2, true},        {"PADCOL", 2, false},         {"VIACOL", 2, false},
    {"TESTPTCOL", 2, false},     {"ERRORCOL", 2, false},      {"ROUTECOL", 2, true},        {"WIREBONDCOL", 2, true},
    {"CONDUCTORCOL", 2, true},   {"COVERGLAZECOL", 2, true},  {"SHEETDIELCOL", 2, true},    {"ANNOTNCOL", 2, false},
    {"CONSTRCOL", 2, false},     {"HATCHCOL", 2, false},      {"CONNCOL", 6, true},         {"WORLDVIEWCOL", 1, false},
    {"GRIDPAPERCOL", 8, false},  {"OUTLINECOL", 8, false},    {"MATRIXCOL", 52, false},     {"CTRLAREACOL", 52, false},
    {"LOCATECOL", 2, false},     {"GROUPCOL", 2, false},      {"SPECIALTREECOL", 2, false}, {"TEMPLATECOL", 2, false},
    {"TOPCOMPFIGCOL", 57, false}, {"BOTCOMPFIGCOL", 14, false}, {"TOPATTRCOL", 2, false},   {"BOTATTRCOL", 2, false},
};

bool ownsPlaneOn(const Net* n, int32_t layerType)
{
    for (const Item* i = Item_First(n->objects); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer &&
            i->layer->type == layerType)
            return true;
    return false;
}

void colours(VlxForms& out, int indent)
{
    out.Open("COLORLIST", indent);
    for (int n = 0; n < 64; ++n) {
        out.Open("COLOR", indent + 2).Word(Vlx_Name("COL", n + 1)).InlineNumber("ID", n);
        out.OpenInline("RGB").Number(kColours[n].r).Number(kColours[n].g).Number(kColours[n].b).Close().Close();
    }
    out.Close().Open("COLORSETTINGS", indent);
    for (const ColourSetting& s : kSettings) {
        out.Open(s.keyword, indent + 2).Word(Vlx_Name("COL", s.colour));
        if (s.rule)
            out.InlineWord("COLORRULE", "BY_DEFAULT");
        out.Close();
    }
    out.Open("WILDCARDNETCOL", indent + 2).Open("WILDCARDNETEXC", indent + 4).Word("COL2").String("*");
    out.Close(3);
}

} // namespace

void Vlx_WriteDesignHeader(VlxExport*, VlxForms& out, const Box& b)
{
    out.Open("DESIGN", 2).Open("DATASET", 4).Word("ARCHIVE").Word("ROUTE_RULES").Word("PLACE_RULES").Close();
    out.Open("PAPER", 4).Name("").Open("BOX", 6).Point(Vlx_Units(b.xmin), Vlx_Units(b.ymin));
    out.Point(Vlx_Units(b.xmax), Vlx_Units(b.ymax)).Close();
    out.LinePoint("DESIGNORIGIN", 0, 0, 6).Open("PAPERSCALE", 6).Word("(e 1 0)").Close(2);
}

void Vlx_WriteSignalList(VlxExport* e, VlxForms& out, int indent)
{
    bool planeLayer = false;
    for (const Layer* l = Layer_CurrentList(e->w)->head; l; l = l->next)
        planeLayer = planeLayer || l->type == kLayerTypePlane;
    out.Open("SIGNALLIST", indent);
    int k = 0;
    for (const Net* n = Net_DesignList(e->w)->head; n; n = n->next) {
        out.Open("SIGNAL", indent + 2).Word(Vlx_Name("S", ++k)).Name(n->name);
        if (planeLayer && ownsPlaneOn(n, kLayerTypePlane))
            out.Open("POWERSIGNAL", indent + 4).Close();
        out.Close();
    }
    out.Close();
}

void Vlx_WriteFixedSettings(VlxExport*, VlxForms& out, int indent)
{
    const int i = indent + 2;
    out.Open("ZONEINFO", indent).Open("BOX", i).Point(-15900, -15900).Point(15900, 15900).Close();
    out.Open("HZONE", i).Number(1).Word("ZONE_ALPHA").Close().Open("VZONE", i).Number(1).Word("ZONE_NUM").Close(2);
    out.Open("STYLEINFO", indent).LineNumber("STYLESIZE", 50800, i).Close();
}

void Vlx_WriteDisplayAndUnit(VlxExport* e, VlxForms& out, int indent)
{
    const int i = indent + 2;
    out.Open("ATTRLIB", indent).Close();
    out.Open("DISPLAYSETTINGS", indent).LineWord("LAYERDISPORDER", "TOP_TO_BOTTOM", i);
    out.LineWord("PPDISP", "PP_NEGATIVE", i).Open("PADDECLUTTER", i).Real(2).Close();
    out.Open("TEXTWIDHTRATIO", i).Word("(E 1 -1)").Close(2);
    out.Open("SCREENSETTINGS", indent);
    for (const char* k : {"FREECONDANNOTEXT", "COMPTEXT", "SYMBOLTEXT"})
        out.LineWord(k, "TRUE_TEXT", i);
    out.LineWord("LINEWIDTHVISN", "SHOW_THICK", i).LineWord("FILLVISN", "SHOW_SOLID", i);
    out.LineWord("SPOTTYPE", "ROUND_SPOT", i).Close();
    colours(out, indent);
    const bool metric = Units_CurrentUnit(e->w) == kUnitsMm;
    out.Open("UNIT", indent).Word("UN1").Name(metric ? "mm" : "in").LineWord("UNITTYPE", metric ? "METRIC" : "IMPERIAL", i);
    out.Open("UNITFACTOR", i).Real(1).Close().LineNumber("UNITPLACES", 3, i).Close();
    out.LineWord("OPUNITS", "UN1", indent).LineWord("IPUNITS", "UN1", indent);
}

void Vlx_WriteCategories(VlxForms& out, int indent)
{
    out.Open("CATEGORY", indent).Word("CAT1").Name("othe").Close();
    out.Open("CATEGORY", indent).Word("CAT2").Name("pseu").Close();
}

void Vlx_WriteBoardArea(VlxExport* e, VlxForms& out, int indent)
{
    SList* outline = Cadx_BoardOutline(e->w);
    if (!outline || outline->count == 0) {
        if (outline)
            Vtx_FreeList(outline, 1);
        return;
    }
    const int i = indent + 2;
    out.Open("AREA", indent).Word("A1").Name("Outline0").LineWord("AREATYPE", "BOARD_AREA", i);
    out.LineWord("AREASIDE", "BOTH_AREA", i).LineNumber("AREAWEIGHT", 100, i);
    out.Open("AREAHEIGHTS", i).Number(-1).Number(-1).Close().Open("FILLEDFIGURE", i).Open("POLYGON", i + 2);
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        out.PointLine(Vlx_Units(v->x), Vlx_Units(v->y), i + 4);
    out.Close().LineWord("FILLTYPE", "CLEAR", i + 2).Close();
    out.Open("AREACOMPS", i).Close().Open("FIXED", i).Close().Open("KEEPIN", i).Close(2);
    out.LineWord("BAREBOARD", "A1", indent);
    Vtx_FreeList(outline, 1);
}

void Vlx_WriteFileInfo(const Workspace* w, VlxForms& out, int indent, long long now)
{
    const char* file = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    std::string job = file;
    const size_t slash = job.find_last_of('/');
    if (slash != std::string::npos)
        job.erase(0, slash + 1);
    const size_t dot = job.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        job.erase(dot);
    const int i = indent + 2;
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local {};
    localtime_r(&t, &local);
    out.Open("FILEINFO", indent).LineString("JOBFILE", file, i).LineString("JOBNAME", job, i);
    out.LineString("JOBDESC", " ", i).LineWord("APPLICATION", "PCB", i);
    out.Open("TIMESTAMP", i).Number(local.tm_year + 1900).Number(local.tm_mon + 1).Number(local.tm_mday);
    out.Number(local.tm_hour).Number(local.tm_min).Number(local.tm_sec).Close();
    out.LineNumber("CREATETIME", now, i).LineNumber("LASTEDITTIME", now, i).LineNumber("ELAPSEDTIME", 20749, i);
    out.LineNumber("VORLAXTIME", now, i).Close();
}

// The text information when no style has a font: one style of the default text style's measures
// over a font symbol without characters, so that the drill drawing's font (FNT1) is there.
void Vlx_WriteDefaultTextInfo(VlxForms& out, int indent)
{
    const TextStyle style = TextStyle_Default();
    const int32_t height = style.height > 0 ? style.height : kVlxDefaultTextHeight;
    const int32_t width = 127000;
    const int i = indent + 2;
    out.Open("TEXTINFO", indent).Open("FONTSYMBOL", i).Word("FS1").Name("Font0");
    out.LineNumber("REFHEIGHT", Vlx_Units(height), i + 2).LineNumber("REFWIDTH", Vlx_Units(height), i + 2).Close();
    out.Open("FONT", i).Word("FNT1").Name("T:Default").Open("FONTDESC", i + 2);
    out.LineWord("FONTSYMBOLREF", "FS1", i + 4).LineNumber("REFHEIGHT", Vlx_Units(height), i + 4);
    out.LineNumber("REFWIDTH", Vlx_Units(height), i + 4).LinePoint("POSITION", 0, 0, i + 4);
    out.Open("CHARGAP", i + 4).Real(static_cast<double>(style.charSpacing) / height).Close();
    out.Open("LINESPACE", i + 4).Real(static_cast<double>(style.lineSpacing) / height).Close();
    out.Open("BAROFFSET", i + 4).Real(0.125).Close();
    out.Open("STROKEWIDTH", i + 4).Real(static_cast<double>(width) / height).Close(3);
    out.Open("TEXTSTYLE", i).Word("TS1").LineWord("FONTREF", "FNT1", i + 2);
    out.LineNumber("HEIGHT", Vlx_Units(height), i + 2).LineWord("JUSTIFY", "JUST_START", i + 2).Close(2);
}
