// Reading the database file. The file is untrusted: the loader reads every page into pages of its
// own (new layer stacks, arc, graphic and string lists that the database does not know yet),
// checks each count against the bytes left, each page against its kind and each stored address
// against the pages read (the right kind of page, a slot or block boundary, a live record) before
// it is moved or followed, and rebuilds every free list itself. Only a file that passes whole is
// swapped into the database; anything else is dropped with its pages and the database is as it
// was.
//
// Files of older store revisions are converted while they are read, under the same checks:
// revision 2 and below keep the first two words of each data block swapped, revision 4 and below
// keep a block's capacity and count as byte sizes, know no large geometry blocks and give every
// data page 64 KB whatever its record says, and revision 3 and below store each layer stack as its
// prime layer's section alone.
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_dbfile.h"
#include "geodra/sdb/sdb_gc.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_integrity.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

// The part of a page after its header: 65,536 - 16 = 65,520 bytes. Used lengths read from the file
// are held against it before anything is copied into a page.
constexpr int32_t kPageContent = static_cast<int32_t>(kDbPageSize) - kDbPageHeaderBytes;
// Coordinates lie between plus and minus this value, so the difference of two of them is at most
// 2,133,600,000 and still fits in 32 signed bits. The radius limit is that same figure, twice this
// one.
constexpr int32_t kCoordLimit = 1'066'800'000;
constexpr int64_t kRadiusLimit = 2'133'600'000;
// An arc record's first word is this value when the arc has no graphic record, and otherwise the
// address of one. Addresses of records lie above the first 64 KB, so the two cannot be confused.
constexpr uint32_t kArcWithoutGra = 256;
constexpr uint16_t kOldestStoreRevision = 1;
constexpr uint16_t kLastSwappedRevision = 2;   // first two block words swapped up to here
constexpr uint16_t kLastPrimeOnlyRevision = 3; // stacks without depth entries up to here
constexpr uint16_t kLastByteSizeRevision = 4;  // byte-size block words, fixed 64 KB data pages

// Why a file is refused; thrown inside the loader only.
struct Refusal {
    // The callers pass string literals, so the pointer outlives the unwinding and can still be put
    // into the database's error text.
    const char* reason;
};

[[noreturn]] void refuse(const char* reason)
{
    throw Refusal{reason};
}

// The archive read with every length checked against the bytes left.
class Input {
public:
    explicit Input(CArchive& ar) : ar_(ar) {}

    void Need(int64_t bytes)
    {
        // A negative answer means that the archive cannot tell its length. Only a negative size is
        // refused then, and a short file is caught by the reads themselves.
        int64_t left = ar_.GetRemaining();
        if (bytes < 0 || (left >= 0 && bytes > left))
            refuse("it ends too early");
    }
    int64_t Left() const { return ar_.GetRemaining(); }
    int32_t I32()
    {
        int32_t value = 0;
        ar_ >> value;
        check();
        return value;
    }
    uint16_t U16()
    {
        uint16_t value = 0;
        ar_ >> value;
        check();
        return value;
    }
    DbAddr Addr() { return static_cast<DbAddr>(I32()); }
    SYS_String String()
    {
        SYS_String text;
        ar_ >> text;
        check();
        return text;
    }
    void Bytes(void* out, uint32_t size)
    {
        Need(size);
        // The length of the read is compared as well, which catches a file that ends early when
        // Need could not know it.
        if (size && ar_.Read(out, size) != size)
            refuse("it ends too early");
    }
    // A count of records of at least minBytes each that the rest of the file can hold.
    int32_t Count(int64_t minBytes)
    {
        int32_t count = I32();
        if (count < 0)
            refuse("a count is negative");
        // Stops a made-up count before pages or memory are taken for it: 1,000,000 records of at
        // least 12 bytes need 12,000,000 bytes still to come. The product is 64-bit, so it does
        // not wrap.
        Need(int64_t(count) * minBytes);
        return count;
    }

private:
    void check()
    {
        if (ar_.IsFailed())
            refuse("it ends too early");
    }
    CArchive& ar_;
};

DbAddr pageAddrOk(DbAddr old)
{
    // An old page address must be nonzero, a multiple of 64 KB and without the mark bit. Page 0
    // therefore never enters the table through here, and a stored 0 can go on meaning no address.
    if (old == 0 || (old & 0xFFFF) != 0 || (old & kDbMark))
        refuse("a page address is out of range");
    return old;
}

// Enters an old run of pages into the table; two runs at one old page are refused.
void mapPages(DBM_AddressTable& table, DbAddr old, DbAddr now, uint32_t pages)
{
    // Added in 64 bits, so that a long run at a high address cannot wrap round and look small.
    if (uint64_t(old) + uint64_t(pages) * kDbPageSize > kDbMark)
        refuse("a page address is out of range");
    // Each page of the run gets its own entry, with the same distance kept on both sides: if old
    // 0x20000 goes to 0x500000, old 0x30000 goes to 0x510000. An address inside any page of a
    // large block can then be translated.
    for (uint32_t k = 0; k < pages; ++k) {
        if (DBM_IsMappedAddress(table, old + k * kDbPageSize))
            refuse("two pages share one address");
        table.SetAddressInTable(old + k * kDbPageSize, now + k * kDbPageSize);
    }
}

// A page of the arena with its 16-byte header made, appended to a chain; refused without memory.
template <class P>
P* newPage(DBR_List<P>& chain, uint32_t bytes, const DBU_Ctl* owner)
{
    // The page joins its chain before file bytes are read into it, so when a later step refuses
    // the file, the page is found and dropped with the rest of the chain.
    DbAddr start = Db_PageRequestAllowed() ? Db_TakePages(bytes) : 0;
    if (!start)
        refuse("there is no memory for its pages");
    auto* page = Db_To<P>(start);
    page->Init();
    page->SetCtl(owner);
    page->SetSize(static_cast<int32_t>(bytes));
    chain.Append(page);
    return page;
}

unsigned char* contentOf(void* page)
{
    return static_cast<unsigned char*>(page) + kDbPageHeaderBytes;
}

// Reads count fixed-slot page records of the given kind into the chain; answers the live slots.
// Slots past a page's used bytes are made free (their words are rewritten when the free list is
// threaded).
template <class P>
int32_t readSlotPages(Input& in, DBR_List<P>& chain, int32_t count, uint32_t slotBytes, int32_t kind,
                      const DBU_Ctl* owner, DBM_AddressTable& table)
{
    int32_t live = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (in.I32() != kind)
            refuse("a page is of the wrong kind");
        int32_t used = in.I32();
        DbAddr old = pageAddrOk(in.Addr());
        // The used bytes must be a whole number of slots; otherwise the last slot would be part
        // file data and part whatever the new page held.
        if (used < 0 || used > kPageContent || uint32_t(used) % slotBytes != 0)
            refuse("a page's length is out of range");
        P* page = newPage(chain, kDbPageSize, owner);
        reinterpret_cast<int32_t*>(page)[3] = kind;
        in.Bytes(contentOf(page), uint32_t(used));
        mapPages(table, old, page->GetAddr(), 1);
        auto* first = contentOf(page);
        for (int32_t s = 0; s < DBM_SlotsPerPage(slotBytes); ++s) {
            auto* slot = reinterpret_cast<DBM_FixBase*>(first + size_t(s) * slotBytes);
            // With slots of 40 bytes and 400 used bytes, slots 0 to 9 come from the file and slot
            // 10 onward is marked free. Only the flag word is set here, so nothing may read the
            // rest of such a slot before threadFreeSlots clears it.
            if (uint32_t(s) * slotBytes >= uint32_t(used))
                slot->flags = kDbMark;
            else if (!slot->IsFreeSlot())
                ++live;
        }
    }
    return live;
}

// Threads every free slot of a chain's pages into a free list, lowest address first.
template <class P>
DbAddr threadFreeSlots(const DBR_List<P>& chain, uint32_t slotBytes)
{
    std::vector<DBM_FixBase*> free;
    for (P* page = chain.GetFirst(); page; page = DBR_List<P>::GetNext(page))
        for (int32_t s = 0; s < DBM_SlotsPerPage(slotBytes); ++s) {
            auto* slot = reinterpret_cast<DBM_FixBase*>(contentOf(page) + size_t(s) * slotBytes);
            if (slot->IsFreeSlot())
                free.push_back(slot);
        }
    DbAddr head = 0;
    for (auto it = free.rbegin(); it != free.rend(); ++it) {
        // The whole slot is cleared before it is linked, so a link that the file stored in a free
        // slot is overwritten and never followed. Going through the slots backwards leaves the
        // first one as the head.
        std::memset(static_cast<void*>(*it), 0, slotBytes);
        (*it)->SetNextFreeSlotAndMark(head);
        head = Db_ToAddr(*it);
    }
    return head;
}

// The label of each arena page during a load. kLarge marks the second and later pages of a large
// block: no record starts there, so an address into one fails the test for the wanted kind.
enum PageKind : uint8_t { kNone, kGeomHdr, kGeomData, kArc, kGra, kStrHdr, kStrData, kLarge };

struct BlockInfo {
    int32_t pool; // the layer's index, or -1 for strings
    // How many records have claimed the block. It starts at 0, a second claim is refused, and a
    // block still at 0 after settling is given back by freeUnused.
    int32_t refs;
};

bool coordOk(int64_t value)
{
    return value >= -kCoordLimit && value <= kCoordLimit;
}

// A data block of an older store revision in today's form: its first two words in order and
// counted in items. Negative words are marks (a free block's -1, a gap filler's -2) and stay; the
// checks of the walk then judge the block as any other.
void convertOldBlock(DBM_FlexBase* block, const DBM_FlexShape& shape, uint16_t revision)
{
    if (revision > kLastByteSizeRevision)
        return;
    // A revision 2 block of 12-byte items with room for 10 and 3 in use is stored as 36, 120. The
    // swap makes the capacity 120 and the count 36, and the division below makes them 10 and 3.
    // The swap must come first only in that both words then pass the same division.
    if (revision <= kLastSwappedRevision)
        std::swap(block->capacity, block->used);
    for (int32_t* word : {&block->capacity, &block->used}) {
        if (*word < 0)
            continue;
        if (uint32_t(*word) % shape.itemBytes != 0)
            refuse("a data block's size is not a whole number of items");
        *word /= int32_t(shape.itemBytes);
    }
}

} // namespace

int DBM_IsMappedAddress(const DBM_AddressTable& table, DbAddr oldAddr)
{
    // An old page that the table does not know comes back with no page bits, so a result in page 0
    // counts as not mapped.
    return table.IsActive() && (table.GetAddressFromTable(oldAddr) & kDbPageMask) != 0;
}

int DBM_ReadObjPages(CArchive& ar, DBM_ObjPageList& list, uint32_t slotBytes, int32_t type, const DBU_Ctl* owner,
                     DBM_AddressTable& table, DbAddr* freeHead, int32_t* live)
{
    // A slot must hold at least its flag word, fit in one page and keep the next slot aligned to 4
    // bytes. The address table must be active already, since every page read is entered into it.
    if (slotBytes < 4 || slotBytes > uint32_t(kPageContent) || slotBytes % 4 != 0 || !table.IsActive())
        return 0;
    try {
        Input in(ar);
        int32_t count = in.Count(12);
        // All pages go into the first chain, also those that the writer took from its second one.
        int32_t found = readSlotPages(in, list.chain1, count, slotBytes, type, owner, table);
        if (freeHead)
            *freeHead = threadFreeSlots(list.chain1, slotBytes);
        if (live)
            *live = found;
        return 1;
    } catch (const Refusal&) {
        // Only a refusal becomes a 0 here. Other exceptions, such as a failed allocation, pass
        // through the controller's Read up to Run, which handles them.
        return 0;
    }
}

// The loader of one ReadDB call (a friend of the database).
class DBF_Loader {
public:
    DBF_Loader(DBS_Database& db, CArchive& ar, int collect) : db_(db), ar_(ar), in_(ar), collect_(collect) {}
    DBF_Loader(const DBF_Loader&) = delete;
    DBF_Loader& operator=(const DBF_Loader&) = delete;
    // Deletes the stacks that the loader still owns. After commit it owns none, so a finished load
    // loses nothing here.
    ~DBF_Loader() { dropStacks(); }

    int Run();

private:
    // What a layer needs between being read and being settled. The scanner ends stay old addresses
    // until settleScanners, because the headers they name must first be read and checked; objects
    // also bounds the walk along each list.
    struct LayerStage {
        DBL_Layer* layer;
        std::vector<std::pair<DbAddr, DbAddr>> ends; // scanner ends as written
        int32_t objects;
    };

    void readHeader();
    void readControllers();
    void readStacks();
    void readPrimeLayers(int32_t count);
    void readLayer(DBL_Layer* layer, int32_t number, int32_t depth);
    template <class H>
    void readFlexBody(DBC_FlexHdrCtl<H>* ctl, DBM_LayerPageList& headers, DBM_FlexDataPool& pool, int32_t kind,
                      const DBU_Ctl* owner, int32_t pool_id, bool geometry, int32_t* objects);
    void readDataPage(Input& in, DBM_FlexDataPool& pool, const DBU_Ctl* owner, int32_t poolId);
    void readBigBlock(DBM_FlexDataPool& pool, const DBU_Ctl* owner, int32_t poolId);
    void walkBlocks(DBM_FlexDataPool& pool, DBM_LayerDataPage* page, uint32_t end, int32_t poolId);
    void checkLargeBlock(DBM_FlexDataPool& pool, DBM_LayerDataPage* page, int32_t poolId);
    void readMisc();
    void readStrings();

    void mapKinds();
    void markPages(void* page, uint32_t pages, PageKind kind, int32_t owner);
    void settle();
    void settleHeader(LayerStage& stage, int32_t index, DBD_GeomHdr* header);
    void settlePoints(DBD_GeomData* data);
    void settleGroup(DBD_GeomData* data);
    void settleScanners(LayerStage& stage, int32_t index);
    void settleStrings();
    void checkGroups();
    void freeUnused();
    void checkRings();
    void commit();
    void dropStacks();

    // Checked moves of stored addresses (0 stays 0 where allowed).
    DbAddr mapped(DbAddr old, PageKind kind, int32_t owner) const;
    DbAddr liveHeader(DbAddr old, int32_t layer) const; // layer -1: any layer
    DbAddr liveBlock(DbAddr old, int32_t pool);
    DbAddr liveSlot(DbAddr old, PageKind kind, uint32_t slotBytes) const;
    DbAddr liveGra(DbAddr old) const;
    DbAddr nodeTarget(DbAddr old) const;
    DbAddr appRecord(DbAddr old) const;
    bool isHeaderNode(DbAddr addr) const;
    bool isAppNode(DbAddr addr) const;

    DBS_Database& db_;
    CArchive& ar_;
    // Reads from the same archive as ar_, at the same position. The application's hooks and
    // controllers are handed ar_ itself, and the loader goes on where they stopped.
    Input in_;
    int collect_;
    // The table is the database's own, not the loader's, so that controllers can translate their
    // addresses through the database's UpdateDBPointer during the load.
    DBM_AddressTable& table() { return db_.addressTable_; }
    const DBM_AddressTable& table() const { return db_.addressTable_; }

    uint16_t word_ = 0;
    uint16_t revision_ = 0; // the store revision of the file
    // In file order: animation, background, foreground and the first highlight colour. Like the
    // other header values they wait here until commit, so that a refused file changes none of
    // them.
    int32_t colors_[4] = {};
    int32_t n_ = 0;
    int32_t select_ = 0;
    SYS_Point origin_;
    int32_t unit_ = 0;
    std::vector<uint8_t> visibility_;
    // Controllers whose Read was begun. On success each is asked to move its pointers, and on
    // failure each is told to abort.
    std::vector<DBC_Ctl*> readCtls_;

    DBL_MultiLayer** stacks_ = nullptr;
    int32_t stackCount_ = 0;
    std::vector<LayerStage> layers_;
    DBM_ObjPageList arcs_;
    DBM_ObjPageList gras_;
    DBM_LayerPageList strHeaders_;
    DBM_FlexDataPool strData_{kDbStringDataShape};
    int32_t strObjects_ = 0;

    // One entry per 64 KB arena page, found with address >> 16. The owner beside it is the index
    // into layers_, -1 for strings and 0 for arc and graphic pages.
    std::vector<uint8_t> kinds_;
    std::vector<int32_t> owners_;
    DBT_PageMap appPages_;
    // Holds each live data block under its new address. As the address must match exactly, a
    // stored address into the middle of a block is not found.
    std::unordered_map<DbAddr, BlockInfo> blocks_;
    std::unordered_map<DbAddr, int32_t> arcRefs_;
    // Counts the corners and arcs that name each graphic record; freeUnused compares the result
    // with the count stored in the record.
    std::unordered_map<DbAddr, int32_t> graRefs_;
    std::vector<DBD_GeomHdr*> groups_;
};

void DBF_Loader::dropStacks()
{
    // Can run at any stage of a load: stackCount_ covers only the stacks made so far, and the
    // resets below make a second call do nothing.
    for (int32_t i = 0; stacks_ && i < stackCount_; ++i)
        delete stacks_[i];
    delete[] stacks_;
    stacks_ = nullptr;
    stackCount_ = 0;
}

void DBF_Loader::readHeader()
{
    SYS_String name = in_.String();
    uint16_t revision = in_.U16();
    word_ = in_.U16();
    // The low 14 bits are the revision and the top two are flags: 0xC005 is revision 5 with both
    // garbage flags set.
    revision_ = word_ & kSdbStoreRevisionMask;
    if (revision_ < kOldestStoreRevision || revision_ > kSdbStoreRevision)
        refuse("it was written in another store revision");
    // The application is asked only after the revision has passed, and it is handed the archive
    // itself, so whatever it reads there is taken before the colours.
    if (!db_.OnRead(ar_, name, revision, word_))
        refuse("the application refused it");
    for (int32_t& color : colors_)
        color = in_.I32();
    n_ = in_.I32();
    select_ = in_.I32();
    origin_.x = in_.I32();
    origin_.y = in_.I32();
    // Read as a plain integer and checked; it becomes an SYS_UnitType only in commit, so no value
    // outside the enumeration's range is ever stored.
    in_.Bytes(&unit_, 4);
    if (unit_ < SYS_UNIT_MIL || unit_ > SYS_UNIT_BASE)
        refuse("its unit type is unknown");
    // A file with fewer slots than the database is accepted; the slots beyond n_ keep their
    // visibility in commit.
    if (n_ < 0 || n_ > db_.slotCount_)
        refuse("it names more controllers than the database has");
    visibility_.resize(size_t(n_));
    if (n_)
        in_.Bytes(visibility_.data(), uint32_t(n_));
    // The table must be active before the first page is read, because mapPages and
    // DBM_ReadObjPages both enter pages into it.
    if (!table().InitAddressTable())
        refuse("there is no memory for its address table");
}

void DBF_Loader::readControllers()
{
    for (int32_t i = 0; i < n_; ++i) {
        DBC_Ctl* ctl = db_.GetCtl(i);
        if (!ctl || ctl->GetIOType() != SDB_IO_STREAM)
            continue;
        // Each section begins with its slot number, which may lie further on than i: slots in
        // between have no section. At slot 5, a stored 7 skips ahead and the loop goes on at 8.
        // Refusing k < i keeps the sections in rising order, so no slot is read twice.
        int32_t k = in_.I32();
        DBC_Ctl* named = k >= i && k < n_ ? db_.GetCtl(k) : nullptr;
        if (!named || named->GetIOType() != SDB_IO_STREAM)
            refuse("a controller section names a wrong slot");
        i = k;
        // Entered before Read is called, so that a controller that fails halfway is also told to
        // abort.
        readCtls_.push_back(named);
        if (!named->Read(ar_, word_) || ar_.IsFailed())
            refuse("a controller's section is damaged");
    }
}

void DBF_Loader::readStacks()
{
    int64_t count = in_.I32();
    // Stack i holds count - i depth entries of 4 bytes at least; the depth tables grow with the
    // square of the count, so it is bounded also where the stream cannot tell its length. An old
    // file has no depth entries but a prime layer's section for each stack: title, flags, scanner
    // records, the geometry title and its page count.
    if (count < 0 || count > 4096)
        refuse("its layer count is out of range");
    // The other branch is the sum of the depth entries: 3 stacks have 3 + 2 + 1 entries of 4
    // bytes, 24 in all, which is 3 * 4 * 2.
    if (revision_ <= kLastPrimeOnlyRevision)
        in_.Need(count * (17 + 4 + 24 * int64_t(db_.slotCount_) + 9 + 4));
    else
        in_.Need(count * (count + 1) * 2);
    // The array starts out zeroed, and the count is raised right after each stack is stored, so
    // dropStacks finds exactly what exists if a later step refuses.
    stacks_ = new DBL_MultiLayer*[size_t(count) + 1]();
    for (int32_t i = 0; i < count; ++i) {
        stacks_[i] = new DBL_MultiLayer;
        stackCount_ = i + 1;
        stacks_[i]->InitiateLayerStacks(&db_, db_.slotCount_, i, int32_t(count));
        if (!stacks_[i]->GetPrimeLayer())
            refuse("there is no memory for its layers");
    }
    if (revision_ <= kLastPrimeOnlyRevision)
        readPrimeLayers(int32_t(count));
    for (int32_t i = 0; i < count && revision_ > kLastPrimeOnlyRevision; ++i) {
        DBL_MultiLayer* stack = stacks_[i];
        int32_t depths = in_.I32();
        // The number of depths follows from the stack's place and the layer count, so a different
        // number means that the entries to come cannot be matched to layers.
        if (depths != stack->GetDepthSlots())
            refuse("a layer stack does not fit the database");
        for (int32_t d = 0; d < depths; ++d) {
            int32_t flag = in_.I32();
            if (flag == 0)
                continue;
            if (flag != 1)
                refuse("a layer entry is damaged");
            // Some layers exist from the start, such as the prime one; others are made when the
            // file has an entry for them. A new layer is announced to every higher stack at once,
            // before anything is read into it.
            DBL_Layer* layer = stack->GetLayerStack(d);
            if (!layer) {
                layer = stack->CreateLayerStack(d);
                if (!layer)
                    refuse("there is no memory for its layers");
                for (int32_t higher = i + 1; higher < count; ++higher)
                    stacks_[higher]->OnCreateLayerStack(layer);
            }
            readLayer(layer, i, d);
        }
    }
    // Layers the file leaves empty are staged too (a prime layer always exists).
    for (int32_t i = 0; i < count; ++i)
        stacks_[i]->ForEachLayer([this](DBL_Layer* layer) {
            for (const LayerStage& stage : layers_)
                if (stage.layer == layer)
                    return;
            // mapKinds, settle, freeUnused and checkRings go by layers_ alone, so a layer left out
            // of it would keep unset counts and free lists.
            layers_.push_back({layer, {}, 0});
        });
}

// An old file's stacks: each is its prime layer's section, with no depth count and no flags.
void DBF_Loader::readPrimeLayers(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        DBL_Layer* layer = stacks_[i]->GetLayerStack(0);
        if (!layer)
            refuse("there is no memory for its layers");
        readLayer(layer, i, 0);
    }
}

void DBF_Loader::readLayer(DBL_Layer* layer, int32_t number, int32_t depth)
{
    // One layer object may be filled only once: a second section would append its pages to the
    // first one's chains and overwrite its flags and colours.
    for (const LayerStage& stage : layers_)
        if (stage.layer == layer)
            refuse("a layer is given twice");
    if (in_.String() != FormattedString("Layer %d, Depth %d", number, depth))
        refuse("a layer's title does not match");
    layer->SetLayerFlags(static_cast<uint32_t>(in_.I32()));
    LayerStage stage{layer, {}, 0};
    // Each scanner takes six words of 4 bytes: first and last address, two colours, visibility and
    // type.
    in_.Need(int64_t(layer->GetScannerCount()) * 24);
    for (int32_t type = 0; type < layer->GetScannerCount(); ++type) {
        DbAddr first = in_.Addr();
        DbAddr last = in_.Addr();
        SDB_Scanner* scanner = layer->GetScanner(type);
        scanner->SetColor(in_.I32());
        scanner->SetSpecialColor(in_.I32());
        scanner->SetVisible(in_.I32());
        // The stored type must equal the position, which catches a file whose records have slipped
        // against the scanners.
        if (in_.I32() != type)
            refuse("a scanner is of the wrong type");
        stage.ends.emplace_back(first, last);
    }
    // This index is the layer's identity for the rest of the load: its blocks are entered under it
    // and mapKinds gives its pages the same number. The order of layers_ must not change from here
    // on.
    int32_t index = static_cast<int32_t>(layers_.size());
    layers_.push_back(stage);
    if (in_.String() != SYS_String("Geometry"))
        refuse("a geometry section's title does not match");
    // Header pages must carry the layer number as their kind. The pointer to objects stays good
    // during the call because nothing is added to layers_ in it.
    readFlexBody<DBD_GeomHdr>(layer, *layer, layer->GetDataPool(), number, layer, index, true,
                              &layers_[size_t(index)].objects);
}

template <class H>
void DBF_Loader::readFlexBody(DBC_FlexHdrCtl<H>*, DBM_LayerPageList& headers, DBM_FlexDataPool& pool, int32_t kind,
                              const DBU_Ctl* owner, int32_t poolId, bool geometry, int32_t* objects)
{
    // Geometry counts its large blocks (an old file has none); the strings' run to the file's end.
    bool bigCount = geometry && revision_ > kLastByteSizeRevision;
    int32_t pages = in_.Count(12);
    // Without header pages the section ends right here: neither an object count nor data page
    // counts follow.
    if (pages == 0)
        return;
    *objects = in_.I32();
    // Counts the slots not marked free, which must agree with the number the file gives;
    // settleScanners later relies on that number as its limit.
    int32_t live = readSlotPages(in_, headers.chain1, pages, sizeof(H), kind, owner, table());
    if (live != *objects)
        refuse("its object count is wrong");
    // Both counts stand before the first data page, so they are read together. The large block
    // count is there only for geometry of the current revision.
    int32_t dataPages = in_.Count(12);
    int32_t big = bigCount ? in_.Count(8) : 0;
    for (int32_t i = 0; i < dataPages; ++i)
        readDataPage(in_, pool, owner, poolId);
    if (geometry) {
        for (int32_t i = 0; i < big; ++i)
            readBigBlock(pool, owner, poolId);
        return;
    }
    // The strings' large blocks run to the end of the file.
    while (in_.Left() > 0)
        readBigBlock(pool, owner, poolId);
}

void DBF_Loader::readDataPage(Input& in, DBM_FlexDataPool& pool, const DBU_Ctl* owner, int32_t poolId)
{
    int32_t size = in.I32();
    int32_t used = in.I32();
    DbAddr old = pageAddrOk(in.Addr());
    // Before large blocks every data page was one 64 KB page, whatever its record says.
    if (size == int32_t(kDbPageSize) || revision_ <= kLastByteSizeRevision) {
        if (used < 0 || used > kPageContent)
            refuse("a data page's length is out of range");
        DBM_LayerDataPage* page = newPage(pool.pages.chain1, kDbPageSize, owner);
        in.Bytes(contentOf(page), uint32_t(used));
        mapPages(table(), old, page->GetAddr(), 1);
        // The blocks are checked here, up to the 16 header bytes plus the used bytes, and the live
        // ones are entered for liveBlock to find.
        walkBlocks(pool, page, uint32_t(kDbPageHeaderBytes + used), poolId);
        return;
    }
    // A page of several parts holds one large block that fills it.
    if (size <= int32_t(kDbPageSize) || size % int32_t(kDbPageSize) != 0 || used < size - 2 * int32_t(kDbPageSize) ||
        used > size - kDbPageHeaderBytes)
        refuse("a data page's size is out of range");
    // For a page of 196,608 bytes, the used length has been held to the range 65,536 to 196,592.
    // The file must also still have that many bytes before pages are taken.
    in.Need(used);
    DBM_LayerDataPage* page = newPage(pool.pages.chain2, uint32_t(size), owner);
    in.Bytes(contentOf(page), uint32_t(used));
    mapPages(table(), old, page->GetAddr(), uint32_t(size) / kDbPageSize);
    // Files of older revisions have returned above, so this block is in today's form and needs no
    // conversion.
    checkLargeBlock(pool, page, poolId);
}

void DBF_Loader::readBigBlock(DBM_FlexDataPool& pool, const DBU_Ctl* owner, int32_t poolId)
{
    const DBM_FlexShape& shape = pool.GetShape();
    // The size is that of the block with its own header but without the page header, and the old
    // address names the block, 16 bytes into its first page. A block that would fit in a single
    // page is refused.
    int64_t size = in_.I32();
    DbAddr old = in_.Addr();
    if (size < int64_t(shape.headerBytes) || (size - shape.headerBytes) % shape.itemBytes != 0 ||
        size + kDbPageHeaderBytes <= int64_t(kDbPageSize) || size > 0x7FFE0000 || (old & 0xFFFF) != uint32_t(kDbPageHeaderBytes))
        refuse("a large block is out of range");
    in_.Need(size);
    // Rounded up to whole pages after adding the page header: 100,000 bytes become 131,072, two
    // pages. The upper limit above keeps the result within 32 signed bits.
    uint32_t bytes = static_cast<uint32_t>((size + kDbPageHeaderBytes + kDbPageSize - 1) & ~int64_t(kDbPageSize - 1));
    DBM_LayerDataPage* page = newPage(pool.pages.chain2, bytes, owner);
    in_.Bytes(contentOf(page), uint32_t(size));
    mapPages(table(), pageAddrOk(old - kDbPageHeaderBytes), page->GetAddr(), bytes / kDbPageSize);
    auto* block = reinterpret_cast<DBM_FlexBase*>(contentOf(page));
    // The conversion must come before the comparison with size, which counts the capacity in
    // items.
    convertOldBlock(block, shape, revision_);
    if (int64_t(block->capacity) * shape.itemBytes + shape.headerBytes != size)
        refuse("a large block's size does not match its capacity");
    checkLargeBlock(pool, page, poolId);
}

void DBF_Loader::checkLargeBlock(DBM_FlexDataPool& pool, DBM_LayerDataPage* page, int32_t poolId)
{
    const DBM_FlexShape& shape = pool.GetShape();
    auto* block = reinterpret_cast<DBM_FlexBase*>(contentOf(page));
    int64_t extent = int64_t(shape.headerBytes) + int64_t(block->capacity) * shape.itemBytes;
    // The extent is 64-bit, so a huge capacity cannot wrap into a small one. It is compared with
    // the page that was taken, not with what the file claims.
    if (block->capacity < 0 || extent > int64_t(page->GetSize()) - kDbPageHeaderBytes)
        refuse("a large block is out of range");
    // A free block stays out of blocks_, so no header can claim it and freeUnused deletes its
    // page.
    if (block->IsFree())
        return; // garbage: released once every record is settled
    if (block->used < 0 || block->used > block->capacity)
        refuse("a large block's count is out of range");
    blocks_[Db_ToAddr(block)] = {poolId, 0};
}

// The blocks of a 64 KB page up to end: each inside the page, counts in range; the rest of the
// page after the used bytes becomes a free block or joins the last block.
void DBF_Loader::walkBlocks(DBM_FlexDataPool& pool, DBM_LayerDataPage* page, uint32_t end, int32_t poolId)
{
    const DBM_FlexShape& shape = pool.GetShape();
    auto* base = reinterpret_cast<unsigned char*>(page);
    uint32_t at = kDbPageHeaderBytes;
    DBM_FlexBase* last = nullptr;
    while (at + shape.headerBytes <= end) {
        auto* block = reinterpret_cast<DBM_FlexBase*>(base + at);
        convertOldBlock(block, shape, revision_);
        // A filler closes a gap of 8 bytes between blocks of 12-byte items. It has no items, so it
        // is stepped over by its own length and must show -1 in its second word.
        if (block->capacity == DBM_FlexDataPool::kGapFiller && shape.itemBytes == 12) {
            if (block->used != -1)
                refuse("a data block is damaged");
            at += 8;
            continue;
        }
        // The capacity goes through an unsigned type, so the sum cannot overflow; the next line
        // refuses a negative one before the extent is used. Capacities of byte-sized items must be
        // multiples of 4, which keeps the next block aligned.
        uint64_t extent = uint64_t(shape.headerBytes) + uint64_t(uint32_t(block->capacity)) * shape.itemBytes;
        if (block->capacity < 0 || at + extent > end || (shape.itemBytes == 1 && block->capacity % 4 != 0))
            refuse("a data block is out of range");
        if (!block->IsFree()) {
            if (block->used < 0 || block->used > block->capacity)
                refuse("a data block's count is out of range");
            blocks_[Db_ToAddr(block)] = {poolId, 0};
        }
        last = block;
        // The step is at least one block header and was checked not to pass end, so the walk comes
        // to an end inside the page.
        at += static_cast<uint32_t>(extent);
    }
    // A full page has no space left to hand out; at most a tail too short for a block header
    // remains.
    if (end == kDbPageSize)
        return;
    if (at != end)
        refuse("a data page's length does not end at a block");
    // The file does not store the unused end of a page, so it is made usable here. A large enough
    // rest becomes a free block with a count of -1. Otherwise the last block grows: 40 bytes with
    // 12-byte items add 3 to its capacity.
    uint32_t space = kDbPageSize - end;
    if (space >= shape.minSurplus && space >= shape.headerBytes) {
        auto* rest = reinterpret_cast<DBM_FlexBase*>(base + end);
        rest->capacity = static_cast<int32_t>((space - shape.headerBytes) / shape.itemBytes);
        rest->used = -1;
    } else if (last) {
        last->capacity += static_cast<int32_t>(space / shape.itemBytes);
    }
}

void DBF_Loader::readMisc()
{
    if (in_.String() != SYS_String("Misc"))
        refuse("the misc section's title does not match");
    // The two casts pick the misc controller's DBU_Ctl among those the database has; the pages
    // record it as their owner.
    auto* owner = static_cast<const DBU_Ctl*>(static_cast<const DBC_MiscGeomCtl*>(&db_));
    int32_t count = in_.Count(12);
    // Arc and graphic pages carry the same kind, so only the order of the two runs tells them
    // apart. The live counts are not kept, since arcRefs_ and graRefs_ later show which records
    // are in use.
    readSlotPages(in_, arcs_.chain1, count, sizeof(DBD_MiscArcData), kDbTypeFixData, owner, table());
    count = in_.Count(12);
    readSlotPages(in_, gras_.chain1, count, sizeof(DBD_MiscGraData), kDbTypeFixData, owner, table());
}

void DBF_Loader::readStrings()
{
    if (in_.String() != SYS_String("Strings"))
        refuse("the string section's title does not match");
    auto* owner = static_cast<const DBU_Ctl*>(static_cast<const DBC_StringCtl*>(&db_));
    // Strings use -1 both as the page kind and as the pool id, so their blocks never match a
    // layer's index.
    readFlexBody<DBD_StringHdr>(nullptr, strHeaders_, strData_, -1, owner, -1, false, &strObjects_);
    // When there are string pages, readFlexBody has read large blocks up to the end; bytes can be
    // left over here when the section has no pages.
    if (in_.Left() > 0)
        refuse("it has bytes after its last section");
}

void DBF_Loader::markPages(void* page, uint32_t pages, PageKind kind, int32_t owner)
{
    uint32_t first = Db_ToAddr(page) >> 16;
    for (uint32_t k = 0; k < pages; ++k) {
        // Only the first page of a run gets the kind itself. The owner is set on all of them.
        kinds_[first + k] = k == 0 ? kind : kLarge;
        owners_[first + k] = owner;
    }
}

void DBF_Loader::mapKinds()
{
    // Every page starts as unknown, so a translated address that leads outside the loader's own
    // pages fails the test for the wanted kind. Application pages stay unknown here too and are
    // found through appPages_.
    kinds_.assign(kDbArenaPages, kNone);
    owners_.assign(kDbArenaPages, 0);
    auto markData = [this](DBM_FlexDataPool& pool, PageKind kind, int32_t owner) {
        for (auto* page = pool.pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
            markPages(page, 1, kind, owner);
        for (auto* page = pool.pages.chain2.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
            markPages(page, uint32_t(page->GetSize()) / kDbPageSize, kind, owner);
    };
    for (size_t i = 0; i < layers_.size(); ++i) {
        DBL_Layer* layer = layers_[i].layer;
        for (auto* page = layer->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page))
            markPages(page, 1, kGeomHdr, int32_t(i));
        markData(layer->GetDataPool(), kGeomData, int32_t(i));
    }
    for (auto* page = arcs_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        markPages(page, 1, kArc, 0);
    for (auto* page = gras_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        markPages(page, 1, kGra, 0);
    for (auto* page = strHeaders_.chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page))
        markPages(page, 1, kStrHdr, -1);
    markData(strData_, kStrData, -1);
    // Filled from the controllers this file was read into, so only their pages count as
    // application pages.
    appPages_.Clear();
    for (DBC_Ctl* ctl : readCtls_)
        ctl->AddToPageMap(appPages_);
}

DbAddr DBF_Loader::mapped(DbAddr old, PageKind kind, int32_t owner) const
{
    if (!DBM_IsMappedAddress(table(), old))
        refuse("an address names no page of the file");
    DbAddr now = table().GetAddressFromTable(old);
    uint32_t page = now >> 16;
    // An owner of -2 means that any owner will do. The page number is tested against the arena
    // before it is used as an index.
    if (page >= kDbArenaPages || kinds_[page] != kind || (owner != -2 && owners_[page] != owner))
        refuse("an address names a page of the wrong kind");
    return now;
}

DbAddr DBF_Loader::liveSlot(DbAddr old, PageKind kind, uint32_t slotBytes) const
{
    DbAddr now = mapped(old, kind, -2);
    // The subtraction is unsigned and wraps for an address inside the page header, so the
    // condition tests that case first. With slots of 32 bytes, a low half of 80 gives offset 64,
    // slot 2; a low half of 88 gives 72 and is refused.
    uint32_t offset = (now & 0xFFFF) - kDbPageHeaderBytes;
    if ((now & 0xFFFF) < uint32_t(kDbPageHeaderBytes) || offset % slotBytes != 0 ||
        offset / slotBytes >= uint32_t(DBM_SlotsPerPage(slotBytes)) || Db_To<DBM_FixBase>(now)->IsFreeSlot())
        refuse("an address names no live record");
    return now;
}

DbAddr DBF_Loader::liveHeader(DbAddr old, int32_t layer) const
{
    DbAddr now = liveSlot(old, kGeomHdr, sizeof(DBD_GeomHdr));
    // Lists stay within one layer, so links and scanner ends come with its index. Groups may reach
    // into other layers and pass -1.
    if (layer >= 0 && owners_[now >> 16] != layer)
        refuse("a geometry list crosses layers");
    return now;
}

DbAddr DBF_Loader::liveBlock(DbAddr old, int32_t pool)
{
    if (!DBM_IsMappedAddress(table(), old))
        refuse("an address names no page of the file");
    DbAddr now = table().GetAddressFromTable(old);
    auto found = blocks_.find(now);
    if (found == blocks_.end() || found->second.pool != pool)
        refuse("an address names no live data block");
    // Each block belongs to one record. The count rises with the claim, so a second header naming
    // the same block is refused, and freeUnused can see which blocks nobody claimed.
    if (++found->second.refs != 1)
        refuse("two records share one data block");
    return now;
}

DbAddr DBF_Loader::appRecord(DbAddr old) const
{
    if (!old)
        return 0;
    if (!DBM_IsMappedAddress(table(), old))
        refuse("an address names no page of the file");
    DbAddr now = table().GetAddressFromTable(old);
    // The loader does not know the layout of application records; it asks only for an aligned
    // address on a page that a controller has named as its own.
    if ((now & 3) != 0 || !appPages_.IsDBPage(Db_ToPtr(now)))
        refuse("an address names no application record");
    return now;
}

bool DBF_Loader::isHeaderNode(DbAddr addr) const
{
    uint32_t page = addr >> 16;
    if (page == 0 || page >= kDbArenaPages || kinds_[page] != kGeomHdr)
        return false;
    uint32_t offset = (addr & 0xFFFF);
    // The node lies 8 bytes into its header, so the lowest possible node is at 16 + 8 = 24 in the
    // page. The 8 is taken off again to test the slot boundary and the free mark.
    if (offset < uint32_t(kDbPageHeaderBytes) + 8)
        return false;
    uint32_t slot = offset - 8 - kDbPageHeaderBytes;
    return slot % sizeof(DBD_GeomHdr) == 0 && slot / sizeof(DBD_GeomHdr) < uint32_t(DBM_SlotsPerPage(sizeof(DBD_GeomHdr))) &&
           !Db_To<DBM_FixBase>(addr - 8)->IsFreeSlot();
}

bool DBF_Loader::isAppNode(DbAddr addr) const
{
    // The whole node must lie inside its page, so that its last word is not read from the next
    // one.
    return addr && (addr & 3) == 0 && (addr & 0xFFFF) <= kDbPageSize - sizeof(SYS_GeomNode) &&
           appPages_.IsDBPage(Db_ToPtr(addr));
}

// A node's ring link: another header's node or a node inside an application record.
DbAddr DBF_Loader::nodeTarget(DbAddr old) const
{
    // A link of 0 is not let through here, unlike prev and next: each live header must be on a
    // ring, if only on one of its own.
    if (!DBM_IsMappedAddress(table(), old))
        refuse("a geometry ring names no page of the file");
    DbAddr now = table().GetAddressFromTable(old);
    if (!isHeaderNode(now) && !isAppNode(now))
        refuse("a geometry ring names no node");
    return now;
}

// A graphic record: its marks stay below 256, or it would read as an arc record.
DbAddr DBF_Loader::liveGra(DbAddr old) const
{
    DbAddr now = liveSlot(old, kGra, sizeof(DBD_MiscGraData));
    if (Db_To<DBD_MiscGraData>(now)->marks >= kArcWithoutGra)
        refuse("a graphic record is damaged");
    return now;
}

void DBF_Loader::settlePoints(DBD_GeomData* data)
{
    DBD_GeomPoint* points = data->GetPoints();
    // The count was checked against the block's capacity when the block was read, so the loop
    // stays inside it.
    for (int32_t i = 0; i < data->used; ++i) {
        if (!coordOk(points[i].x) || !coordOk(points[i].y))
            refuse("a corner lies outside the database's range");
        if (!points[i].misc)
            continue;
        DbAddr old = points[i].misc;
        if (!DBM_IsMappedAddress(table(), old))
            refuse("an address names no page of the file");
        DbAddr now = table().GetAddressFromTable(old);
        // The word misc may name an arc or a graphic record; only the kind of the page it leads to
        // tells which.
        if (kinds_[now >> 16] == kArc) {
            now = liveSlot(old, kArc, sizeof(DBD_MiscArcData));
            // The single claim also keeps the arc's own address from being moved twice: a second
            // corner would take the already translated word as an old address.
            if (++arcRefs_[now] != 1)
                refuse("two corners share one arc");
            auto* arc = Db_To<DBD_MiscArcData>(now);
            if (!coordOk(arc->arc.x) || !coordOk(arc->arc.y) || arc->arc.radius < -kRadiusLimit ||
                arc->arc.radius > kRadiusLimit)
                refuse("an arc lies outside the database's range");
            // Below 256 the word would be a graphic record's marks, so this is no arc. Exactly 256
            // means an arc without a graphic, and anything above is an address that must name a
            // live graphic record.
            if (arc->first < kArcWithoutGra)
                refuse("an arc record is damaged");
            if (arc->first != kArcWithoutGra) {
                arc->first = liveGra(arc->first);
                ++graRefs_[arc->first];
            }
        } else {
            now = liveGra(old);
            // Graphic records may be shared, so claims are counted here and not refused; the total
            // is compared in freeUnused.
            ++graRefs_[now];
        }
        points[i].misc = now;
    }
}

void DBF_Loader::settleGroup(DBD_GeomData* data)
{
    // Entry 0 holds the parent and the rest are items, so a count of 4 means one parent and 3
    // items.
    if (data->used < 1)
        refuse("a group has no parent entry");
    auto groupAt = [this](DbAddr old) -> DbAddr {
        if (!old)
            return 0;
        DbAddr now = liveHeader(old, -1);
        // Settling a header does not change its kind, so this test holds whether or not the other
        // group has been settled yet.
        if (Db_To<DBD_GeomHdr>(now)->node.kind != SGN_GROUP)
            refuse("a group names no group");
        return now;
    };
    auto* parent = reinterpret_cast<DBD_GGParentData*>(data->GetPoints());
    parent->parent = groupAt(parent->parent);
    parent->record = appRecord(parent->record);
    auto* items = reinterpret_cast<DBD_GGroupData*>(parent + 1);
    for (int32_t i = 0; i + 1 < data->used; ++i) {
        if (items[i].node) {
            // Items store the address of the node, 8 bytes into the header. The 8 is taken off to
            // check the header and added again for the new address.
            DbAddr header = liveHeader(items[i].node - 8, -1);
            int32_t kind = Db_To<DBD_GeomHdr>(header)->node.kind;
            if (kind == SGN_GROUP)
                refuse("a group item names no geometry");
            items[i].node = header + 8;
        }
        items[i].group = groupAt(items[i].group);
        items[i].record = appRecord(items[i].record);
    }
}

void DBF_Loader::settleHeader(LayerStage&, int32_t index, DBD_GeomHdr* header)
{
    // The low four flag bits are not taken over from the file; every loaded header starts with
    // them clear.
    header->flags &= ~0xFu;
    if (header->flags & DBD_GeomHdr::kTemporary)
        refuse("it holds temporary geometry");
    int32_t kind = header->node.kind;
    if (kind != SGN_CIRCLE && kind != SGN_POLY && kind != SGN_ARRAY && kind != SGN_GROUP)
        refuse("a geometry is of an unknown kind");
    // Sketch lists are not saved: a header on one leaves it.
    if (header->flags & (DBD_GeomHdr::kSketch | DBD_GeomHdr::kXorSketch)) {
        header->flags &= ~(DBD_GeomHdr::kSketch | DBD_GeomHdr::kXorSketch);
        // Cleared before prev and next are translated below: they lead along a list that the file
        // does not hold.
        header->prev = header->next = 0;
    }
    if (!header->data.addr)
        refuse("a geometry has no data");
    // Claims the block for this header; the index makes sure that it comes from the same layer's
    // pool.
    header->data.addr = liveBlock(header->data.addr, index);
    DBD_GeomData* data = header->data.get();
    // The kind decides how the items are read, so header and data must agree before any item is
    // touched.
    if (int32_t(data->dataFlags & DBD_GeomData::kKindMask) != kind)
        refuse("a geometry's data is of another kind");
    if (data->width < 0 || data->width > kCoordLimit)
        refuse("a line width is out of range");
    // The way back from the data to its header is set from the new header, so the address stored
    // in the file is never used.
    data->header.set(header);
    data->dataFlags |= DBD_GeomData::kOwned;
    if (kind == SGN_CIRCLE) {
        if (data->used != 1)
            refuse("a circle does not hold one item");
        for (int32_t i = 0; i < data->used; ++i) {
            const DBD_GeomCircle& circle = reinterpret_cast<const DBD_GeomCircle*>(data->GetPoints())[i];
            if (!coordOk(circle.x) || !coordOk(circle.y) || circle.radius < -kRadiusLimit || circle.radius > kRadiusLimit)
                refuse("a circle lies outside the database's range");
        }
    } else if (kind == SGN_GROUP) {
        settleGroup(data);
        // Remembered for checkGroups, which can follow links between groups only once all headers
        // have been moved.
        groups_.push_back(header);
    } else {
        settlePoints(data);
    }
    header->node.link = nodeTarget(header->node.link);
    header->prev = header->prev ? liveHeader(header->prev, index) : 0;
    header->next = header->next ? liveHeader(header->next, index) : 0;
}

// Each scanner list runs from its first to its last header through matching links, and every
// header is on one list at most.
void DBF_Loader::settleScanners(LayerStage& stage, int32_t index)
{
    std::unordered_set<DbAddr> listed;
    // No list can be longer than the layer's number of live headers, so this bounds every walk
    // below.
    int32_t limit = stage.objects;
    for (size_t type = 0; type < stage.ends.size(); ++type) {
        DbAddr first = stage.ends[type].first ? liveHeader(stage.ends[type].first, index) : 0;
        DbAddr last = stage.ends[type].second ? liveHeader(stage.ends[type].second, index) : 0;
        // Either both ends are present or neither is; an empty list has no ends.
        if (!first != !last)
            refuse("a scanner list is damaged");
        DbAddr prev = 0;
        int32_t steps = 0;
        for (DbAddr at = first; at; at = Db_To<DBD_GeomHdr>(at)->next) {
            // A header already in listed, from this list or an earlier one of the layer, is
            // refused, so a loop ends at its first repeat. The back link must name the header just
            // left.
            if (++steps > limit || !listed.insert(at).second || Db_To<DBD_GeomHdr>(at)->prev != prev)
                refuse("a scanner list is damaged");
            // Queries read what a list holds as figures: a group is never on one.
            if (Db_To<DBD_GeomHdr>(at)->node.kind == SGN_GROUP)
                refuse("a group is on a scanner list");
            prev = at;
        }
        if (prev != last)
            refuse("a scanner list is damaged");
        // The scanner gets its ends only after the whole list has been walked and its last header
        // matched.
        stage.layer->GetScanner(int32_t(type))->SetEnds(Db_To<DBD_GeomHdr>(first), Db_To<DBD_GeomHdr>(last));
    }
    // A sweep in the other direction: a live header with a link must have been met on some list.
    // One without links and on no list is allowed.
    auto* list = static_cast<DBM_LayerPageList*>(stage.layer);
    for (auto* page = list->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
        auto* headers = reinterpret_cast<DBD_GeomHdr*>(contentOf(page));
        for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_GeomHdr)); ++s)
            if (!headers[s].IsFreeSlot() && (headers[s].prev || headers[s].next) && !listed.count(Db_ToAddr(&headers[s])))
                refuse("a geometry is linked outside every list");
    }
}

void DBF_Loader::settleStrings()
{
    for (auto* page = strHeaders_.chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
        auto* headers = reinterpret_cast<DBD_StringHdr*>(contentOf(page));
        for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_StringHdr)); ++s) {
            DBD_StringHdr& header = headers[s];
            if (header.IsFreeSlot())
                continue;
            header.flags &= ~0xFu;
            if (header.flags & 0x10u)
                refuse("it holds a temporary string");
            // A string header without data is accepted as it is.
            if (!header.data.addr)
                continue;
            header.data.addr = liveBlock(header.data.addr, -1);
            DBD_StringData* text = header.data.get();
            // The last used byte must be the terminator, so that reading the text stops inside its
            // block. A count of 0 passes.
            if (text->used > 0 && text->GetText()[text->used - 1] != '\0')
                refuse("a text is not terminated");
        }
    }
}

// Sub-groups and their parents name each other at matching indexes, no group holds itself and
// no geometry is held twice.
void DBF_Loader::checkGroups()
{
    std::unordered_set<DbAddr> members;
    for (DBD_GeomHdr* header : groups_) {
        auto* group = DB_GeomGroup::Of(header);
        for (int32_t i = 0; i < group->GetItmCount(); ++i) {
            // A geometry belongs to one group item at most: deleting the groups deletes it once.
            if (group->Item(i).node && !members.insert(group->Item(i).node).second)
                refuse("two group items share a geometry");
            // The link is checked from both sides: the sub-group must name this group and this
            // index. Below, each group checks in turn that its parent's item at that index leads
            // back to it.
            DB_GeomGroup* sub = Db_To<DB_GeomGroup>(group->Item(i).group);
            if (sub && (sub->GetParentGroup() != group || sub->GetIndexInParent() != i))
                refuse("a group's items are damaged");
        }
        DB_GeomGroup* parent = group->GetParentGroup();
        int32_t index = group->GetIndexInParent();
        if (parent && (index < 0 || index >= parent->GetItmCount() || Db_To<DB_GeomGroup>(parent->Item(index).group) != group))
            refuse("a group's parent does not hold it");
        // The step limit covers loops that do not contain the starting group. If A's parent is B,
        // and B and C are each other's parent, the climb from A never meets A, but with 3 groups
        // the fourth step is refused.
        size_t steps = 0;
        for (DB_GeomGroup* up = parent; up; up = up->GetParentGroup())
            if (up == group || ++steps > groups_.size())
                refuse("a group holds itself");
    }
}

// Records that nothing names are given back: data blocks of no header (the journal's, in a file
// written as is), arc and graphic records of no corner; every free list is then threaded anew.
void DBF_Loader::freeUnused()
{
    auto freePool = [this](DBM_FlexDataPool& pool, int32_t poolId) {
        // The free lists start empty: GiveBack builds them again from the blocks that nobody
        // claimed, which include those the file itself marked as free.
        pool.general = 0;
        for (DbAddr& head : pool.exact)
            head = 0;
        const DBM_FlexShape& shape = pool.GetShape();
        for (auto* page = pool.pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
            for (DBM_FlexBase* block = DBM_FlexDataPool::FirstBlock(page); block;) {
                bool filler = DBM_FlexDataPool::IsGapFiller(block) && shape.itemBytes == 12;
                // The extent is taken before GiveBack turns the block into a free one, so the walk
                // still finds the next block.
                uint32_t extent = filler ? 8 : pool.Extent(block->capacity);
                if (!filler) {
                    auto found = blocks_.find(Db_ToAddr(block));
                    if (found == blocks_.end() || found->second.refs == 0)
                        pool.GiveBack(block);
                }
                block = pool.NextBlock(block, extent);
            }
        for (auto* page = pool.pages.chain2.GetFirst(); page;) {
            // The next page is fetched first because this one may be deleted. A large block fills
            // its pages alone, so without a claim they go back whole instead of onto a free list.
            auto* next = DBR_List<DBM_LayerDataPage>::GetNext(page);
            auto found = blocks_.find(Db_ToAddr(contentOf(page)));
            if (found == blocks_.end() || found->second.pool != poolId || found->second.refs == 0)
                pool.pages.DeletePage(pool.pages.chain2, page);
            page = next;
        }
    };
    for (size_t i = 0; i < layers_.size(); ++i) {
        DBL_Layer* layer = layers_[i].layer;
        freePool(layer->GetDataPool(), int32_t(i));
        layer->freeHead = threadFreeSlots(layer->chain1, sizeof(DBD_GeomHdr));
        layer->objectCount = layers_[i].objects;
    }
    freePool(strData_, -1);
    // A graphic record named by two corners and one arc must store a count of 3. A wrong count
    // would free the record too early or not at all when its users are deleted.
    for (auto [addr, refs] : graRefs_)
        if (Db_To<DBD_MiscGraData>(addr)->refs != refs)
            refuse("a graphic record's count is wrong");
    // Only marks the unnamed records as free. The links are made in commit, when threadFreeSlots
    // goes over the same pages.
    auto dropUnnamed = [](DBM_ObjPageList& list, uint32_t slotBytes, const std::unordered_map<DbAddr, int32_t>& refs) {
        for (auto* page = list.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
            for (int32_t s = 0; s < DBM_SlotsPerPage(slotBytes); ++s) {
                auto* slot = reinterpret_cast<DBM_FixBase*>(contentOf(page) + size_t(s) * slotBytes);
                if (!slot->IsFreeSlot() && !refs.count(Db_ToAddr(slot)))
                    slot->flags = kDbMark;
            }
    };
    dropUnnamed(arcs_, sizeof(DBD_MiscArcData), arcRefs_);
    dropUnnamed(gras_, sizeof(DBD_MiscGraData), graRefs_);
}

// After the application moved its records: every walk along a geometry ring stays on nodes inside
// the pages read and comes back to where it started or reaches an owner, whose own ring closes.
void DBF_Loader::checkRings()
{
    std::unordered_set<DbAddr> done;
    // The allowed number of steps grows with the geometries of all layers, since one ring can hold
    // headers of several; it stops a walk caught in a loop that misses its start.
    size_t limit = 16;
    for (const LayerStage& stage : layers_)
        limit += size_t(stage.layer->GetObjectCount());
    auto isOwner = [this](DbAddr at) { return isAppNode(at) && Db_To<SYS_GeomNode>(at)->kind == SGN_OWNER; };
    // Walks from start until it is met again (or, when owners may end it, an owner is met).
    auto walk = [&](DbAddr start, bool ownerEnds) -> DbAddr {
        DbAddr at = start;
        size_t steps = 0;
        do {
            if (++steps > limit)
                refuse("a geometry ring does not close");
            if (!isHeaderNode(at) && !isAppNode(at))
                refuse("a geometry ring names no node");
            // The link is read only after the node itself has been checked, on every step, because
            // application records have their links moved by their own controllers.
            at = Db_To<SYS_GeomNode>(at)->link;
            // Starting from a header, meeting an owner is enough. The owner is then walked once in
            // full by the caller.
            if (ownerEnds && at != start && isOwner(at))
                return at;
        } while (at != start);
        return 0;
    };
    for (const LayerStage& stage : layers_) {
        auto* list = static_cast<DBM_LayerPageList*>(stage.layer);
        for (auto* page = list->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
            auto* headers = reinterpret_cast<DBD_GeomHdr*>(contentOf(page));
            for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_GeomHdr)); ++s) {
                if (headers[s].IsFreeSlot())
                    continue;
                DbAddr owner = walk(Db_ToAddr(&headers[s].node), true);
                // done keeps the owners already walked, so a ring with many figures gets one full
                // walk and not one for each figure.
                if (owner && done.insert(owner).second)
                    walk(owner, false);
            }
        }
    }
}

void DBF_Loader::settle()
{
    // The order matters: mapKinds labels the pages that every address check reads, and all headers
    // of all layers are settled before the first list is walked.
    mapKinds();
    for (size_t i = 0; i < layers_.size(); ++i) {
        auto* list = static_cast<DBM_LayerPageList*>(layers_[i].layer);
        for (auto* page = list->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
            auto* headers = reinterpret_cast<DBD_GeomHdr*>(contentOf(page));
            for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_GeomHdr)); ++s)
                if (!headers[s].IsFreeSlot())
                    settleHeader(layers_[i], int32_t(i), &headers[s]);
        }
    }
    for (size_t i = 0; i < layers_.size(); ++i)
        settleScanners(layers_[i], int32_t(i));
    settleStrings();
    // Follows links between groups of any layer, so it needs every header settled. freeUnused
    // comes last because the claims are complete only now.
    checkGroups();
    freeUnused();
}

void DBF_Loader::commit()
{
    // Run calls this outside its try block, so a refusal from here would not be turned into an
    // error text; whatever can refuse a file has to run before.
    DBS_Database& db = db_;
    for (int32_t i = 0; db.layers_ && i < db.layerCount_; ++i)
        delete db.layers_[i];
    delete[] db.layers_;
    db.layers_ = stacks_;
    db.layerCount_ = stackCount_;
    // The stacks now belong to the database. Without this reset the loader's destructor would
    // delete them.
    stacks_ = nullptr;
    stackCount_ = 0;

    db.AdoptPages(arcs_, threadFreeSlots(arcs_.chain1, sizeof(DBD_MiscArcData)), gras_,
                  threadFreeSlots(gras_.chain1, sizeof(DBD_MiscGraData)));

    DBC_StringCtl& strings = db.GetStringCtl();
    // The database's own string pages go first, then the chains are copied over and cleared in the
    // loader, so that each page has one owner. The free list heads are plain addresses into those
    // pages and can be copied as they are.
    strings.ReleaseAll();
    strings.GetDataPool().pages.ReleaseAll();
    strings.chain1 = strHeaders_.chain1;
    strings.chain2 = strHeaders_.chain2;
    strHeaders_.chain1.Clear();
    strHeaders_.chain2.Clear();
    // Threaded here because freeUnused builds the string pool's lists but not the list of free
    // string headers.
    strings.freeHead = threadFreeSlots(strings.chain1, sizeof(DBD_StringHdr));
    strings.objectCount = strObjects_;
    DBM_FlexDataPool& pool = strings.GetDataPool();
    pool.pages.chain1 = strData_.pages.chain1;
    pool.pages.chain2 = strData_.pages.chain2;
    pool.general = strData_.general;
    std::memcpy(pool.exact, strData_.exact, sizeof(pool.exact));
    strData_.pages.chain1.Clear();
    strData_.pages.chain2.Clear();

    db.animationColor_ = colors_[0];
    db.backgroundColor_ = colors_[1];
    db.foregroundColor_ = colors_[2];
    // The file keeps only the first highlight colour; the other entries of the table stay as they
    // are.
    if (db.colorCount_ > 0 && db.highlight_)
        db.highlight_[0] = colors_[3];
    db.selectColor_ = select_;
    db.origin_ = origin_;
    db.unitType_ = static_cast<SYS_UnitType>(unit_);
    for (int32_t i = 0; i < n_ && db.visibility_; ++i)
        db.visibility_[i] = visibility_[size_t(i)];
    // The headers that came from sketch lists lost their links in settleHeader, so both lists
    // start empty.
    db.sketch_.SetEnds(nullptr, nullptr);
    db.xorSketch_.SetEnds(nullptr, nullptr);

    // The journal spoke of the records just replaced.
    int undo = db.IsDBUndoEnabled();
    db.EnableDBUndo(0);
    // The new layers are new controllers and know nothing of the database's current switches.
    // EnableDBUndo above sets the undo flag in them, and this line brings their temporary
    // checkpoint flag into step.
    db.setControllerFlag(DBU_Ctl::kTempCheckpointOn, db.IsTempCheckpointEnabled());
    if (undo) {
        db.EnableDBUndo(1);
        db.RecordCheckpoint(nullptr);
    }
}

int DBF_Loader::Run()
{
    try {
        if (!ar_.IsLoading())
            refuse("the archive is not open for reading");
        // The calls follow the order of the sections in the file, and each leaves the archive at
        // the start of the next.
        readHeader();
        readControllers();
        readStacks();
        readMisc();
        readStrings();
        settle();
        // The controllers move their own records only after the geometry has been settled; the
        // rings can be checked only after that, since they run through nodes inside those records.
        for (DBC_Ctl* ctl : readCtls_)
            ctl->UpdatePagePointers(&table());
        checkRings();
    } catch (const Refusal& refusal) {
        // Gives each controller that began reading the chance to drop what it took. The loader's
        // own pages go with the loader.
        for (DBC_Ctl* ctl : readCtls_)
            ctl->AbortRead();
        table().TerminateAddressTable();
        db_.fileError_ = FormattedString(TR(45073).GetText(), refusal.reason);
        return 0;
    } catch (...) {
        // Whatever is thrown besides a refusal is reported as a lack of memory.
        for (DBC_Ctl* ctl : readCtls_)
            ctl->AbortRead();
        table().TerminateAddressTable();
        db_.fileError_ = FormattedString(TR(45073).GetText(), "there is no memory for it");
        return 0;
    }
    commit();
    // Called while the table is still active, so the application can translate addresses it kept
    // from the file through UpdateDBPointer.
    db_.OnUpdatePointers();
    table().TerminateAddressTable();
    db_.allowSaveGarbage_ = (word_ & kSdbStoreAllowGarbage) ? 1 : 0;
    // Collected only when the file says that it was written with garbage and the caller asked for
    // it. The table is closed by then, so UpdateDBPointer follows forwarding addresses again.
    if ((word_ & kSdbStoreWithGarbage) && collect_)
        db_.CollectGarbage();
    db_.fileError_ = SYS_String();
    return 1;
}

int DBS_Database::ReadDB(CArchive& ar, int collect)
{
    // Only an empty database is loaded into, since commit replaces layers, arcs and strings
    // without merging them.
    if (!IsEmpty()) {
        fileError_ = TR(45074);
        return 0;
    }
    DBF_Loader loader(*this, ar, collect);
    return loader.Run();
}

void DBS_Database::UpdatePagePointers()
{
    forEachSlotCtl([this](DBC_Ctl* ctl) {
        // Goes over the same kind of controllers that readControllers reads, those with stream
        // sections; the others are left out.
        if (ctl->GetIOType() == SDB_IO_STREAM)
            ctl->UpdatePagePointers(&addressTable_);
    });
}

void DBS_Database::UpdateDBPointer(DbAddr* address) const
{
    if (!address || !*address)
        return;
    // Two uses share this function: while a file is being read, old addresses go through the
    // table; at other times the address is taken from DBM_ForwardAddr. An address of 0 is left
    // alone in both cases.
    if (addressTable_.IsActive())
        *address = addressTable_.GetAddressFromTable(*address);
    else
        *address = DBM_ForwardAddr(*address);
}

void DBC_MiscGeomCtl::AdoptPages(DBM_ObjPageList& arcs, DbAddr arcFree, DBM_ObjPageList& gras, DbAddr graFree)
{
    // The store's present pages are released before the chains are overwritten, or nothing would
    // name them any more. Clearing the source chains below leaves each page with one owner.
    arcPages_.ReleaseAll();
    graPages_.ReleaseAll();
    arcPages_.chain1 = arcs.chain1;
    arcPages_.chain2 = arcs.chain2;
    graPages_.chain1 = gras.chain1;
    graPages_.chain2 = gras.chain2;
    arcs.chain1.Clear();
    arcs.chain2.Clear();
    gras.chain1.Clear();
    gras.chain2.Clear();
    // Both heads must come from the pages just taken over; the old free lists went with the old
    // pages.
    arcFree_ = arcFree;
    graFree_ = graFree;
}
