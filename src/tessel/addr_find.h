#pragma once
// Address functions: one object of the loaded design found from a name, a reference form or
// another object, answered as a reference {0, container, object, position}. Object 0 means none
// was found. Most remember their last question (a memo of the query record).
#include <cstdint>

#include "tessel/addr_query.h"

// Named members of one form type in their container.
enum AddrFind : int {
    ADDR_FIND_COMPONENT, ADDR_FIND_AREA, ADDR_FIND_FONTSYMBOL, ADDR_FIND_FONT, ADDR_FIND_PADCODE, ADDR_FIND_SYMBOL,
    ADDR_FIND_LAYER, ADDR_FIND_GLOBALLAYER, ADDR_FIND_TEXTSTYLE, ADDR_FIND_MATRIX, ADDR_FIND_TERMNETWORK,
    ADDR_FIND_CONDPASTE, ADDR_FIND_TEARDROP, ADDR_FIND_PADSHAPE, ADDR_FIND_PADSYMBOL, ADDR_FIND_CATEGORY,
    ADDR_FIND_COLOR, ADDR_FIND_UNIT, ADDR_FIND_GROUP, ADDR_FIND_SUBCIRCUITGROUP, ADDR_FIND_PARTIALPP,
    ADDR_FIND_ANNOFIG, ADDR_FIND_ANNOSYMBOL, ADDR_FIND_CONSTRPOINT, ADDR_FIND_COPPER, ADDR_FIND_COVERGLAZE,
    ADDR_FIND_KEEPOUT, ADDR_FIND_MANDIEL, ADDR_FIND_SPPOUTLINE, ADDR_FIND_TEMPLATE, ADDR_FIND_XOVERDIEL,
    ADDR_FIND_PLANE, ADDR_FIND_PADLIST, ADDR_FIND_ASSOCERROR, ADDR_FINDS
};
// The member named by the identifier. A component not found gives the empty reference; a
// container the design lacks (no TECHDESC, COLORLIST, ERRORLIST, GLOBALLAYERS) gives {0,0,0,-1}.
ObjectRef Addr_FindNamed(AddrQuery& q, AddrFind kind, FdsValue name);
// The same, one entry per kind.
ObjectRef Addr_FindComponent(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindArea(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindFontSymbol(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindFont(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPadCode(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindSymbol(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindLayer(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindGlobalLayer(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindTextStyle(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindMatrix(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindTermNetwork(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindCondPaste(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindTeardrop(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPadShape(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPadSymbol(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindCategory(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindColor(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindUnit(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindGroup(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindSubcircuitGroup(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPartialPp(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindAnnoFig(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindAnnoSymbol(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindConstrPoint(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindCopper(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindCoverglaze(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindKeepout(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindManDiel(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindSppOutline(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindTemplate(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindXoverDiel(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPlane(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindPadList(AddrQuery& q, FdsValue name);
ObjectRef Addr_FindAssocError(AddrQuery& q, FdsValue name);

// Reference forms and objects to their targets (memo on the input).
ObjectRef Addr_ResolveCompPinRef(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PartOfComponent(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackAltOfComponent(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackageOfPackAlt(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackageOfPart(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_ElemOfSubElem(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_FontOfTextStyle(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_SignalOfSignalRef(AddrQuery& q, FdsValue signalRef);
ObjectRef Addr_ResolveJuncPtRef(AddrQuery& q, FdsValue form);
ObjectRef Addr_ResolveViaRef(AddrQuery& q, FdsValue form);
ObjectRef Addr_ResolveBondPadRef(AddrQuery& q, FdsValue form);
ObjectRef Addr_ResolveTestPtRef(AddrQuery& q, FdsValue form);
ObjectRef Addr_ResolveRouteOutRef(AddrQuery& q, FdsValue form);
// Without memo.
ObjectRef Addr_MaterialOfLayer(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_SignalOfPlane(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PinRefOfProbe(AddrQuery& q, ObjectRef ref);
// The target of one of the thirteen figure reference forms; the empty reference for any other.
ObjectRef Addr_ResolveFigureRef(AddrQuery& q, FdsValue form);
// The nearest owner of one of the twelve owning kinds; the empty reference for the DESIGN itself.
ObjectRef Addr_OwnerRef(AddrQuery& q, ObjectRef ref);
// Terminals of pins and terminals in their definitions' description forms (memo on the object).
ObjectRef Addr_PartTermOfPin(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackAltTermOfPin(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackTermOfPartTerm(AddrQuery& q, ObjectRef ref);
ObjectRef Addr_PackTermOfPackAltTerm(AddrQuery& q, ObjectRef ref);
// The FULL plane on a layer: {0, design, plane, position}, or {0, design, 0, 0}.
ObjectRef Addr_FullPlaneOfLayer(AddrQuery& q, ObjectRef ref);
// The ATTRIBUTE of that name of a component, pin (also through a COMPPINREF or PROBE), part,
// signal or layer; the empty reference when there is none.
ObjectRef Addr_FindAttribute(AddrQuery& q, ObjectRef ref, const char* name);

// Memo slots: the named finds take the first ADDR_FINDS, the others follow.
enum AddrMemoSlot : int {
    ADDR_MEMO_COMPPINREF = ADDR_FINDS, ADDR_MEMO_PART_OF_COMP, ADDR_MEMO_PACKALT_OF_COMP, ADDR_MEMO_PACKAGE_OF_PACKALT,
    ADDR_MEMO_PACKAGE_OF_PART, ADDR_MEMO_ELEM, ADDR_MEMO_FONT_OF_STYLE, ADDR_MEMO_SIGNAL, ADDR_MEMO_JUNCPT, ADDR_MEMO_VIA,
    ADDR_MEMO_BONDPAD, ADDR_MEMO_TESTPT, ADDR_MEMO_ROUTEOUT, ADDR_MEMO_PARTTERM, ADDR_MEMO_PACKALTTERM,
    ADDR_MEMO_PACKTERM_OF_PART, ADDR_MEMO_PACKTERM_OF_PACKALT, ADDR_MEMO_END
};
static_assert(ADDR_MEMO_END <= ADDR_MEMOS);
