// The technology checks of the description's net classes, terminations, terminator networks,
// wildcard nets and resistor pastes.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgViaDelayRange = 19070047;
constexpr int32_t kMsgUnknownTermNetwork = 19070048;
constexpr int32_t kMsgUnknownTermComp = 19070091;
constexpr int32_t kMsgUnknownPaste = 19070087;
constexpr int32_t kMsgUnknownViaPadCode = 19070096;
constexpr int32_t kMsgUnknownExceptionPadCode = 19070097;
constexpr int32_t kMsgExceptionRange = 19070098;
constexpr int32_t kMsgUnknownWidthLayer = 19070099;

// Each member of a list of the technology description; nothing without one.
void forEachOfTechDesc(AddrQuery& q, const char* member, int line, void (*each)(AddrQuery& q, FdsValue object)) {
    const FdsValue desc = Sem_Read1(q, "TECHNOLOGY", q.state.technology, "TECHDESC", line);
    if (desc) Sem_ForEach1(q, "TECHDESC", desc, member, line + 5, [&](FdsValue o) { each(q, o); });
}

// Errors in the via pad code, its exceptions and the width exceptions are all filed against the
// net, so the message id is what tells them apart.
void wildcardFail(AddrQuery& q, FdsValue net, int32_t id) {
    Sem_ReportWildcardNet(q, net, id);
    Sem_CountError(q);
}

void netTerminate(AddrQuery& q, FdsValue t) {
    const FdsValue ref = Sem_Read1(q, "NETTERMINATE", t, "TERMNETREF", 1581);
    // A missing reference is not skipped; the network lookup gets whatever the reads return and
    // decides.
    if (Sem_HasTermNetwork(q, Sem_Read1(q, "TERMNETREF", ref, "TMNWNMRF", 1582))) return;
    Sem_ReportNetTerminate(q, t, kMsgUnknownTermNetwork);
    Sem_CountError(q);
}

// The via pad code and the width are both optional and independent of each other. Exceptions
// belong to one of them, so they are looked at only when their parent form is present.
void wildcardNet(AddrQuery& q, FdsValue net) {
    if (const FdsValue via = Sem_Read1(q, "WILDCARDNET", net, "VIAPADCODE", 1881)) {
        if (!Sem_HasPadCode(q, Sem_Read1(q, "VIAPADCODE", via, "VIAPADVAL", 1885))) wildcardFail(q, net, kMsgUnknownViaPadCode);
        // Runs even when the pad code above was unknown, so a net with a bad pad code and one bad
        // exception pad code gets two errors.
        Sem_CheckViaPadCodeExceptions(q, via, net);
    }
    if (const FdsValue width = Sem_Read1(q, "WILDCARDNET", net, "WCNWIDTH", 1900)) Sem_CheckWidthExceptions(q, width, net);
}

} // namespace

void Sem_CheckNetClasses(AddrQuery& q) { forEachOfTechDesc(q, "NETCLASS", 1487, Sem_CheckViaDelays); }

// A via delay must name a valid layer range. Each bad one is reported against the net class, so a
// class with two bad delays gets two errors with the same message.
void Sem_CheckViaDelays(AddrQuery& q, FdsValue netClass) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue delay = Sem_Read1(q, "NETCLASS", netClass, "VIADELAY", 1528, &at);
        if (!delay) return;
        // The loop still moves to the next position on continue; reporting is reached only for a
        // range that failed.
        if (Sem_CheckLayerRange(q, Sem_Read1(q, "VIADELAY", delay, "LAYERRANGE", 1536))) continue;
        Sem_ReportNetClass(q, netClass, kMsgViaDelayRange);
        Sem_CountError(q);
    }
}

void Sem_CheckNetTerminates(AddrQuery& q) { forEachOfTechDesc(q, "NETTERMINATE", 1568, netTerminate); }
void Sem_CheckTermNetworks(AddrQuery& q) { forEachOfTechDesc(q, "TERMNETWORK", 1703, Sem_CheckTermNets); }

// Passes the network down along with each net, because the pins below are resolved within it and
// reported against it.
void Sem_CheckTermNets(AddrQuery& q, FdsValue network) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue net = Sem_Read1(q, "TERMNETWORK", network, "TERMNET", 1743, &at);
        if (!net) return;
        Sem_CheckTermPins(q, network, net);
    }
}

void Sem_CheckTermPins(AddrQuery& q, FdsValue network, FdsValue net) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue pin = Sem_Read1(q, "TERMNET", net, "TERMPIN", 1780, &at);
        if (!pin) return;
        const FdsValue ref = Sem_Read1(q, "TERMPIN", pin, "TERMCOMPREF", 1788);
        // The component is looked up with the network as an argument, so the answer depends on
        // which network the pin belongs to. Passing the net instead would compile, as both are
        // FdsValue.
        if (Sem_HasTermComp(q, network, Sem_Read1(q, "TERMCOMPREF", ref, "TMCMNMRF", 1789))) continue;
        Sem_ReportTermNetwork(q, network, kMsgUnknownTermComp);
        Sem_CountError(q);
    }
}

void Sem_CheckWildcardNets(AddrQuery& q) { forEachOfTechDesc(q, "WILDCARDNET", 1868, wildcardNet); }

void Sem_CheckViaPadCodeExceptions(AddrQuery& q, FdsValue viaPadCode, FdsValue net) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue exception = Sem_Read1(q, "VIAPADCODE", viaPadCode, "VPCEXC", 1935, &at);
        if (!exception) return;
        // The pad code and the layer range are tested independently, so one exception can give two
        // errors. Here the pad code name is read straight from the exception, with no reference
        // form between.
        if (!Sem_HasPadCode(q, Sem_Read1(q, "VPCEXC", exception, "VPCEXCPAD", 1943)))
            wildcardFail(q, net, kMsgUnknownExceptionPadCode);
        if (!Sem_CheckLayerRange(q, Sem_Read1(q, "VPCEXC", exception, "LAYERRANGE", 1955)))
            wildcardFail(q, net, kMsgExceptionRange);
    }
}

// Only the layer of a width exception is tested here; its width value is not read. An exception
// with an unknown layer does not stop the walk over the rest.
void Sem_CheckWidthExceptions(AddrQuery& q, FdsValue width, FdsValue net) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue exception = Sem_Read1(q, "WCNWIDTH", width, "WCNWIDEXC", 1989, &at);
        if (!exception) return;
        if (!Sem_HasLayer(q, Sem_Read1(q, "WCNWIDEXC", exception, "WWELYRVAL", 1997)))
            wildcardFail(q, net, kMsgUnknownWidthLayer);
    }
}

// Started by the RESPASTE gate of Sem_CheckTechDesc and not by its list of checks, so it runs only
// when the description holds a resistor paste.
void Sem_CheckResPastes(AddrQuery& q) { forEachOfTechDesc(q, "RESPASTE", 2027, Sem_CheckPasteCombines); }

// Each combination names a paste that Sem_HasCondPaste must find. A resistor paste without
// combinations passes, and a failing one is reported against the resistor paste, once for each bad
// combination.
void Sem_CheckPasteCombines(AddrQuery& q, FdsValue resPaste) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue combine = Sem_Read1(q, "RESPASTE", resPaste, "PASTECOMBINE", 2068, &at);
        if (!combine) return;
        if (Sem_HasCondPaste(q, Sem_Read1(q, "PASTECOMBINE", combine, "PSTNMRF", 2076))) continue;
        Sem_ReportResPaste(q, resPaste, kMsgUnknownPaste);
        Sem_CountError(q);
    }
}
