#pragma once
// The semantic check of a loaded design: the rules its syntax cannot state (members the file's
// format version does not allow yet, names that name nothing, options of another kind of design),
// reported as numbered errors (severity 1) and warnings (3) and counted in the query record. It
// never changes the design. Its shared look-ups, resolvers and named reports come first.
#include <cstdint>

#include "tessel/addr_query.h"

constexpr int SEM_CHECK_FAILED = 3;  // the verdict when at least one error was counted

// --- look-ups and named reports (sem_lookup.cpp, sem_lookup_nets.cpp) -------------------------
// 1 when an object of the name exists where the look-up searches, else 0.
int Sem_HasArea(AddrQuery& q, FdsValue name);
int Sem_HasCategory(AddrQuery& q, FdsValue name);
int Sem_HasColor(AddrQuery& q, FdsValue name);
int Sem_HasComponent(AddrQuery& q, FdsValue name);
int Sem_FindElem(AddrQuery& q, FdsValue name, FdsValue* elem);
int Sem_FindElemTerm(AddrQuery& q, FdsValue elem, FdsValue name);
int Sem_HasFontSymbol(AddrQuery& q, FdsValue name);
int Sem_HasGlobalLayer(AddrQuery& q, FdsValue name);
int Sem_HasMatrix(AddrQuery& q, FdsValue name);
int Sem_HasPartialPp(AddrQuery& q, FdsValue name);
int Sem_HasSymbol(AddrQuery& q, FdsValue name);
int Sem_HasTextStyle(AddrQuery& q, FdsValue name);
int Sem_HasUnit(AddrQuery& q, FdsValue name);
int Sem_HasCondPaste(AddrQuery& q, FdsValue name);
int Sem_HasTermNetwork(AddrQuery& q, FdsValue name);
int Sem_HasAssocError(AddrQuery& q, FdsValue name);
int Sem_HasMaterial(AddrQuery& q, FdsValue name);
int Sem_HasPadCodeShape(AddrQuery& q, FdsValue name);
int Sem_HasPadCodeSymbol(AddrQuery& q, FdsValue name);
int Sem_HasTeardrop(AddrQuery& q, FdsValue name);
int Sem_HasTermComp(AddrQuery& q, FdsValue termNetwork, FdsValue name);
// A reference form's name among the members of a NET.
int Sem_HasBondPad(AddrQuery& q, FdsValue ref, FdsValue net);
int Sem_HasJunctionPoint(AddrQuery& q, FdsValue ref, FdsValue net);
int Sem_HasTestPoint(AddrQuery& q, FdsValue ref, FdsValue net);
int Sem_HasRouteOut(AddrQuery& q, FdsValue ref, FdsValue net);
int Sem_HasVia(AddrQuery& q, FdsValue ref, FdsValue net);
// The SUBELEM of the name of a PARTDESC (its one) or an ELEM, into the slot; 1 when it holds one.
int Sem_FindSubElem(AddrQuery& q, FdsValue owner, FdsValue name, FdsValue* subElem);
int Sem_HasSymData(AddrQuery& q, FdsValue packAltDesc, FdsValue name);

// 1 when one of the thirteen dimension references names an object, else 0. A cross-over,
// manual or cover-glaze dielectric reference of a PCB design first reports the warning, uncounted.
int Sem_ResolveDimRef(AddrQuery& q, FdsValue ref, int32_t warning);
int Sem_ResolveCompPinRef(AddrQuery& q, FdsValue ref);
int Sem_CheckLayerRange(AddrQuery& q, FdsValue range);
int Sem_CheckLayerChoice(AddrQuery& q, FdsValue choice);
// 0 when the graphic symbol object's layer and text style are known, else 3.
int Sem_CheckSymObject(AddrQuery& q, FdsValue object);
// 19070124 (counted) for each error reference that names no error of the design's list.
void Sem_CheckCheckingErrors(AddrQuery& q, FdsValue checkingErrors);

// Each reports the message with the object's name text as its one argument; the caller counts.
void Sem_ReportArea(AddrQuery& q, FdsValue area, int32_t id);
void Sem_ReportComponent(AddrQuery& q, FdsValue component, int32_t id, int severity);
void Sem_ReportElem(AddrQuery& q, FdsValue elem, int32_t id);
void Sem_ReportFont(AddrQuery& q, FdsValue font, int32_t id);
void Sem_ReportMatrix(AddrQuery& q, FdsValue matrix, int32_t id);
void Sem_ReportPackage(AddrQuery& q, FdsValue package, int32_t id, int severity);
void Sem_ReportPackAlt(AddrQuery& q, FdsValue packAlt, int32_t id);
void Sem_ReportPart(AddrQuery& q, FdsValue part, int32_t id, int severity);
void Sem_ReportSignal(AddrQuery& q, FdsValue signal, int32_t id, int severity);
void Sem_ReportSymbol(AddrQuery& q, FdsValue symbol, int32_t id);
void Sem_ReportLayer(AddrQuery& q, FdsValue layer, int32_t id);
void Sem_ReportNetClass(AddrQuery& q, FdsValue netClass, int32_t id);
void Sem_ReportNetTerminate(AddrQuery& q, FdsValue netTerminate, int32_t id);
void Sem_ReportPadCode(AddrQuery& q, FdsValue padCode, int32_t id, int severity);
void Sem_ReportUserPad(AddrQuery& q, FdsValue userPad, int32_t id);
void Sem_ReportResPaste(AddrQuery& q, FdsValue resPaste, int32_t id);
void Sem_ReportTermNetwork(AddrQuery& q, FdsValue termNetwork, int32_t id);
void Sem_ReportWildcardNet(AddrQuery& q, FdsValue wildcardNet, int32_t id);
// A NET goes by its signal's name, or by the name its reference writes when there is no signal.
void Sem_ReportNet(AddrQuery& q, FdsValue net, int32_t id, int severity);

// --- the driver (sem_check.cpp) ----------------------------------------------------------------
// The whole check: presence tests on DESIGN, every check in order, the totals; 3 when an error
// was counted, else 0.
int Sem_CheckDesign(AddrQuery& q);

// --- version, signal and text checks (sem_check_text.cpp) ---------------------------------------
void Sem_CheckDataSet(AddrQuery& q);
void Sem_CheckDrillHoleDisplay(AddrQuery& q);
void Sem_CheckSaveInfo(AddrQuery& q);
void Sem_CheckSignals(AddrQuery& q);
void Sem_CheckSignalAttributes(AddrQuery& q, FdsValue signal);
void Sem_CheckTextInfo(AddrQuery& q);
void Sem_CheckFonts(AddrQuery& q);
void Sem_CheckFontSymbols(AddrQuery& q);

// --- annotation and dimension checks (sem_check_anno.cpp) ---------------------------------------
void Sem_CheckAngleDims(AddrQuery& q);
void Sem_CheckAnnoFigs(AddrQuery& q);
void Sem_CheckAnnoHatches(AddrQuery& q);
void Sem_CheckAnnoSymbols(AddrQuery& q);
void Sem_CheckConstrFigs(AddrQuery& q);
void Sem_CheckConstrPoints(AddrQuery& q);
void Sem_CheckLeaderDims(AddrQuery& q);
void Sem_CheckLinearDims(AddrQuery& q);

// --- copper, area and grouping checks (sem_check_copper.cpp) ------------------------------------
void Sem_CheckAreas(AddrQuery& q);
void Sem_CheckAreaComps(AddrQuery& q, FdsValue area);
void Sem_CheckCoppers(AddrQuery& q);
void Sem_CheckCopperXoverRefs(AddrQuery& q, FdsValue copper);
void Sem_CheckCopHatches(AddrQuery& q);
void Sem_CheckCopHatchXoverRefs(AddrQuery& q, FdsValue copHatch);
void Sem_CheckCopperTexts(AddrQuery& q);
void Sem_CheckCoverglazes(AddrQuery& q);
void Sem_CheckGroups(AddrQuery& q);
void Sem_CheckKeepouts(AddrQuery& q);
void Sem_CheckManDiels(AddrQuery& q);
void Sem_CheckMatrices(AddrQuery& q);

// --- design-level names and colour settings (sem_check_names.cpp, sem_check_colors.cpp) --------
void Sem_CheckBareBoard(AddrQuery& q);
void Sem_CheckBotMatrix(AddrQuery& q);
void Sem_CheckBotPlaceArea(AddrQuery& q);
void Sem_CheckCurRouteArea(AddrQuery& q);
void Sem_CheckGlbPlaceArea(AddrQuery& q);
void Sem_CheckGlbRouteArea(AddrQuery& q);
void Sem_CheckIpUnits(AddrQuery& q);
void Sem_CheckOpUnits(AddrQuery& q);
void Sem_CheckLayerSettings(AddrQuery& q);
void Sem_CheckColorSettings(AddrQuery& q);
void Sem_CheckColorName(AddrQuery& q, FdsValue name, int32_t id);
void Sem_CheckColorExceptions(AddrQuery& q, FdsValue colorForm, int32_t colorId, int32_t layerId);
// The rule: a counted warning when the flag is 1, else a counted error.
void Sem_CheckColorRuleBySize(AddrQuery& q, FdsValue rule, int warning, int32_t id);
void Sem_CheckColorRuleByNet(AddrQuery& q, FdsValue rule, int warning, int32_t id);

// --- components (sem_check_comps.cpp) ------------------------------------------------------------
void Sem_CheckComponents(AddrQuery& q);
void Sem_CheckPasteSizes(AddrQuery& q, FdsValue component);
void Sem_CheckCompCoppers(AddrQuery& q, FdsValue component);
// The pins against the terminals of the part and of the package alternate; either may be 0.
void Sem_CheckCompPins(AddrQuery& q, FdsValue component, FdsValue part, FdsValue packAlt);
void Sem_CheckPinCoppers(AddrQuery& q, FdsValue component, FdsValue pin);
void Sem_CheckCompAttributes(AddrQuery& q, FdsValue component);
void Sem_CheckPinAttributes(AddrQuery& q, FdsValue component, FdsValue pin);

// --- elements and the error list (sem_check_elems.cpp) --------------------------------------------
void Sem_CheckElems(AddrQuery& q);
void Sem_CheckSubElems(AddrQuery& q, FdsValue elem);
void Sem_CheckElemTerms(AddrQuery& q, FdsValue elem);
void Sem_CheckErrorList(AddrQuery& q);
// 0 when an element-terminal reference leads, through a sub-element of the owner (an ELEM or a
// PARTDESC) and its element, to a terminal of that element; else 1 (no sub-element), 2 (no
// element) or 3 (no such terminal).
int Sem_ElemTermRefFault(AddrQuery& q, FdsValue owner, FdsValue ref, int line);

// --- packages, alternates, pads and parts (sem_check_library.cpp, sem_check_parts.cpp) ----------
void Sem_CheckPackages(AddrQuery& q);
void Sem_CheckPackAlts(AddrQuery& q);
void Sem_CheckPackAltTerms(AddrQuery& q, FdsValue packAlt, FdsValue package);
void Sem_CheckPackAltSymData(AddrQuery& q, FdsValue packAlt);
void Sem_CheckPackAltSymbols(AddrQuery& q, FdsValue packAlt);
void Sem_CheckSymDataRefs(AddrQuery& q, FdsValue packAltDesc, FdsValue symDataRef, FdsValue packAlt, int32_t id);
void Sem_CheckPadDefns(AddrQuery& q);
void Sem_CheckPadLists(AddrQuery& q);
void Sem_CheckPadInsts(AddrQuery& q, FdsValue padList);
void Sem_CheckParts(AddrQuery& q);
void Sem_CheckPartTerms(AddrQuery& q, FdsValue part, FdsValue package, FdsValue forSubcircuit);
void Sem_CheckPartAttributes(AddrQuery& q, FdsValue part);
void Sem_CheckPartSubElems(AddrQuery& q, FdsValue part);

// --- design-level references (sem_check_design.cpp) ------------------------------------------------
void Sem_CheckPartialPps(AddrQuery& q);
void Sem_CheckPlanes(AddrQuery& q);
void Sem_CheckPpHatch(AddrQuery& q);
void Sem_CheckPpPad(AddrQuery& q);
void Sem_CheckPpRoutes(AddrQuery& q);
void Sem_CheckProbes(AddrQuery& q);
void Sem_CheckSubcircuitGroups(AddrQuery& q);
void Sem_CheckSppOutlines(AddrQuery& q);
void Sem_CheckSymbols(AddrQuery& q);
void Sem_CheckSymbolObjects(AddrQuery& q, FdsValue symbol);
void Sem_CheckTemplates(AddrQuery& q);
void Sem_CheckTexts(AddrQuery& q);
void Sem_CheckTopMatrix(AddrQuery& q);
void Sem_CheckTopPlaceArea(AddrQuery& q);
void Sem_CheckXoverDiels(AddrQuery& q);

// --- technology (sem_check_tech.cpp, sem_check_techlists.cpp) --------------------------------------
// The rule forms of the description against the version, then the nineteen technology checks.
void Sem_CheckTechDesc(AddrQuery& q);
void Sem_CheckTechRules(AddrQuery& q);
void Sem_CheckLayerStack(AddrQuery& q);
void Sem_CheckLayerAttributes(AddrQuery& q, FdsValue layer);
void Sem_CheckGlobalLayers(AddrQuery& q);
void Sem_CheckSwapLayers(AddrQuery& q);
void Sem_CheckDrillLayers(AddrQuery& q);
void Sem_CheckTopSurfLayer(AddrQuery& q);
void Sem_CheckBotSurfLayer(AddrQuery& q);
void Sem_CheckTopElecLayer(AddrQuery& q);
void Sem_CheckBotElecLayer(AddrQuery& q);
void Sem_CheckNetClasses(AddrQuery& q);
void Sem_CheckViaDelays(AddrQuery& q, FdsValue netClass);
void Sem_CheckNetTerminates(AddrQuery& q);
void Sem_CheckOptSpacings(AddrQuery& q);
void Sem_CheckSpacingClasses(AddrQuery& q);
void Sem_CheckTermNetworks(AddrQuery& q);
void Sem_CheckTermNets(AddrQuery& q, FdsValue termNetwork);
void Sem_CheckTermPins(AddrQuery& q, FdsValue termNetwork, FdsValue termNet);
void Sem_CheckTreeSpacings(AddrQuery& q);
void Sem_CheckWildcardNets(AddrQuery& q);
void Sem_CheckViaPadCodeExceptions(AddrQuery& q, FdsValue viaPadCode, FdsValue wildcardNet);
void Sem_CheckWidthExceptions(AddrQuery& q, FdsValue width, FdsValue wildcardNet);
void Sem_CheckResPastes(AddrQuery& q);
void Sem_CheckPasteCombines(AddrQuery& q, FdsValue resPaste);
void Sem_CheckXoverPairs(AddrQuery& q);

// --- the pad-code library (sem_check_padcodes.cpp) -------------------------------------------------
void Sem_CheckPadCodes(AddrQuery& q);
void Sem_CheckPadCodeDrill(AddrQuery& q, FdsValue padCodeDesc, FdsValue padCode);
void Sem_CheckPadAssigns(AddrQuery& q, FdsValue padCodeDesc, FdsValue padCode);
void Sem_CheckPadCodeStacks(AddrQuery& q, FdsValue padCodeDesc, FdsValue padCode);
void Sem_CheckStackPadEntries(AddrQuery& q, FdsValue padStack, FdsValue padCode);
void Sem_CheckTeardropAssigns(AddrQuery& q, FdsValue padCodeDesc, FdsValue padCode);
void Sem_CheckPadCodeShapes(AddrQuery& q);
void Sem_CheckUserPadNormal(AddrQuery& q, FdsValue userPad);
void Sem_CheckUserPadConnects(AddrQuery& q, FdsValue userPad);
void Sem_CheckUserPadIsolates(AddrQuery& q, FdsValue userPad);
void Sem_CheckUserPadIsoSups(AddrQuery& q, FdsValue userPad);
void Sem_CheckPadCodeSymbols(AddrQuery& q);

// --- nets (sem_check_nets.cpp, sem_check_joins.cpp) ---------------------------------------------------
void Sem_CheckNets(AddrQuery& q);
void Sem_CheckNetJoins(AddrQuery& q, FdsValue net);
void Sem_CheckVias(AddrQuery& q, FdsValue net);
void Sem_CheckTestPoints(AddrQuery& q, FdsValue net);
void Sem_CheckBondPadMembers(AddrQuery& q, FdsValue net);
void Sem_CheckJunctionPoints(AddrQuery& q, FdsValue net);
void Sem_CheckRouteOuts(AddrQuery& q, FdsValue net);
void Sem_CheckRoutes(AddrQuery& q, FdsValue net);
void Sem_CheckRouteXoverRefs(AddrQuery& q, FdsValue net, FdsValue route);
void Sem_CheckWireBonds(AddrQuery& q, FdsValue net);
void Sem_CheckWireBondXoverRefs(AddrQuery& q, FdsValue net, FdsValue wireBond);
void Sem_CheckConnections(AddrQuery& q, FdsValue net);
void Sem_CheckPadTapers(AddrQuery& q, FdsValue net);
void Sem_CheckPpIsolates(AddrQuery& q, FdsValue net, FdsValue routeOrTaper);
// The terminals of a join, looked up in the net; the switches allow NOTERM and ROUTEOUTREF terminals.
void Sem_CheckJoins(AddrQuery& q, FdsValue net, FdsValue joins, bool noTermAllowed, bool routeOutAllowed);

// The texts of the semantic check's message ids; null for an id it does not report.
const char* Sem_CheckMessageText(int32_t id);
