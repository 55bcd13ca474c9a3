#!/usr/bin/python3
"""Writes a board's fabrication job as a CAD tool of today writes it, for the job tests.

    /usr/bin/python3 tools/kicad-job.py board.kicad_pcb out-folder [--x1] [--excellon DIALECT]
                                        [--gerber-drill] [--job-file] [--subtract-mask]
                                        [--aux-origin] [--plot-aux-origin]

Uses KiCad's own Python module (Debian's kicad package): every enabled layer as Gerber (X2 by
default, X1 with --x1), the drill files as Excellon in one dialect (metric-decimal, the default;
inch-leading: inch with leading zeros suppressed; inch-trailing; metric-keep: metric with every zero
kept), the IPC-D-356 netlist, and with --gerber-drill the drill files again as Gerber X2, with
--job-file the .gbrjob beside them; with --subtract-mask the silkscreen is plotted with the mask
openings taken out of it; with --aux-origin <board>.origin holds the auxiliary origin the
IPC-D-356 netlist is measured from (x and y in nanometres, KiCad's y downwards); with
--plot-aux-origin the Gerber and drill files are measured from that origin too, as a job whose files
share one origin is plotted (KiCad's "use drill/place file origin"). Prints the files it wrote. Exit
code 2 without pcbnew.
"""
import argparse
import os
import sys

try:
    import pcbnew
except ImportError:
    print("kicad-job: KiCad's pcbnew module is not installed", file=sys.stderr)
    sys.exit(2)

DIALECTS = {
    # name: (metric, zeros, left digits, right digits)
    "metric-decimal": (True, "DECIMAL_FORMAT", 3, 3),
    "metric-keep": (True, "KEEP_ZEROS", 3, 3),
    "inch-leading": (False, "SUPPRESS_LEADING", 2, 4),
    "inch-trailing": (False, "SUPPRESS_TRAILING", 2, 4),
}


def plot_layers(board, out, x1, job_file, subtract_mask=False, aux_origin=False):
    pc = pcbnew.PLOT_CONTROLLER(board)
    po = pc.GetPlotOptions()
    po.SetOutputDirectory(out)
    po.SetPlotFrameRef(False)
    po.SetUseAuxOrigin(aux_origin)
    po.SetUseGerberX2format(not x1)
    po.SetUseGerberAttributes(not x1)
    po.SetIncludeGerberNetlistInfo(not x1)
    po.SetSubtractMaskFromSilk(subtract_mask)
    # The plot options' job-file switch is the plot dialog's alone: the job file is written here.
    jobfile = pcbnew.GERBER_JOBFILE_WRITER(board) if job_file else None
    for layer in board.GetEnabledLayers().Seq():
        name = board.GetLayerName(layer)
        pc.SetLayer(layer)
        pc.OpenPlotfile(name.replace(".", "_"), pcbnew.PLOT_FORMAT_GERBER, name)
        if not pc.PlotLayer():
            print("kicad-job: layer %s was not plotted" % name, file=sys.stderr)
        elif jobfile:
            jobfile.AddGbrFile(layer, os.path.basename(pc.GetPlotFileName()))
    pc.ClosePlot()
    if jobfile:
        stem = os.path.splitext(os.path.basename(board.GetFileName()))[0]
        if not jobfile.CreateJobFile(os.path.join(out, stem + "-job.gbrjob")):
            print("kicad-job: the job file was not written", file=sys.stderr)


def write_drill(board, out, dialect, gerber_drill, origin):
    metric, zeros, left, right = DIALECTS[dialect]
    writer = pcbnew.EXCELLON_WRITER(board)
    writer.SetOptions(False, False, origin, False)
    writer.SetFormat(metric, getattr(pcbnew.EXCELLON_WRITER, zeros), left, right)
    writer.CreateDrillandMapFilesSet(out, True, False)
    if gerber_drill:
        gw = pcbnew.GERBER_WRITER(board)
        gw.SetOptions(origin)
        gw.SetFormat(6)
        gw.CreateDrillandMapFilesSet(out, True, False)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("board")
    ap.add_argument("out")
    ap.add_argument("--x1", action="store_true")
    ap.add_argument("--excellon", default="metric-decimal", choices=sorted(DIALECTS))
    ap.add_argument("--gerber-drill", action="store_true")
    ap.add_argument("--job-file", action="store_true")
    ap.add_argument("--subtract-mask", action="store_true")
    ap.add_argument("--aux-origin", action="store_true")
    ap.add_argument("--plot-aux-origin", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    board = pcbnew.LoadBoard(args.board)
    plot_layers(board, args.out, args.x1, args.job_file, args.subtract_mask, args.plot_aux_origin)
    aux = board.GetDesignSettings().GetAuxOrigin()
    origin = pcbnew.wxPoint(aux.x, aux.y) if args.plot_aux_origin else pcbnew.wxPoint(0, 0)
    write_drill(board, args.out, args.excellon, args.gerber_drill, origin)
    stem = os.path.splitext(os.path.basename(args.board))[0]
    pcbnew.IPC356D_WRITER(board).Write(os.path.join(args.out, stem + ".d356"))
    if args.aux_origin:
        origin = board.GetDesignSettings().GetAuxOrigin()
        with open(os.path.join(args.out, stem + ".origin"), "w") as out:
            out.write("%d %d\n" % (origin.x, origin.y))
    for name in sorted(os.listdir(args.out)):
        print(os.path.join(args.out, name))


if __name__ == "__main__":
    main()
