#pragma once
// Typed handles of the analysis objects: the interface nodes through which the application
// addresses records.
//
// DBI_FixHndBase is the code the nine handle classes share: the node operations the database asks
// of every handle (graphic flags with the controller's counts and selection run, pick point,
// redraw, undo of the handle itself) and the object operations (create, delete, navigation,
// attributes, geometry, names). ODB_Obj<H, R, D> binds a type. A handle points at one record or
// none; it is registered on the record's handle list only when asked (RecordInterface) or when it
// was registered before a move: a move keeps the registration state.
#include <cstdint>

#include "chekra/chk_objctl.h"

// Bit-field descriptors of the attribute word: {mask, shift} and, signed, {mask, shift, up}.
struct ODB_AttrField {
    uint32_t mask;
    uint32_t shift;
};
struct ODB_SignedAttrField {
    uint32_t mask;
    uint32_t shift;
    uint32_t up; // brings the field's top bit to bit 31
};

class DBI_FixHndBase : public DBR_IntNode {
public:
    DBI_FixHndBase() = default;
    // Unregisters and drops the handle's interface undo records (when the undo switch is on).
    ~DBI_FixHndBase() override;

    // Node operations.
    DBR_Group* GetGroupHandle() override { return nullptr; }
    int32_t GetType() override = 0;
    int OnDelete() override;
    void OnDeleteInterface() override;
    void OnRecordHeader() override;
    void OnUpdatePointers() override;
    uint32_t ProcessGetGraFlag(int32_t layer) override;
    int ProcessGraFlag(uint32_t flags, int on, int32_t layer) override { return setGraphic(flags, on, layer != kDbrOwnType); }
    int ProcessPartFlag(uint32_t flags, int on) override { return setGraphic(flags, on, true); }
    void ProcessPickPoint(SYS_Point* point, int32_t layer) override;
    void ProcessRedraw(int32_t layer, SYS_Box* box) override;
    // Moves the handle onto the owner of a geometry (a node of kind 4 on its ring) when that owner
    // is of the handle's type; 0 and nothing changed otherwise.
    virtual int AttachFromRelation(DBD_GeomHdr** geometry);
    virtual SYS_String GetTypeTitle() = 0;

    // The last step of every flag change: sets or clears graphic bits (14-23 only).
    static int SetRecordGraFlag(DB_QUARN_Record* record, uint32_t flags, int on);

    // Object life cycle and navigation.
    void Create();
    void CreateTemp();
    void ConvertFromTemp();
    void Delete();
    int GetFirst();
    int GetNext();
    int GetLast();
    int GetPrev();
    int32_t GetObjectCount();

    // Attributes (bits 0-30 of the data block's first word).
    uint32_t GetAttributes() const;
    void SetAttributes(uint32_t value);
    int TestAttribute(uint32_t mask) const { return (GetAttributes() & mask) != 0; }
    void SetAttribute(uint32_t mask, int on);
    uint32_t GetAttributeField(const ODB_AttrField& field) const { return (dataWord() & field.mask) >> field.shift; }
    void SetAttributeField(const ODB_AttrField& field, uint32_t value);
    int32_t GetSignedAttributeField(const ODB_SignedAttrField& field) const;
    void SetSignedAttributeField(const ODB_SignedAttrField& field, int32_t value);

    // Geometry. The node's own GetExtents stays the neutral one (a redraw without a box draws
    // nothing); this one answers the box of all the object's geometry, empty without any, and 1.
    using DBR_IntNode::GetExtents;
    int GetExtents(SYS_Box& box, int32_t layer);
    void GetGeomIter(ODB_GeomIter* it) const { record_->geom.GetGeomIter(it); }
    void GetGeomGroupIter(ODB_GeomGroupIter* it) const { record_->geom.GetGeomGroupIter(it); }
    void GetPolyGeomIter(ODB_PolyGeomIter* it) const { record_->geom.GetPolyGeomIter(it); }
    int32_t GetLayerNumber() const { return record_->geom.GetLayerNumber(); }
    int32_t GetLayerDepth() const { return record_->geom.GetLayerDepth(); }
    double GetLength() const { return record_->geom.GetLength(); }
    // The next marked corner or segment; 0 without touching the iterator unless the object is
    // partly selected.
    int GetNextSelectedCrn(ODB_GeomIter* it);
    int GetNextSelectedSeg(ODB_GeomIter* it);
    int GetNextSelectedCrn(ODB_GeomGroupIter* it);
    int GetNextSelectedSeg(ODB_GeomGroupIter* it);
    using DBR_IntNode::Move;
    void Move(const SYS_Point& offset);
    void SetGeometry(DBD_GeomHdr& geometry, int32_t layer);
    void CopyGeometry(DBD_GeomHdr& geometry, const int32_t& layer, const SYS_Transform* transform);
    void SetLayerNumber(int32_t layer);

    // Names and string metrics: the analysis types store neither. A change is still recorded as
    // a change of the object (and a name change told), so undo and listeners see one.
    SYS_String GetName() const { return SYS_String(); }
    SYS_String GetString() const { return SYS_String(); }
    int32_t GetStringSize() const { return 0; }
    const char* GetStringText() const { return nullptr; }
    int32_t GetStringHeight() const { return 0; }
    int32_t GetStringWidth() const { return 0; }
    int32_t GetStringHorJust() const { return 0; }
    int32_t GetStringVertJust() const { return 0; }
    void SetName(const SYS_String& name) { SetString(name, kDbrOwnType); }
    void SetString(const SYS_String& name, int32_t layer);
    void SetStringHeight(int32_t) { RecordModifyObject(); }
    void SetStringWidth(int32_t) { RecordModifyObject(); }
    void SetStringHorJust(int32_t) { RecordModifyObject(); }
    void SetStringVertJust(int32_t) { RecordModifyObject(); }
    void SetStringPosition(const SYS_Position&) { RecordModifyObject(); }

    // Undo of the handle itself.
    void RecordModifyData() { record_->RecordModifyData(); }
    void RecordModifyObject() { record_->RecordModifyObject(); }
    void RecordInterface(int notify);
    int IsInterfaceRecorded() const { return interfaceUndo_ != nullptr; }
    DBU_Data* GetInterfaceUndo() const { return interfaceUndo_; }
    void Release();

    int GetPickPoint(SYS_Point* out);
    // Takes another node (a pick point, say) off the record's handle list.
    void Unregister(DBR_IntNode* node) { record_->handles.Unregister(node); }
    void Attach(DB_QUARN_Record* record) { moveTo(record); }
    DB_QUARN_Record* GetRecord() const { return record_; }
    DBM_FixBase* GetData() const { return record_->GetData(); }
    int IsValid() const { return record_ != nullptr; }
    DBC_ObjCtlCore* GetController() const { return record_->GetObjCtl(); }
    DBS_Database* GetDB() const { return GetController()->GetDB(); }
    uint32_t GetGraphicState() const { return record_->flags & kChkGraFlags; }
    bool operator==(const DBI_FixHndBase& other) const { return record_ == other.record_; }
    bool operator!=(const DBI_FixHndBase& other) const { return record_ != other.record_; }
    // Both words of the key are the record's address.
    void GetKey(uint32_t key[2]) const { key[0] = key[1] = Db_ToAddr(record_); }
    // Steps from the first record to the first whose name equals the text ignoring case (for the
    // nameless types only the empty text matches); 0 and on no record when none does.
    int FindByName(const char* text);
    static int CompareByName(const void* a, const void* b);

    // The controller of the handle's type in the default database (null when it has none).
    DBC_ObjCtlCore* TypeController();
    // The event of the handle's type in a database (null: the default one); null without a
    // controller of the type there.
    SCC_Notifier* GetEvent(DBS_Database* db = nullptr);
    static DBR_Group* GetGroupHandle(DBR_IntNode* node) { return node->GetGroupHandle(); }
    // Hands a test record to the default database; dropped without one.
    static void PutTestRecord(SYS_String message, SFM_File* file, SYS_Box& box, int kind);
    // A record being discarded: its handles are told (those asking to be deleted are) and its
    // list links cleared.
    static void ClearRecordBase(DB_QUARN_Record* record);

protected:
    // Moves onto another record keeping the registration state (null: onto none).
    void moveTo(DB_QUARN_Record* record);

private:
    friend class DBC_ObjCtlCore;
    int setGraphic(uint32_t flags, int on, bool whole);
    uint32_t dataWord() const;
    void writeAttributes(uint32_t bits);
    bool partlySelected();
    void recordInterfaceEntry(DBC_UndoCtl* journal);

    DB_QUARN_Record* record_ = nullptr;
    DBU_Data* interfaceUndo_ = nullptr;
};

template <class H, class R, class D>
class ODB_Obj : public DBI_FixHndBase {
public:
    ODB_Obj() = default;
    // A copy points at the same record, unregistered.
    ODB_Obj(const ODB_Obj& other) : DBI_FixHndBase() { Attach(other.GetRecord()); }
    ODB_Obj& operator=(const ODB_Obj& other)
    {
        moveTo(other.GetRecord());
        return *this;
    }

    int32_t GetType() override { return R::GetType(); }
    SYS_String GetTypeTitle() override { return R::GetTypeTitle(); }
    R* GetRecord() const { return static_cast<R*>(DBI_FixHndBase::GetRecord()); }
    D* GetData() const { return static_cast<D*>(DBI_FixHndBase::GetData()); }
    // The temporary-object flags of the type's controller; null without one.
    static DBC_TempFlags* TempFlags()
    {
        DBC_Ctl* ctl = SDB::default_db ? SDB::default_db->GetCtl(R::GetType()) : nullptr;
        return ctl ? static_cast<DBC_ObjCtlCore*>(ctl)->GetTempFlags() : nullptr;
    }
};

#define CHK_PLAIN_HANDLE(Name)                                                                    \
    class ODB_QUARN_##Name : public ODB_Obj<ODB_QUARN_##Name, DB_QUARN_##Name, DB_QUARN_##Name##Data> { \
    public:                                                                                       \
        using ODB_Obj::ODB_Obj;                                                                   \
        using ODB_Obj::operator=;                                                                 \
        /* the type's objects on a layer (0: every layer; negative: a composite layer) */        \
        static void DeleteAll(int32_t layer);                                                     \
        CHK_LAYER_GEOMETRY                                                                        \
    };                                                                                            \
    using DBC_QUARN_##Name##Ctl = DBC_ObjCtl<ODB_QUARN_##Name, DB_QUARN_##Name, DB_QUARN_##Name##Data>;

// Copper and mask take their geometry onto a composite layer's input list on a negative layer.
#define CHK_LAYER_GEOMETRY void SetGeometry(DBD_GeomHdr& geometry, int32_t layer);
CHK_PLAIN_HANDLE(Copper)
CHK_PLAIN_HANDLE(Mask)
#undef CHK_LAYER_GEOMETRY
#define CHK_LAYER_GEOMETRY
CHK_PLAIN_HANDLE(AcidTrap)
CHK_PLAIN_HANDLE(Sliver)
CHK_PLAIN_HANDLE(SolderBridge)
CHK_PLAIN_HANDLE(PinHole)

#undef CHK_PLAIN_HANDLE
#undef CHK_LAYER_GEOMETRY
