// NC tool table files: reading a file of any of its four kinds into a scratch table, then the
// five load actions on the design's tables, and the save.
#include "designfile/dsn_nc_table_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_state.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_map.h"
#include "platform/os/os_path.h"

namespace {

constexpr size_t kMillLineLimit = 255;

// What a file holds: its tools in a scratch table (with the header of a kind 1 file), and for
// the older kinds the numbers of each row as they stood, which the append action renumbers.
struct FileTable {
    int kind = kNcTblFileNone;
    SList tables {};        // the one table read (kind 1), or the scratch table of the rows
    NcToolTable* table = nullptr;
    struct Row {
        int32_t number; // the row's tool number (a "#Tool" line's fifth number, else its first)
        int32_t id;
        int32_t size;
        int32_t order; // *DRILLTOOL1 export order
    };
    std::vector<Row> rows;
    ~FileTable()
    {
        while (auto* t = static_cast<NcToolTable*>(tables.head)) {
            NcTool_UnlinkTable(&tables, t);
            NcTool_FreeTable(&t);
        }
    }
};

bool readDrillRows(Workspace* w, DsnLexer* lex, FileTable* f, int rowKeyword, int values)
{
    f->table = NcTool_NewTable();
    NcTool_AppendTable(&f->tables, f->table);
    for (std::string_view t = lex->next(); t == Dsn_KeywordView(rowKeyword); t = lex->next()) {
        int32_t v[4] = {};
        if (!lex->readInts(v, values))
            return false;
        if (NcTool* tool = Dsn_DrillToolFromDcode(w, f->table, v[0], v[1], v[2])) {
            if (values == 4)
                tool->exportOrder = v[3];
            f->rows.push_back({v[0], v[0], v[1], v[3]});
        }
    }
    return !lex->failed();
}

// Up to five leading whole numbers of a line, as a scan of numbers stops at the first that is none.
int leadingNumbers(std::string_view line, int64_t* v)
{
    std::string text(line.substr(0, kMillLineLimit));
    const char* at = text.c_str();
    int n = 0;
    for (; n < 5; ++n) {
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(at, &end, 10);
        if (end == at || errno)
            break;
        v[n] = value;
        at = end;
    }
    return n;
}

void readMillList(Workspace* w, std::string_view text, FileTable* f)
{
    f->table = NcTool_NewTable();
    NcTool_AppendTable(&f->tables, f->table);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        int64_t v[5] = {};
        int n = leadingNumbers(line, v);
        if (n < 3)
            continue;
        int64_t number = n == 5 ? v[4] : v[0], id = v[0], size = v[1], rate = v[2];
        auto fits = [](int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; };
        if (!fits(number) || !fits(id) || size < 0 || size > INT32_MAX || !fits(rate))
            continue;
        NcTool* tool = NcTool_AddMillToolWithRate(w, f->table, static_cast<int32_t>(number), static_cast<int32_t>(id),
                                                  static_cast<int32_t>(size), static_cast<int32_t>(rate));
        if (tool)
            f->rows.push_back({tool->number, tool->id, tool->size, 0});
    }
}

bool readFile(Workspace* w, const char* data, size_t size, FileTable* f, int* line)
{
    f->kind = NcTblFile_Kind(data, size);
    DsnLexer lex(data, size);
    std::string_view first = lex.next();
    bool ok = true;
    if (f->kind == kNcTblFileTable) {
        ok = Dsn_ReadNcTable(w, &lex, &f->tables, kDsnDesignTableWords);
        f->table = static_cast<NcToolTable*>(f->tables.head);
        if (ok)
            Dsn_ResolveNcToolApertures(w, &lex, &f->tables);
    } else if (f->kind == kNcTblFileDrill || f->kind == kNcTblFileDrillOrder) {
        bool order = f->kind == kNcTblFileDrillOrder;
        ok = readDrillRows(w, &lex, f, order ? kSecDrilltool1 : kSecDrilltool, order ? 4 : 3);
    } else if (f->kind == kNcTblFileMillList) {
        size_t from = lex.tokenStart() + first.size();
        readMillList(w, std::string_view(data + from, size - from), f);
    }
    *line = ok ? 0 : lex.errorLine();
    return ok && f->table;
}

// Copies of the file's tools into the table: `offset` added to each number; a tool whose number
// the table has is replaced (or, with `keep`, left); numbers leaving 1-100 are dropped.
void addTools(NcToolTable* table, const NcToolTable* from, int32_t offset, bool keep)
{
    for (const NcTool* t = from->first; t; t = t->next) {
        int32_t number = t->number + offset;
        NcTool* old = Nc_FindTool(table, number);
        if (number < 1 || number > kNcMaxToolNumber || (old && (keep || offset)))
            continue;
        NcTool* copy = NcTool_CopyTool(t);
        if (!copy)
            return;
        copy->number = number;
        NcTool_DeleteTool(table, &old);
        NcTool_AppendTool(table, copy);
    }
}

// The append of the older kinds: each row's tool after the highest number, with its id and size
// (and export order) only; the other values are a new tool's.
void appendRows(NcToolTable* table, const FileTable& f, int32_t highest)
{
    for (const FileTable::Row& r : f.rows) {
        if (Nc_FindTool(table, highest + r.number))
            continue;
        NcTool* tool = NcTool_GetOrAddToolByNumber(table, highest + r.number);
        if (!tool)
            continue;
        tool->id = r.id;
        NcTool_SetSize(tool, r.size);
        if (f.kind == kNcTblFileDrillOrder)
            tool->exportOrder = highest + r.order;
    }
}

NcToolTable* loadNew(Workspace* w, FileTable* f)
{
    SList* list = NcTool_GetTableList(w);
    NcToolTable* read = f->table;
    if (f->kind != kNcTblFileTable) {
        NcToolTable* table = NcTool_AddTable(w, list, f->kind == kNcTblFileMillList ? kNcTypeMill : kNcTypeDrill);
        if (table)
            addTools(table, read, 0, false);
        return table;
    }
    NcTool_UnlinkTable(&f->tables, read);
    if (read->number <= 0 || NcTool_FindTable(list, read->number))
        read->number = NcTool_MaxTableNumber(list) + 1;
    if (!read->name[0] || NcTool_FindTableByName(list, read->name))
        NcTool_MakeTableName(list, read->type, read->name, sizeof read->name);
    NcTool_AppendTable(list, read);
    return read;
}

void loadInto(NcToolTable* table, FileTable* f, int action)
{
    const NcToolTable* read = f->table;
    if (action == kNcTblLoadReplace) {
        while (NcTool* t = table->first)
            NcTool_DeleteTool(table, &t);
        if (f->kind == kNcTblFileTable) {
            table->type = read->type;
            table->useComp = read->useComp;
            std::memcpy(table->comp, read->comp, sizeof table->comp);
        } else {
            table->type = f->kind == kNcTblFileMillList ? kNcTypeMill : kNcTypeDrill;
        }
    }
    if (action == kNcTblLoadAppend) {
        int32_t highest = NcTool_MaxToolNumber(table);
        if (f->kind == kNcTblFileTable)
            addTools(table, read, highest, true);
        else
            appendRows(table, *f, highest);
    } else {
        addTools(table, read, 0, action == kNcTblLoadMergeKeep);
    }
    NcTblFile_FixDuplicateIds(table);
    NcTblFile_FixDuplicateExportOrders(table);
}

template <class Field>
void fixDuplicates(NcToolTable* table, Field field)
{
    for (NcTool* t = table ? table->first : nullptr; t; t = t->next) {
        for (NcTool* later = t->next; later; later = later->next) {
            if (field(later) != field(t))
                continue;
            int32_t highest = 0;
            for (NcTool* u = table->first; u; u = u->next)
                highest = field(u) > highest ? field(u) : highest;
            field(later) = highest + 1;
        }
    }
}

// The load operations: the action on the table of the first argument from the file of the text.
template <int Action>
uint8_t loadOp(Workspace* w, const CmdOpCall& c)
{
    if (!NcTblFile_Load(w, c.text, Action, c.a[0]).result)
        return 0;
    App_SetModified(w);
    return 1;
}

uint8_t saveOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(NcTblFile_Save(w, c.a[0], c.text)); }

template <void (*Order)(NcToolTable*)>
uint8_t exportOrderOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(w), c.a[0]);
    if (!table)
        return 0;
    Order(table);
    App_SetModified(w);
    return 1;
}

} // namespace

void NcTblFile_RegisterOperations()
{
    Cmd_RegisterOp(10794, loadOp<kNcTblLoadNew>); // nc_load_table_new@
    Cmd_RegisterOp(10235, loadOp<kNcTblLoadNew>); // mill_loadlib@
    Cmd_RegisterOp(10739, loadOp<kNcTblLoadReplace>);
    Cmd_RegisterOp(10740, loadOp<kNcTblLoadMergeNew>);
    Cmd_RegisterOp(10741, loadOp<kNcTblLoadMergeKeep>);
    Cmd_RegisterOp(10742, loadOp<kNcTblLoadAppend>);
    Cmd_RegisterOp(10743, saveOp);
    Cmd_RegisterOp(10856, exportOrderOp<NcTool_ExportOrderById>);
    Cmd_RegisterOp(10857, exportOrderOp<NcTool_ExportOrderBySize>);
    Cmd_RegisterOp(10858, exportOrderOp<NcTool_ExportOrderReverse>);
}

int NcTblFile_Kind(const char* data, size_t size)
{
    if (!data)
        return kNcTblFileNone;
    DsnLexer lex(data, size);
    std::string_view t = lex.next();
    if (t == Dsn_KeywordView(kKwNcToolTbl))
        return kNcTblFileTable;
    if (t == Dsn_KeywordView(kSecDrilltools))
        return kNcTblFileDrill;
    if (t == Dsn_KeywordView(kSecDrilltools1))
        return kNcTblFileDrillOrder;
    return t == "#Tool" ? kNcTblFileMillList : kNcTblFileNone;
}

NcTblFileResult NcTblFile_LoadText(Workspace* w, const char* data, size_t size, int action, int32_t tableNumber)
{
    NcTblFileResult r;
    SList* list = NcTool_GetTableList(w);
    FileTable f;
    if (!list || !data || !readFile(w, data, size, &f, &r.line)) {
        r.kind = f.kind;
        return r;
    }
    r.kind = f.kind;
    if (action == kNcTblLoadNew) {
        r.table = loadNew(w, &f);
    } else {
        r.table = NcTool_FindOrAddTableByNumber(w, list, tableNumber);
        if (r.table)
            loadInto(r.table, &f, action);
    }
    r.result = r.table ? 1 : 0;
    return r;
}

NcTblFileResult NcTblFile_Load(Workspace* w, const char* path, int action, int32_t tableNumber)
{
    std::string data;
    if (!path || !Os_ReadFile(path, data))
        return NcTblFileResult {};
    return NcTblFile_LoadText(w, data.data(), data.size(), action, tableNumber);
}

std::string NcTblFile_Text(const NcToolTable* table)
{
    DsnOut out;
    if (!table || Dsn_WriteNcTable(&out, nullptr, table, kDsnDesignTableWords))
        return std::string();
    return out.text;
}

int NcTblFile_Save(Workspace* w, int32_t tableNumber, const char* path)
{
    const NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(w), tableNumber);
    if (!table || !path)
        return 0;
    std::string text = NcTblFile_Text(table);
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

void NcTblFile_FixDuplicateIds(NcToolTable* table)
{
    fixDuplicates(table, [](NcTool* t) -> int32_t& { return t->id; });
}

void NcTblFile_FixDuplicateExportOrders(NcToolTable* table)
{
    fixDuplicates(table, [](NcTool* t) -> int32_t& { return t->exportOrder; });
}
