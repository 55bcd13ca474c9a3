#pragma once
// The design-file module's own state: what it keeps for a workspace between a read and the next
// save, the remembered attributes of the item writers, and the load state of a read.
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text_style_rec.h"
#include "core/ws_records.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_hooks.h"
#include "designfile/dsn_shell.h"
#include "model/draw_attr.h"

struct DsnFontAside;
struct Layer;
struct LayerList;
struct Net;
struct NetList;
struct PartDef;
struct TextStyle;
class DsnLexer;

constexpr int kDsnFileKinds = 24;

struct DsnKeptSection {
    int slot;
    std::string text; // verbatim, ending with a line end
};

// What a design file carries that no record of the model holds yet; read, kept and written back.
// A block inside a net or a part definition that no reader here takes, kept with its owner's
// name and written back at the end of the owner's block.
enum DsnBlockOwner : int { kDsnOwnerNet = 0, kDsnOwnerPart = 1 };
struct DsnKeptBlock {
    int owner;
    std::string name;
    std::string text; // verbatim, ending with a line end
};

struct DsnKept {
    std::vector<DsnKeptSection> sections;
    std::vector<DsnKeptBlock> ownedBlocks;
    std::vector<DsnFilmEntry> filmBox; // at most kDsnFilmEntries (Film_StoreSetting)
    int32_t filmBoxNext = 0;           // the entry a new key overwrites once the table is full
    // The values of the shell settings for when no shell hook answers (dsn_shell.h): FEXT by file
    // kind, and the shown states by DsnBar.
    std::string extensions[kDsnFileKinds];
    int32_t bars[kDsnBarCount] = {1, 1, 1, 0};
};

// What this module keeps for a workspace's design (slot kWsSlotDesignFile): the kept texts and
// settings, and the load-time layer maps of dsn_maps.h (newest entry first, and the file layer
// list they own). Made on first use; a new design empties the kept part (Dsn_ClearKept), and the
// workspace's destruction frees the whole (Dsn_FreeDesignState).
struct DsnLayerMapEntry;
struct DsnDesignState {
    DsnKept kept;
    DsnLayerMapEntry* maps = nullptr;
    LayerList* fileLayers = nullptr;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotDesignFile{"design file"};
// The record when made, else null (makes nothing).
inline DsnDesignState* Dsn_StateIfMade(const Workspace* w) { return WsRecordIfMade<DsnDesignState>(w, kWsSlotDesignFile); }
DsnDesignState* Dsn_StateOf(Workspace* w); // made on first use; null only for a null workspace
DsnKept* Dsn_KeptOf(Workspace* w);         // made on first use; never null for a workspace
// The kept part for reading: an empty one while the workspace has none (nothing is made).
const DsnKept& Dsn_Kept(const Workspace* w);
void Dsn_ClearKept(Workspace* w);
void Dsn_FreeDesignState(Workspace* w);

// The hook table.
struct DsnSlotInfo {
    const int* keywords; // the section keywords of the slot, terminated by -1
    int endKeyword;      // closes each of them
};
const DsnSlotInfo& Dsn_SlotInfo(int slot);
// The word that closes each section of the slot (a table keyword or the slot's own word); empty
// for the unknown slot.
std::string_view Dsn_SlotEndWord(int slot);
DsnWriteHook Dsn_WriteHookOf(int slot);
DsnReadHook Dsn_ReadHookOf(int slot);
// The slot whose keyword list holds the token (exact case for *MARKER_POINTS, else any case); -1.
int Dsn_SlotOfKeyword(std::string_view token);
// Writes the slot's section: its write hook, else its kept texts.
int Dsn_WriteSlot(Workspace* w, DsnOut* out, int slot);

// The remembered attributes of the item writers of one output (DsnItemState, dsn_file.h).
DsnItemState* Dsn_ItemState(DsnOut* out);
void Dsn_ResetItemState(DsnOut* out);

// The record form of the output, set for the time of one export; the remembered attributes'
// resets leave it alone.
void Dsn_SetRecordForm(DsnOut* out, int form);
int Dsn_RecordForm(const DsnOut* out);
// What an old-form export leaves out because it has no form for it yet, named once each and
// joined by ", ".
void Dsn_NoteLeftOut(DsnOut* out, const char* what);
const std::string& Dsn_LeftOut(const DsnOut* out);

// Makes room for `more` bytes of output at once, so a large save does not copy its text at every
// doubling of the string; nothing happens beyond the output's limit.
void Dsn_ReserveOut(DsnOut* out, size_t more);

// Load state of one read.
struct DsnTextStyleEntry {
    int32_t number;
    TextStyle* style; // one use held by the entry
};

// Records a read makes outside the design container, installed only when the read succeeds
// (dsn_read_nc.h); the deleter frees what was not installed.
struct DsnPending;
struct DsnPendingDeleter {
    void operator()(DsnPending* pending) const;
};

// What a settings block read gives the shell, applied only when the whole read succeeded
// (Dsn_ApplyShellSettings): the bars read, the file extensions read, the old default folders, the
// view read for the current editor, and the warnings of records whose kind word is unknown.
struct DsnShellPending {
    uint32_t bars = 0;       // bit per DsnBar read; the values are in the kept settings
    uint32_t extensions = 0; // bit per FEXT file kind read
    std::vector<std::pair<int, std::string>> paths; // path kind, folder
    bool centreRead = false;
    bool sizeRead = false;
    int32_t centre[2] = {0, 0};
    int32_t size[2] = {0, 0};
    bool syncIndicators = false;
    std::vector<std::pair<int, std::string>> warnings; // catalogue number in 524, caption
};

// Net names without regard to case, as the read's index of the nets compares them: a name is
// looked up as it stands, with no folded copy made for each pin.
struct DsnNetNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const
    {
        uint64_t h = 0xcbf29ce484222325u;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))) * 0x100000001b3u;
        return static_cast<size_t>(h);
    }
};
struct DsnNetNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

struct DsnLoad {
    std::unique_ptr<DsnPending, DsnPendingDeleter> pending;
    std::string fileVersion;      // the VERSION the file's status names
    bool closingSectionRead = false; // *DRC_ERRORS, which every save of this version writes
    // A text was read whose stroke aperture hung on the stroke font known at the time (its style
    // had no font of its own): the end of the open gives the texts theirs again, once all is read.
    bool textsAwaitTheFonts = false;
    DsnShellPending shell;
    Workspace* w = nullptr;
    DsnLexer* lex = nullptr;
    int editor = 0;          // the editor of the last MODE record
    DrawAttr attr{};         // the read attributes
    TextStyle textStyle{};   // the read text style
    int32_t spanMode = 0;
    int32_t symbolLayerType = 31;
    Layer* symbolLayer = nullptr;
    int32_t grId = 0;
    int oldStrokeText = 0;
    // Custom aperture drawings: items go on the first layer of the current list, unreferenced,
    // and a LAYER record never makes a layer.
    int capItems = 0;
    // A symbol library's drawings: each symbol begins without a read layer, and its LAYER records
    // name symbol layers by their number in the symbol list.
    bool symbolDrawing = false;
    Net* owner = nullptr; // the net whose block is being read: its items name it
    // Part definitions and placed components: their items and flashes are drawn through the
    // component, so they are not entered in the layers' reference lists.
    int unreferenced = 0;
    // A merge as a part: GR_ID records give no ids (the design's own numbering stays).
    int merge = 0;
    // A merge as a part: the glyphs and names of a design font that a header of the file defines
    // again wait here, so that a refused merge can give them back (null: a header clears them).
    std::vector<DsnFontAside>* fontsAside = nullptr;
    // While set, the mill data of old mill layers goes to this part definition's NC data
    // (DsnOldMillPart) instead of the layers'.
    PartDef* millPart = nullptr;
    bool footprintLayerShown = false; // the notice of a layer made for a part graphic, once a read
    std::vector<int32_t> holeLayersWarned; // file layers whose pad drill holes were dropped
    std::vector<DsnTextStyleEntry> styles; // in file order: the newest entry of a number is last
    // Fonts of *FONTS with a TrueType file, by the file name their header gave (a taken name is
    // replaced in the font itself), and the TrueType file the TEXTSTYLE setting named, given to
    // the current style at the end of the read.
    std::vector<std::pair<FontRec*, std::string>> trueTypeNames;
    std::string trueTypeFontName;
    // The design's nets by name without regard to case, for the pins and net blocks that name
    // them (a search of the list for each pin made a big design's read quadratic): built at the
    // first name, built again when the list no longer ends where the read left it.
    std::unordered_map<std::string, Net*, DsnNetNameHash, DsnNetNameEqual> netIndex;
    const NetList* netIndexList = nullptr;
    const Net* netIndexTail = nullptr;
};

// The first net of the design's list of that name without regard to case, or null.
Net* Dsn_FindNet(DsnLoad* L, const char* name);
// That net, else a new one of the name at the end of the list (null when none can be made).
Net* Dsn_FindOrCreateNet(DsnLoad* L, const char* name);
// The read moved a net of the list to its end.
void Dsn_NoteNetsEnd(DsnLoad* L);

// Gives the shell what the settings block of a successful read named (see DsnShellPending);
// the warnings only with `report`.
void Dsn_ApplyShellSettings(DsnLoad* L, bool report);

// A load state for a read of the workspace with the lexer: the read attributes and text style are
// the workspace's current ones.
DsnLoad Dsn_NewLoad(Workspace* w, DsnLexer* lex);

// The *DRC_ERRORS section of an open, after its keyword, in the open's own load state: the items
// of its objects name their text styles by the numbers of the open's *TSTYLE section. Answers as
// the section's read hook does (dsn_hooks.h).
int Dsn_ReadDrcErrorsOfOpen(DsnLoad* L);

// Keeps the block that began with the last token, through the line of its end keyword, for the
// owner; false with the lexer failed when the file ends first.
bool Dsn_KeepOwnedBlock(DsnLoad* L, int owner, const char* name, int endKeyword);
// Writes the kept blocks of the owner.
int Dsn_WriteOwnedBlocks(Workspace* w, int owner, const char* name, DsnOut* out);
bool Dsn_HasOwnedBlocks(Workspace* w, int owner, const char* name);

// Whether the next token is a number (for lists whose length the file does not give).
bool Dsn_NextIsNumber(DsnLexer* lex);
