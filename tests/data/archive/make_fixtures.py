#!/usr/bin/env python3
"""Writes the archive fixtures of this folder: a known product-model tree in each archive kind,
and hostile archives whose members try to land outside the extraction folder.

Run it from anywhere; it writes next to itself. Every archive is deterministic (fixed times,
owners and modes), so a re-run reproduces the committed bytes.
"""
import gzip
import io
import os
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MTIME = 1577836800  # 2020-01-01 00:00:00 UTC

# The known tree: folders (ending in '/') and files with their contents, in archive order.
BOARD = [
    ("board/", None),
    ("board/matrix/", None),
    ("board/matrix/matrix", b"UNITS=MM\nSTEP {\n   NAME=pcb\n}\n"),
    ("board/misc/", None),
    ("board/misc/info", b"JOB_NAME=board\nODB_VERSION_MAJOR=7\n"),
    ("board/steps/", None),
    ("board/steps/pcb/", None),
    ("board/steps/pcb/profile", b"S P 0\nOB 0 0 I\nOS 1 0\nOE\nSE\n"),
    ("board/steps/pcb/layers/", None),
    ("board/steps/pcb/layers/top/", None),
    ("board/steps/pcb/layers/top/features", b"$0 r10\nP 1.0 2.0 0 P 0 0\n"),
    ("board/symbols/", None),
]

SINGLE_FILE = b"one compressed file, not a tar\n"


def member(name, kind=tarfile.REGTYPE, data=b"", mode=0o644, link=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.mode = mode
    info.mtime = MTIME
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    info.linkname = link
    info.size = len(data) if kind == tarfile.REGTYPE else 0
    return info, io.BytesIO(data) if kind == tarfile.REGTYPE else None


def tar_bytes(members):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as tar:
        for info, data in members:
            tar.addfile(info, data)
    return out.getvalue()


def board_members():
    rows = []
    for name, data in BOARD:
        if data is None:
            rows.append(member(name.rstrip("/"), tarfile.DIRTYPE, mode=0o755))
        else:
            rows.append(member(name, data=data))
    return rows


def gzip_bytes(data):
    out = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0) as gz:
        gz.write(data)
    return out.getvalue()


def compress_bytes(data):
    """Unix compress (.Z, LZW) in block mode, without clear codes. Codes start 9 bits wide and
    widen when the reader's table outgrows them: code number j (from 1) is read once the reader
    holds 257 + j - 2 entries. Each width then carries 2**(width - 1) codes, a whole number of
    8-code groups, so no reader expects padding at a change of width."""
    assert len(data) < 60000, "the table must not fill up (no clear codes are written)"
    out = bytearray(b"\x1f\x9d\x90")  # magic, block mode with at most 16-bit codes
    bits = 0
    nbits = 0
    count = 0

    def emit(code):
        nonlocal bits, nbits, count
        count += 1
        entries = 257 + max(count - 2, 0)
        width = 9
        while entries > (1 << width) - 1:
            width += 1
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(256)}
    current = b""
    for byte in data:
        extended = current + bytes([byte])
        if extended in table:
            current = extended
            continue
        emit(table[current])
        table[extended] = 257 + len(table) - 256
        current = bytes([byte])
    if current:
        emit(table[current])
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def zip_bytes(rows):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, mode in rows:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.create_system = 3
            if data is None:
                info.external_attr = (0o40000 | mode) << 16 | 0x10
                z.writestr(info, b"")
            else:
                info.external_attr = (0o100000 | mode) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)
    return out.getvalue()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def good():
    return member("good.txt", data=b"written\n")


def main():
    board_tar = tar_bytes(board_members())
    write("board.tar", board_tar)
    write("board.tgz", gzip_bytes(board_tar))
    write("board_lower.tar.z", gzip_bytes(board_tar))
    write("board_lzw.tar.Z", compress_bytes(board_tar))
    write("board.zip", zip_bytes([(n, d, 0o755 if d is None else 0o644) for n, d in BOARD]))
    write("board.gz", gzip_bytes(SINGLE_FILE))
    write("empty.gz", gzip_bytes(b""))
    write("truncated.tgz", gzip_bytes(board_tar)[:300])
    write("not_an_archive.zip", b"This is a text file with the extension zip.\n")

    write("setuid_member.tar", tar_bytes([
        member("tool", data=b"#!/bin/sh\n", mode=0o4755),
        member("shared", tarfile.DIRTYPE, mode=0o3777),
    ]))
    write("safe_links.tar", tar_bytes(board_members() + [
        member("board/steps/current", tarfile.SYMTYPE, link="pcb"),
        member("board/misc/matrix_link", tarfile.SYMTYPE, link="../matrix/matrix"),
        member("board/misc/info_copy", tarfile.LNKTYPE, link="board/misc/info"),
    ]))

    write("hostile_dotdot.tar", tar_bytes([
        member("../evil", data=b"outside\n"),
        member("a/../../evil2", data=b"outside\n"),
        good(),
    ]))
    write("hostile_absolute.tar", tar_bytes([
        member("/tmp/trazel_hostile_absolute", data=b"outside\n"),
        good(),
    ]))
    write("hostile_symlink_absolute.tar", tar_bytes([
        member("etc", tarfile.SYMTYPE, link="/etc"),
        member("etc/trazel_hostile_evil", data=b"outside\n"),
        good(),
    ]))
    write("hostile_symlink_parent.tar", tar_bytes([
        member("up", tarfile.SYMTYPE, link=".."),
        member("up/evil", data=b"outside\n"),
        good(),
    ]))
    write("hostile_through_link.tar", tar_bytes([
        member("in", tarfile.SYMTYPE, link="."),
        member("in/evil", data=b"through a link\n"),
        member("in", data=b"in place of a link\n"),
        good(),
    ]))
    write("hostile_link_climb.tar", tar_bytes([
        member("s", tarfile.SYMTYPE, link="."),
        member("l", tarfile.SYMTYPE, link="s/../evil"),
        member("deep/l2", tarfile.SYMTYPE, link="../../evil"),
        good(),
    ]))
    write("hostile_hardlink.tar", tar_bytes([
        member("passwd", tarfile.LNKTYPE, link="/etc/passwd"),
        member("up", tarfile.LNKTYPE, link="../outside"),
        member("missing", tarfile.LNKTYPE, link="not_in_archive"),
        good(),
        member("good_link", tarfile.LNKTYPE, link="good.txt"),
    ]))
    write("hostile_device.tar", tar_bytes([
        member("null", tarfile.CHRTYPE, mode=0o666),
        member("fifo", tarfile.FIFOTYPE),
        good(),
    ]))
    write("hostile_many.tar", tar_bytes(
        [member("../evil%d" % i, data=b"outside\n") for i in range(1, 6)] + [good()]))
    write("hostile_dotdot.zip", zip_bytes([
        ("../evil", b"outside\n", 0o644),
        ("/tmp/trazel_hostile_zip_absolute", b"outside\n", 0o644),
        ("good.txt", b"written\n", 0o644),
    ]))


if __name__ == "__main__":
    main()
