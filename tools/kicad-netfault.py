#!/usr/bin/python3
"""Writes a faulty copy of a board for the netlist-compare tests: a short or an open made in its
copper, the pads keeping their nets, so that the copy's IPC-D-356 netlist is still the CAD netlist.

    /usr/bin/python3 tools/kicad-netfault.py board.kicad_pcb out.kicad_pcb short|open out.fault

short: a top-layer track joins the two closest pads of different nets on the top copper.
open: the first track of a net of two pads, routed by tracks alone (no via, no zone), is removed;
      KiCad's own connectivity must then count an unconnected item.
out.fault holds one line: "short", a tab, the two nets' IPC-D-356 names, tab-separated, or "open"
and the net's IPC-D-356 name (the names upper-cased, as KiCad writes them). Exit code 2 without
pcbnew, 3 when the board holds no place for the fault.
"""
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-netfault: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

IPC_NAME = 14  # the net name field of an IPC-D-356 record


def ipc_name(net):
    return net.upper()


def usable(name):
    # Long names go through NNAME aliases; the tests compare short names only.
    return 0 < len(name) <= IPC_NAME and " " not in name


def top_pads(board):
    pads = []
    for pad in board.GetPads():
        if pad.GetNetCode() > 0 and pad.IsOnLayer(pcbnew.F_Cu) and usable(pad.GetNetname()):
            pads.append(pad)
    return pads


def make_short(board):
    pads = top_pads(board)
    best = None
    for i, a in enumerate(pads):
        pa = a.GetPosition()
        for b in pads[i + 1:]:
            if b.GetNetCode() == a.GetNetCode():
                continue
            pb = b.GetPosition()
            d = (pa.x - pb.x) ** 2 + (pa.y - pb.y) ** 2
            if best is None or d < best[0]:
                best = (d, a, b)
    if best is None:
        return None
    _, a, b = best
    track = pcbnew.PCB_TRACK(board)
    track.SetStart(a.GetPosition())
    track.SetEnd(b.GetPosition())
    track.SetWidth(pcbnew.FromMM(0.2))
    track.SetLayer(pcbnew.F_Cu)
    track.SetNet(a.GetNet())
    board.Add(track)
    return ["short", ipc_name(a.GetNetname()), ipc_name(b.GetNetname())]


def make_open(board):
    zoned = {z.GetNetCode() for z in board.Zones()}
    pads = {}
    for pad in board.GetPads():
        pads.setdefault(pad.GetNetCode(), []).append(pad)
    tracks, vias = {}, set()
    for t in board.GetTracks():
        if t.GetClass() == "PCB_VIA":
            vias.add(t.GetNetCode())
        else:
            tracks.setdefault(t.GetNetCode(), []).append(t)
    for code in sorted(tracks):
        name = board.FindNet(code).GetNetname() if board.FindNet(code) else ""
        if code <= 0 or code in zoned or code in vias or len(pads.get(code, [])) != 2 or not usable(name):
            continue
        board.Remove(tracks[code][0])
        board.BuildConnectivity()
        if board.GetConnectivity().GetUnconnectedCount() > 0:
            return ["open", ipc_name(name)]
        board.Add(tracks[code][0])
    return None


def main():
    if len(sys.argv) != 5 or sys.argv[3] not in ("short", "open"):
        print(__doc__, file=sys.stderr)
        return 1
    board = pcbnew.LoadBoard(sys.argv[1])
    fault = make_short(board) if sys.argv[3] == "short" else make_open(board)
    if not fault:
        print("kicad-netfault: no place for the fault on %s" % sys.argv[1], file=sys.stderr)
        return 3
    pcbnew.SaveBoard(sys.argv[2], board)
    with open(sys.argv[4], "w") as out:
        out.write("\t".join(fault) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
