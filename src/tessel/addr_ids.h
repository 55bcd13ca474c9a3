#pragma once
// The query layer's own use of the schema: the form types it names, resolved to codes once per
// query record, and the reading of one attribute of a form by its member's name.
#include <cstdint>

#include "tessel/addr_query.h"

enum AddrType : int {
    ADDR_T_DESIGN, ADDR_T_SIGNALLIST, ADDR_T_TEXTINFO, ADDR_T_TECHNOLOGY, ADDR_T_LAYERSTACK, ADDR_T_PADCODELIB,
    ADDR_T_MATERIALLIB, ADDR_T_VORLAX, ADDR_T_FORMAT, ADDR_T_DATASET, ADDR_T_COMPONENT, ADDR_T_PART,
    ADDR_T_PACKALT, ADDR_T_PACKAGE, ADDR_T_ELEM, ADDR_T_SIGNAL, ADDR_T_AREA, ADDR_T_FONTSYMBOL,
    ADDR_T_FONT, ADDR_T_PADDEFN, ADDR_T_NET, ADDR_T_NETJOINS, ADDR_T_COMPPINREF, ADDR_T_COMPREF,
    ADDR_T_COMPPIN, ADDR_T_COMPDEFN, ADDR_T_PARTREF, ADDR_T_PACKALTREF, ADDR_T_PACKREF, ADDR_T_PARTDESC,
    ADDR_T_PACKALTDESC, ADDR_T_PACKDESC, ADDR_T_SUBELEM, ADDR_T_ELEMREF, ADDR_T_TEXTSTYLE, ADDR_T_FONTREF,
    ADDR_T_SIGNALREF, ADDR_T_JUNCPTREF, ADDR_T_VIAREF, ADDR_T_BONDPADREF, ADDR_T_TESTPTREF, ADDR_T_ROUTEOUTREF,
    ADDR_T_JUNCPT, ADDR_T_VIA, ADDR_T_BONDPAD, ADDR_T_TESTPT, ADDR_T_ROUTEOUT, ADDR_T_LAYER,
    ADDR_T_LAYERDESC, ADDR_T_MATERIALREF, ADDR_T_MATERIAL, ADDR_T_PLANE, ADDR_T_PLANETYPE, ADDR_T_LAYERREF,
    ADDR_T_PROBE, ADDR_T_ATTRIBUTE, ADDR_T_GLOBALLAYERS, ADDR_T_GLBLAYER, ADDR_T_TECHDESC, ADDR_T_COLORLIST,
    ADDR_T_ERRORLIST, ADDR_T_ERROR, ADDR_T_PARTTERM, ADDR_T_PACKALTTERM, ADDR_T_PACKTERM, ADDR_T_PADCODE,
    ADDR_T_SYMBOL, ADDR_T_TERMNETWORK, ADDR_T_CONDPASTE, ADDR_T_TEARDROP, ADDR_T_PADSHAPE, ADDR_T_PADSYMBOL,
    ADDR_T_CATEGORY, ADDR_T_COLOR, ADDR_T_UNIT, ADDR_T_GROUP, ADDR_T_SUBCIRCUITGROUP, ADDR_T_PARTIALPP,
    ADDR_T_ANNOFIG, ADDR_T_ANNOSYMBOL, ADDR_T_CONSTRPOINT, ADDR_T_COPPER, ADDR_T_COPHATCH, ADDR_T_COVERGLAZE,
    ADDR_T_KEEPOUT, ADDR_T_MANDIEL, ADDR_T_SPPOUTLINE, ADDR_T_TEMPLATE, ADDR_T_XOVERDIEL, ADDR_T_MATRIX,
    ADDR_T_ASSOCERROR, ADDR_T_PADLIST, ADDR_T_ANNOFIGREF, ADDR_T_ANNOSYMREF, ADDR_T_AREAREF, ADDR_T_CONSTRPOINTREF,
    ADDR_T_COPPERREF, ADDR_T_COVERGLAZEREF, ADDR_T_KEEPOUTREF, ADDR_T_MANDIELREF, ADDR_T_PLANEREF, ADDR_T_SPPOUTLINEREF,
    ADDR_T_TEMPLATEREF, ADDR_T_XOVERDIELREF, ADDR_T_AVOIDLAYERS, ADDR_T_LAYERLIST, ADDR_T_PLANELIST, ADDR_T_PATH,
    ADDR_T_FILEINFO, ADDR_T_PADLISTREF, ADDR_T_OPENSHAPE, ADDR_T_POLYGON, ADDR_T_SHAPE, ADDR_T_ARC, ADDR_T_RECTANGLE,
    ADDR_T_CIRCLE, ADDR_T_LOCATION, ADDR_T_POSITION, ADDR_T_ORIENTATION, ADDR_T_SCALE, ADDR_T_SIDE,
    ADDR_T_COUNT
};
static_assert(ADDR_T_COUNT <= ADDR_TYPES);

// The form-type code of a named type (-1 when the schema has none).
int32_t Addr_TypeCode(AddrQuery& q, AddrType t);
bool Addr_Is(AddrQuery& q, AddrType t, FdsValue value);
// The attribute of a form of the type whose member (form type or value type) has the name, found
// among the four access kinds; 0 with kind 0 when there is none.
AddrAttrId Addr_AttributeOf(AddrQuery& q, AddrType t, const char* member);
// The same for a form type of any name; the member's name must outlive the query record.
AddrAttrId Addr_AttributeOfNamed(AddrQuery& q, const char* type, const char* member);
// The first value of a member of a form of a named type from the position, its status checked with
// the unit and line given; 0 when the form is 0, the member absent or the read failed.
FdsValue Addr_NamedMember(AddrQuery& q, const char* type, FdsValue form, const char* member, const char* unit,
                          int line, uint16_t* position = nullptr);
// The interned handle of an identifier keyword of the schema; 0 when the schema has none.
FdsValue Addr_KeywordHandle(AddrQuery& q, const char* keyword);
// The first value of that attribute from the position, read through the session; 0 when there is
// none or the read failed (its status traced). The position, when given, comes back as the value's.
FdsValue Addr_Member(AddrQuery& q, AddrType t, FdsValue form, const char* member, uint16_t* position = nullptr);
// The first member of a type in a container whose name is the identifier, and its position (0 when
// none was found); 0 or 3.
// The position of a form in the list of its owner, as a search of the list from its start finds it
// (FDS_LAST when it is not there or the owner is no form); long lists through the query's index.
uint16_t Addr_PositionInOwner(AddrQuery& q, FdsValue owner, FdsValue form);
int Addr_FindByName(AddrQuery& q, AddrType containerType, AddrType type, FdsValue container, FdsValue name,
                    FdsValue* object, uint16_t* position);
// The form type of a form among the types, as an AddrType; ADDR_T_COUNT when none.
AddrType Addr_TypeOf(AddrQuery& q, FdsValue form);
