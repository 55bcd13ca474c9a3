#pragma once
// The section readers. Each takes the load state, reads its section after the section keyword up
// to and including its end keyword, and answers false when the lexer failed (the file ends inside
// the section, or a value is malformed); the caller then abandons the read.
#include <string_view>
#include <vector>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/layer.h"

struct DcodeTable;
struct SList;

struct LayerList;
struct NcToolTable;
struct Padstack;
struct SList;
struct TextStyle;

// A section of another subsystem's slot (after its keyword): its read hook, else kept as text.
bool Dsn_ReadOrKeepSlot(DsnLoad* L, int slot, std::string_view keyword);

bool Dsn_ReadSettings(DsnLoad* L);
// The part of the settings block (after its keyword) a block merge takes: the current layer and
// D-code into the read attributes and the text style into the read text style; every other record
// is passed over (the merge has checked the MODE of the status header already).
bool Dsn_ReadSettingsBlock(DsnLoad* L);
// A text of a stroke-font style drawn by a width, not an aperture, is drawn with a 5-mil round
// aperture instead (defined when missing): 1 when the attributes were changed, 0 for a text that
// keeps its own, -1 when the aperture could not be had (memory, a full table; the text is left as
// it was, and a read is refused rather than keep a text the reopen would draw otherwise). An open
// does it as it reads each text; a merge, to the part's texts once their apertures are mapped
// (false when one could not be given its aperture).
int Dsn_StrokeTextAperture(Workspace* w, const TextStyle* style, DrawAttr* attr);
bool Dsn_GiveStrokeTextsApertures(Workspace* w, SList* items);
// At the end of an open's sections: the stroke aperture for the texts of every list the open
// fills whose style's font became known only after them (false as Dsn_GiveStrokeTextsApertures).
bool Dsn_GiveLateStrokeTextApertures(DsnLoad* L);
// The panel items an open holds back until it finishes, or null when it holds none.
SList* Dsn_PendingPanelItems(DsnLoad* L);
bool Dsn_ReadDbSettings(DsnLoad* L);
bool Dsn_ReadNotes(DsnLoad* L);
bool Dsn_ReadFonts(DsnLoad* L);
// A design font as it was before a merge's header defined it again (its glyph pages moved here).
struct DsnFontAside {
    FontRec* font;
    FontRec held;
};
bool Dsn_ReadTextStyles(DsnLoad* L);
// What was read with a file's D-code indexes (items with their polygons' fill lines, fill
// flashes and voids; flashes) takes the table indexes the running remapping gave them.
void Dsn_MapNodeApertures(const DcodeTable* table, SList* nodes);
void Dsn_MapItemApertures(const DcodeTable* table, SList* items);
// A TEXTSTYLE, TEXTSTYLE2 or TEXTSTYLE3 setting (form 1, 2 or 3) into the read text style.
bool Dsn_ReadTextStyleSetting(DsnLoad* L, int form);
// The style of the newest *TSTYLE entry of the number; null when there is none.
TextStyle* Dsn_TextStyleById(DsnLoad* L, int32_t number);
// End of a read: gives back the styles' uses the list holds, then Dsn_ApplyTrueTypeFontName.
void Dsn_FreeTextStyleList(DsnLoad* L);
// The font *FONTS gave for a TrueType file name of its headers (ignoring case); null when none.
FontRec* Dsn_FindTrueTypeFont(DsnLoad* L, std::string_view file);
// End of a read that did not fail: a TrueType font the TEXTSTYLE setting named goes to the current
// style (and the read's style) when it has no font yet; then the TrueType names are forgotten.
void Dsn_ApplyTrueTypeFontName(DsnLoad* L);
// The sizes of texts written for the old stroke fonts, in the units of today's: the line spacing
// loses 5/11 of the height (not below 0), the height grows by 16/11, and bottom justification
// becomes baseline; `parts` chooses which. False (nothing changed) when the height outgrows 32
// bits. Null pointers are passed over.
constexpr int kDsnScaleHeight = 1;
constexpr int kDsnScaleJustification = 2;
constexpr int kDsnScaleLineSpacing = 4;
constexpr int kDsnScaleAll = kDsnScaleHeight | kDsnScaleJustification | kDsnScaleLineSpacing;
bool Dsn_ScaleOldStrokeText(int32_t* height, uint16_t* justification, int32_t* lineSpacing, int parts);
// The font a style names by its file: none for the default stroke font, else the design's font of
// that file, made (unloaded) when missing; null with the lexer failed when memory is short.
FontRec* Dsn_FontOfFile(DsnLoad* L, std::string_view file);

bool Dsn_ReadGraphic(DsnLoad* L, SList* items);
// Every line of the graphic section being read has its box: before the read lets anything outside
// it look at the design (the progress meter, a notice), which may paint it.
void Dsn_SettleLineBoxes(DsnLoad* L);
// Item and attribute records up to the end keyword: "*END_GRAPHIC" for a graphic section,
// "*END_TEXT" for the reference-designator and device-name text lists.
bool Dsn_ReadGraphicUntil(DsnLoad* L, SList* items, int endKeyword);
// An attribute record (LAYER, WIDTH, APERID, FILL, GR_ID, the span records and the part-graphic
// layer records FPLAYERTYPE and FPLAYERID); false when the token is none of them or its value
// failed (check L->lex->failed()). A LAYER number that names no layer fails with kDsnLexRange.
bool Dsn_ReadAttrRecord(DsnLoad* L, std::string_view token);
// A layer of the type appended to the current list one above the highest number, for a part
// graphic that names a layer the design lacks; the first in a read shows a timed notice. Null
// when memory is short.
Layer* Dsn_NewFootprintLayer(DsnLoad* L, int32_t type);
// The layer a file layer number names: in a symbol library's drawing the symbol layer of that
// number (the save numbers them in the symbol list alone, and the design's layer maps name design
// layers), else the design's mapped or numbered layer (Dsn_LayerByNumber). Null for a negative
// number that nothing maps.
Layer* Dsn_SymbolOrDesignLayer(DsnLoad* L, int32_t number);
// The reader's side of the item writers' remembered attributes (Dsn_ResetItemState): the span mode
// and the symbol layer, which no line sets back when the writer leaves them out. Reset where the
// writers reset theirs: before the design's graphic, at each part and each symbol, and at both
// ends of a symbol library.
void Dsn_ResetReadItemState(DsnLoad* L);
// For a block whose writer sets its remembered attributes aside and resets them (the item of a
// rule violation): Hold keeps the read attributes, span state and GR_ID and resets, Resume puts
// them back.
struct DsnReadItemState {
    DrawAttr attr;
    int32_t spanMode;
    Layer* symbolLayer;
    int32_t grId;
};
DsnReadItemState Dsn_HoldReadItemState(DsnLoad* L);
void Dsn_ResumeReadItemState(DsnLoad* L, const DsnReadItemState& held);
// The vertex list after a LINE or POLYGON keyword; null when the count is not positive.
SList* Dsn_ReadVertices(DsnLoad* L, int mark);

// Graphics on old mill layers (type 10) are NC mill data (dsn_read_oldmill.cpp): LINE and ARC
// records make mill paths, chained while a record starts where the path of the record before it
// ended (same list and tool, no item made between them), CIRC records make mill circles, and at
// the block's end the paths leading into a circle of their tool are folded into it. The data goes
// to the layer's NC elements, or to a part definition's NC data while a DsnOldMillPart lives. The
// state of one graphic block:
struct NcElement;
struct PartDef;
struct DsnOldMill {
    NcElement* path = nullptr;       // the mill path the record before made or continued
    SList* pathList = nullptr;       // the element list holding it
    int32_t itemCount = -1;          // the block's item count then
    std::vector<SList*> circleLists; // the element lists that took mill circles in this block
};
class DsnOldMillPart {
public:
    DsnOldMillPart(DsnLoad* L, PartDef* part);
    ~DsnOldMillPart();
    DsnOldMillPart(const DsnOldMillPart&) = delete;
    DsnOldMillPart& operator=(const DsnOldMillPart&) = delete;

private:
    DsnLoad* L_;
    PartDef* before_;
};
// Whether an item record at hand is mill data: the read layer has type 10, the block is no custom
// aperture drawing, and the NC data can be freed.
bool Dsn_IsOldMillRecord(const DsnLoad* L);
// A LINE record's vertex list (not empty; taken over) and image number, with the block's item list.
bool Dsn_ReadNcPathFromLine(DsnLoad* L, DsnOldMill* m, const SList* items, SList* vertices, int32_t image);
// The records after their keyword, with the block's item list; false when the lexer failed.
bool Dsn_ReadNcArc(DsnLoad* L, DsnOldMill* m, const SList* items);
bool Dsn_ReadNcCircle(DsnLoad* L, DsnOldMill* m);
// Turns a path's closing EXTRACT into the point the next piece continues from.
void Dsn_OpenArcEnd(NcElement* path);
// Deletes the mill paths of each circle's tool in the block's circle lists that start or end
// within 12,699 units of the circle's rim; a path whose other end lies outside makes the circle
// an outside cut.
void Dsn_MergeNcCircles(Workspace* w, DsnOldMill* m);
// At the block's closing keyword: the circles' merge when the block made any; true.
bool Dsn_EndOldMillBlock(DsnLoad* L, DsnOldMill* m);

// Layer forms: 0 *LAYERS, 1 *LAYERSWDF, 2 *LAYERSWID, 3 *LAYERSWID2, 4 *LAYERSWID3, 5 *LAYERSWID4;
// the form of a section keyword, -1 for none.
int Dsn_LayerForm(std::string_view keyword);
constexpr int kDsnLastFormWithoutTables = 3; // the forms up to *LAYERSWID2 name no NC tool table
bool Dsn_ReadLayerTable(DsnLoad* L, int form);
// After a layer form without tables: every layer without an NC tool table gets one by its type,
// the old drill layers (types 9 and 15) "Drill Tools", or "Test Fixture Drill Tools" when they are
// test-fixture layers, and the old mill layer (type 10) "Mill Tools"; made when missing.
void Dsn_AssignDefaultToolTables(Workspace* w);
// The design's NC tool table of that name, made with the next free number when missing, with its
// type set (2 mill, 3 drill); null without a design.
NcToolTable* Dsn_ToolTableByName(Workspace* w, int32_t type, const char* name);
// *LAYERMAPS (after its keyword) on the current list, through the load maps, layers made when
// missing.
bool Dsn_ReadLayerMaps(DsnLoad* L);
// The same records on the given list, pairing existing layers only (a number the list lacks is
// passed over).
bool Dsn_ReadLayerPairs(DsnLoad* L, LayerList* list);
// The old *FUNCTION_KEYS section (after its keyword), dropped: pairs of a number and a word up to the
// first token that is no number. False only when the user cancelled.
bool Dsn_SkipFunctionKeys(DsnLoad* L);
bool Dsn_ReadFiles(DsnLoad* L, int form); // 2 *FILES2, 1 *FILES1, 0 *FILES
bool Dsn_ReadComposites(DsnLoad* L);
bool Dsn_ReadCompositeStates(DsnLoad* L);
bool Dsn_ReadLayerSets(DsnLoad* L);

// The step-and-repeat image number if it is 1 to 255 and in use, else 0; another number is noted
// in the open's state (DsnOpenState::badImageIndex).
int32_t Dsn_CheckImageIndex(const DsnLoad* L, int32_t number);

// The progress meter of an open (only with a meter hook registered): Start opens it with the
// file's name, Step counts a record and on every 25th looks at the position, End closes it. Step
// answers false when the user cancelled; the lexer has then failed with kDsnLexCancelled and the
// reader stops like on any failure. Every reader that loops over records steps it once a record; a
// load over the lexer of the open (a section hook's own) steps the open's meter.
void Dsn_ReadProgressStart(DsnLoad* L, const char* path);
bool Dsn_ReadProgressStep(DsnLoad* L);
void Dsn_ReadProgressEnd(DsnLoad* L);

// What an open does to the design it has just read, before anyone sees it (dsn_open_finish.cpp);
// its warnings only with `report`.
void Dsn_FinishOpen(Workspace* w, bool report);
// With composite view on, a current composite that is missing or empty gives way to the first
// (none: -1). An open ends with it, and so does a defaults file's read, whose settings may name a
// composite the design does not have.
void Dsn_CheckCurrentComposite(Workspace* w);
// The old drill and mill layer types (9, 10, 15) are NC layers in a design of today.
void Dsn_ConvertOldNcLayers(Workspace* w);
// A layer type as the file gives it: older files wrote the new layer's type as 5, which reads as
// 4 wherever a type comes (a layer line, a footprint layer, a span's layer), so the save and
// its reopen agree.
inline int32_t Dsn_LayerTypeOfFile(int32_t type) { return type == 5 ? kLayerTypeNew : type; }
// Ranks every layer among those of its type: stack-up order first, then list order.
void Dsn_RankLayers(Workspace* w);
// The NC number checks after a read: a warning when an element names a tool outside 1-99, and
// export orders made valid and unique (with a warning when any changed); warnings with `report`.
void Dsn_WarnNcNumbers(Workspace* w, bool report);

// The design's NC tool table of the number; none for 0 or less. A table that is not there yet is
// made empty, so that the reference survives until the NC module reads the tables.
NcToolTable* Dsn_ToolTableOf(DsnLoad* L, int32_t number);
// The padstack of the index in the workspace's table into *out: null for an index outside the
// table. False, with the lexer failed, when memory was too short to make the record.
bool Dsn_PadstackAt(DsnLoad* L, int32_t n, Padstack** out);
