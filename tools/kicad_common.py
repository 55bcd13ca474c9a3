"""What the KiCad scripts of tools/ share: one clearance for every rule KiCad knows."""


def uniform_clearance(board, clearance):
    """Every clearance KiCad knows (the net classes, the board minimum, the zones, the pads' and
    footprints' own overrides) becomes the one given, in nanometres."""
    ds = board.GetDesignSettings()
    classes = board.GetNetClasses()
    classes.GetDefaultPtr().SetClearance(clearance)
    for _, nc in classes.NetClasses().items():
        nc.SetClearance(clearance)
    ds.m_MinClearance = clearance
    for fp in board.GetFootprints():
        fp.SetLocalClearance(0)
        for pad in fp.Pads():
            pad.SetLocalClearance(0)
    for zone in board.Zones():
        zone.SetLocalClearance(clearance)
    board.SynchronizeNetsAndNetClasses()
