// The technology checks: which rule forms the description holds against the version and the
// technology, and the layers, fonts, materials, networks and pastes its forms name.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// One rule form whose presence is judged by version and technology. The gate looks at whether the
// form occurs, not at its content, which is left to followUp.
struct RuleGate {
    const char* type;
    int line;
    // before4 is an error and is reported in any technology, whereas pcbWarning applies from
    // format 4 on and in PCB technology alone.
    int32_t before4, pcbWarning;  // 0: no warning
    // Run when the form is present, whatever the version; null when there is nothing more to
    // check.
    void (*followUp)(AddrQuery& q);
};
const RuleGate kRuleGates[] = {
    {"AUTOGENXOVER", 246, 19070404, 19070365, nullptr}, {"COMPSPACE", 267, 19070405, 0, nullptr},
    {"CONDPASTE", 282, 19070406, 19070366, nullptr},    {"PACKALTCLASS", 303, 19070407, 0, nullptr},
    {"RESISTOR", 318, 19070408, 19070373, nullptr},     {"RESPASTE", 339, 19070409, 19070374, Sem_CheckResPastes},
    {"XOVERPAIR", 362, 19070411, 19070378, Sem_CheckXoverPairs},
};

// Run in this order, which is also the order of their messages. Sem_CheckResPastes and
// Sem_CheckXoverPairs are left out because the gates above start them; listing them here too would
// report their faults twice.
void (*const kTechChecks[])(AddrQuery& q) = {
    Sem_CheckTechRules,     Sem_CheckLayerStack,    Sem_CheckGlobalLayers,   Sem_CheckSwapLayers,
    Sem_CheckDrillLayers,   Sem_CheckTopSurfLayer,  Sem_CheckBotSurfLayer,   Sem_CheckTopElecLayer,
    Sem_CheckBotElecLayer,  Sem_CheckPadCodes,      Sem_CheckPadCodeShapes,  Sem_CheckPadCodeSymbols,
    Sem_CheckNetClasses,    Sem_CheckNetTerminates, Sem_CheckOptSpacings,    Sem_CheckSpacingClasses,
    Sem_CheckTermNetworks,  Sem_CheckTreeSpacings,  Sem_CheckWildcardNets,
};

constexpr int32_t kMsgUnknownDrawFont = 19070090;
constexpr int32_t kMsgStackSepBefore4 = 19070410;
constexpr int32_t kMsgUnknownMaterial = 19070040;
constexpr int32_t kMsgLayerAttributeDisplay = 19070041;
constexpr int32_t kMsgUnknownGlobalLayer = 19070039;
constexpr int32_t kMsgDrillLayer = 19070032;

// Reads the description afresh on each call instead of keeping it, so each check can run alone.
// The result may be empty, and callers test for that before using it.
FdsValue techDesc(AddrQuery& q, int line) { return Sem_Read1(q, "TECHNOLOGY", q.state.technology, "TECHDESC", line); }

// A pair of layer names: equal, then unknown (once a pair).
void layerPair(AddrQuery& q, FdsValue first, FdsValue second, int32_t equal, int32_t unknown) {
    // Compares the two values themselves and does not stop on a match. A pair that names one
    // unknown layer twice therefore gets both errors.
    if (first == second) Sem_Error(q, equal);
    // Joined in one condition so that two unknown layers still give a single error.
    if (!Sem_HasLayer(q, first) || !Sem_HasLayer(q, second)) Sem_Error(q, unknown);
}

// The layer named by a fixed sub-form of the description.
void singleLayer(AddrQuery& q, const char* type, int32_t id, int line) {
    // Without a description there is nothing to check, but a description that lacks the form is
    // not passed over: the lookup then decides on whatever the reads return.
    const FdsValue desc = techDesc(q, line);
    if (!desc) return;
    const FdsValue form = Sem_Read1(q, "TECHDESC", desc, type, line + 4);
    if (!Sem_HasLayer(q, Sem_Read1(q, type, form, "LYNMRF", line + 5))) Sem_Error(q, id);
}

// A layer choice of each member of a description list.
void layerChoices(AddrQuery& q, const char* type, int32_t id, int line) {
    const FdsValue desc = techDesc(q, line);
    if (!desc) return;
    // The offsets keep the reads apart: from 1614 the members are read under 1619 and their layer
    // choice under 1627.
    Sem_ForEach1(q, "TECHDESC", desc, type, line + 5, [&](FdsValue o) {
        if (!Sem_CheckLayerChoice(q, Sem_Read1(q, type, o, "LAYERTYPE", line + 13))) Sem_Error(q, id);
    });
}

// The three tests share one message id, so a drill layer can give the same error up to three
// times. The range is tested even when missing, while the draw and identification layers are
// tested only when given.
void drillLayer(AddrQuery& q, FdsValue o) {
    if (!Sem_CheckLayerRange(q, Sem_Read1(q, "DRILLLAYER", o, "LAYERRANGE", 723))) Sem_Error(q, kMsgDrillLayer);
    if (const FdsValue draw = Sem_Read1(q, "DRILLLAYER", o, "DRAWLAYER", 739))
        if (!Sem_HasLayer(q, Sem_Read1(q, "DRAWLAYER", draw, "DRWLYRVAL", 743))) Sem_Error(q, kMsgDrillLayer);
    if (const FdsValue ident = Sem_Read1(q, "DRILLLAYER", o, "IDENTLAYER", 756))
        if (!Sem_HasLayer(q, Sem_Read1(q, "IDENTLAYER", ident, "IDTLYRVAL", 760))) Sem_Error(q, kMsgDrillLayer);
}

} // namespace

// The gates need the description, but the list of checks runs without it too, since some of them
// read the layer stack or the pad-code library instead. Any check that does use the description
// looks for it on its own.
void Sem_CheckTechDesc(AddrQuery& q) {
    if (const FdsValue desc = techDesc(q, 238)) {
        for (const RuleGate& g : kRuleGates) {
            // Judges presence, not number: three RESISTOR forms in a PCB design of format 4 or
            // later give one warning, 19070373.
            if (Sem_CountOf(q, desc, g.type, g.line) == 0) continue;
            // The version error takes the place of the technology warning, so one rule form does
            // not get both.
            if (!q.state.fmtAtLeast4)
                Sem_Error(q, g.before4);
            else if (q.state.pcbTechnology && g.pcbWarning)
                Sem_Warning(q, g.pcbWarning);
            // Outside the version test, so the content is checked even after the form itself was
            // reported.
            if (g.followUp) g.followUp(q);
        }
    }
    for (auto check : kTechChecks) check(q);
}

void Sem_CheckTechRules(AddrQuery& q) {
    const FdsValue desc = techDesc(q, 421);
    if (!desc) return;
    const FdsValue rules = Sem_Read1(q, "TECHDESC", desc, "TECHRULES", 425);
    const FdsValue draw = Sem_Read1(q, "TECHRULES", rules, "DRILLDRAW", 431);
    // Reads from the inside out: the font reference under 432, then its name under 433. A missing
    // drill drawing is not skipped, so the font lookup still decides.
    if (!Sem_HasFont(q, Sem_Read1(q, "FONTREF", Sem_Read1(q, "DRILLDRAW", draw, "FONTREF", 432), "FNTNMRF", 433)))
        Sem_Error(q, kMsgUnknownDrawFont);
    const FdsValue stack = Sem_Read1(q, "TECHRULES", rules, "STACKVIAS", 445);
    // Both the stacked vias and their separation are optional; the separation is an error only
    // when present in a format before 4.
    if (stack && Sem_Read1(q, "STACKVIAS", stack, "STACKSEPN", 449) && !q.state.fmtAtLeast4)
        Sem_Error(q, kMsgStackSepBefore4);
}

void Sem_CheckLayerStack(AddrQuery& q) {
    Sem_ForEach1(q, "LAYERSTACK", q.state.layerStack, "LAYER", 479, [&](FdsValue layer) {
        const FdsValue desc = Sem_Read1(q, "LAYER", layer, "LAYERDESC", 487);
        // A layer without a description counts as having no material, which passes; a material
        // that is named must exist.
        const FdsValue material = desc ? Sem_Read1(q, "LAYERDESC", desc, "MATERIALREF", 492) : 0;
        if (material && !Sem_HasMaterial(q, Sem_Read1(q, "MATERIALREF", material, "MATNMRF", 496))) {
            Sem_ReportLayer(q, layer, kMsgUnknownMaterial);
            Sem_CountError(q);
        }
        // Called even for a layer whose material was just reported, so one layer can collect
        // errors of both kinds. A layer without a description is sorted out inside.
        Sem_CheckLayerAttributes(q, layer);
    });
}

void Sem_CheckLayerAttributes(AddrQuery& q, FdsValue layer) {
    const FdsValue desc = Sem_Read1(q, "LAYER", layer, "LAYERDESC", 538);
    if (!desc) return;
    Sem_ForEach1(q, "LAYERDESC", desc, "ATTRIBUTE", 543, [&](FdsValue attribute) {
        // Returns from the lambda, not from the function: this attribute is fine and the walk goes
        // on with the next.
        if (!Sem_Read1(q, "ATTRIBUTE", attribute, "ATTRDISP", 552)) return;
        Sem_ReportLayer(q, layer, kMsgLayerAttributeDisplay);
        Sem_CountError(q);
    });
}

void Sem_CheckGlobalLayers(AddrQuery& q) {
    // The global layers hang directly from the technology, not from its description, so techDesc
    // is not used here.
    const FdsValue layers = Sem_Read1(q, "TECHNOLOGY", q.state.technology, "GLOBALLAYERS", 590);
    Sem_ForEach1(q, "GLOBALLAYERS", layers, "GLBLAYER", 593, [&](FdsValue global) {
        const FdsValue ref = Sem_Read1(q, "GLBLAYER", global, "LAYERREF", 601);
        if (ref && !Sem_HasLayer(q, Sem_Read1(q, "LAYERREF", ref, "LYNMRF", 605))) Sem_Error(q, kMsgUnknownGlobalLayer);
    });
}

void Sem_CheckSwapLayers(AddrQuery& q) {
    const FdsValue desc = techDesc(q, 639);
    if (!desc) return;
    const FdsValue list = Sem_Read1(q, "TECHDESC", desc, "SWAPLAYERLIST", 643);
    Sem_ForEach1(q, "SWAPLAYERLIST", list, "SWAPLAYER", 646, [&](FdsValue pair) {
        // The two names are members of the pair itself, unlike those of a crossover pair, which
        // lie one form deeper.
        layerPair(q, Sem_Read1(q, "SWAPLAYER", pair, "SWPLYR1", 654), Sem_Read1(q, "SWAPLAYER", pair, "SWPLYR2", 655),
                  19070042, 19070043);
    });
}

// Started by the XOVERPAIR gate, so it runs when at least one such pair exists. It compares the
// conductor layer's name with the dielectric layer's.
void Sem_CheckXoverPairs(AddrQuery& q) {
    const FdsValue desc = techDesc(q, 2110);
    if (!desc) return;
    Sem_ForEach1(q, "TECHDESC", desc, "XOVERPAIR", 2115, [&](FdsValue pair) {
        layerPair(q, Sem_Read1(q, "CONDLAYER", Sem_Read1(q, "XOVERPAIR", pair, "CONDLAYER", 2123), "LYNMRF", 2124),
                  Sem_Read1(q, "DIELLAYER", Sem_Read1(q, "XOVERPAIR", pair, "DIELLAYER", 2126), "LYNMRF", 2127),
                  19070100, 19070101);
    });
}

void Sem_CheckDrillLayers(AddrQuery& q) {
    const FdsValue desc = techDesc(q, 708);
    if (!desc) return;
    const FdsValue list = Sem_Read1(q, "TECHDESC", desc, "DRILLLAYERLIST", 712);
    Sem_ForEach1(q, "DRILLLAYERLIST", list, "DRILLLAYER", 715, [&](FdsValue o) { drillLayer(q, o); });
}

// The base number is spread by singleLayer: 793 for the description, 797 for the form and 798 for
// the layer name. The next check begins at 822, clear of these.
void Sem_CheckTopSurfLayer(AddrQuery& q) { singleLayer(q, "TOPSURFLAYER", 19070094, 793); }
void Sem_CheckBotSurfLayer(AddrQuery& q) { singleLayer(q, "BOTSURFLAYER", 19070031, 822); }
void Sem_CheckTopElecLayer(AddrQuery& q) { singleLayer(q, "TOPELECLAYER", 19070093, 851); }
void Sem_CheckBotElecLayer(AddrQuery& q) { singleLayer(q, "BOTELECLAYER", 19070030, 880); }
void Sem_CheckOptSpacings(AddrQuery& q) { layerChoices(q, "OPTSPACING", 19070049, 1614); }
void Sem_CheckTreeSpacings(AddrQuery& q) { layerChoices(q, "TREESPACING", 19070095, 1820); }

void Sem_CheckSpacingClasses(AddrQuery& q) {
    const FdsValue desc = techDesc(q, 1659);
    if (!desc) return;
    Sem_ForEach1(q, "TECHDESC", desc, "SPACINGCLASS", 1664, [&](FdsValue o) {
        // A spacing class names one layer directly, so a plain lookup is used and not the layer
        // choice of the optional and tree spacings.
        if (!Sem_HasLayer(q, Sem_Read1(q, "SPACINGCLASS", o, "LYNMRF", 1672))) Sem_Error(q, 19070088);
    });
}
