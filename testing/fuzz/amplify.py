#!/usr/bin/env python3
"""Looks for inputs that cost memory or time out of all proportion to their
size: each seed of a libFuzzer target (<module>/fuzz/seeds/<name>/) gets
variants in which one unit of it stands K times in place, and the target
runs once on each variant in a child process, its peak memory (wait4's
ru_maxrss) and time reported against the seed's own run.

A unit is what the format repeats: a line of a text; an element of XML with
its children (copies take distinct ids or names where it has one); an entry
of a zip or of the older engine's archive (the copies naming the same
bytes), image pack or glyph table; a chunk of PNG or RIFF, a segment of
JPEG, a block of GIF; a key typed. Units are deduplicated by shape (every
<Node> of one vector is one shape, as is an element nested at every depth;
a line is its words and numbers made alike), the first seed's instance
kept, so that a target takes minutes. Inputs that are a fixed layout or a
script of bytes repeat nothing and are named in the report.

A case is a finding when its memory grows past 100 bytes per byte added
(by at least 32 MB), passes 1 GB or hits the run's memory limit, or its
time grows past 10 ms per KB added (by at least a second) or times out.
The report (OUT/report.txt) has one line per case, worst first.

  amplify.py BUILD OUT [TARGET...] [--jobs 3] [--timeout 60]
             [--max-bytes 1000000] [--shapes 24] [--seconds 600]

BUILD is a fuzz build (scripts/fuzz.sh makes build/fuzz; one configured
with -DQM_SANITIZE=OFF besides shows a player's memory). Without TARGETs,
all those of BUILD/fuzz_targets.txt run. Not a test: it takes long.
"""
import argparse
import os
import re
import struct
import sys
import time
import zipfile
import zlib
import io
import math
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from typing import Callable

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sweep_child import program_copy, run_child  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@dataclass
class Unit:
    shape: str  # units of one shape are tried once per target
    label: str  # what is repeated, for the report
    size: int  # bytes one more copy adds
    build: Callable[[int], bytes]  # the seed with the unit K times


# ---------------------------------------------------------------- formats

def line_units(data, skip=0):
    head, lines = data[:skip], data[skip:].splitlines(keepends=True)
    for i, line in enumerate(lines):
        text = line.strip()
        if not text:
            continue
        copy = line if line.endswith(b"\n") else line + b"\n"
        shape = re.sub(rb"\s+", b" ", re.sub(rb"[A-Za-z_]+", b"a", re.sub(rb"[-+]?[0-9][0-9.xXa-fA-F]*", b"0", text)))

        def build(k, i=i, copy=copy):
            return head + b"".join(lines[:i]) + copy * (k - 1) + b"".join(lines[i:])
        yield Unit("line " + shape.decode("latin-1")[:60], "line: " + text.decode("latin-1")[:50], len(copy), build)


def char_units(data):
    seen = set()
    for i, c in enumerate(data):
        if c in seen:
            continue
        seen.add(c)
        yield Unit(f"byte {c}", f"byte {c:#04x}", 1, lambda k, i=i, c=c: data[:i] + bytes([c]) * k + data[i + 1:])


XML_TOKEN = re.compile(rb"<!--.*?-->|<!\[CDATA\[.*?\]\]>|<\?.*?\?>|<![^>]*>"
                       rb"|<(/?)([A-Za-z_][\w.:-]*)((?:[^>\"']|\"[^\"]*\"|'[^']*')*?)(/?)>", re.S)
XML_ATTRIBUTE = re.compile(rb"([\w.:-]+)\s*=\s*(\"[^\"]*\"|'[^']*')")
NAMING = (b"id", b"name")


def renamed(element, i):
    """The element with its first id or name attribute made distinct."""
    start = element.index(b">")
    for m in XML_ATTRIBUTE.finditer(element, 0, start):
        if m.group(1) in NAMING:
            end = m.end(2) - 1
            return element[:end] + b"_%d" % i + element[end:]
    return element


def xml_units(data):
    stack = []  # (tag, start, path by ids, whether it has children, shape)
    for m in XML_TOKEN.finditer(data):
        if m.group(2) is None:
            continue
        closing, tag, attributes, empty = m.group(1), m.group(2), m.group(3), m.group(4)
        if closing:
            while stack and stack[-1][0] != tag:
                stack.pop()
            if not stack:
                continue
            _, start, _, nested, shape_path = stack.pop()
            yield from xml_element(data, start, m.end(), shape_path, nested)
            continue
        if stack:
            stack[-1][3] = True
        naming = dict((a.group(1), a.group(2)[1:-1]) for a in XML_ATTRIBUTE.finditer(attributes))
        names = b",".join(sorted(naming))
        step = tag + (b"#" + naming[b"id"] if b"id" in naming else b"")
        path = (stack[-1][2] + b"/" if stack else b"") + step
        # The parent and the element's own tag and attribute names: the same
        # element nested at every depth is one shape.
        shape_path = (stack[-1][2].rsplit(b"/", 1)[-1] + b"/" if stack else b"") + tag + b"[" + names + b"]"
        if empty:
            if stack:
                yield from xml_element(data, m.start(), m.end(), shape_path, False)
            continue
        stack.append([tag, m.start(), path, False, shape_path])


def xml_element(data, start, end, path, nested):
    if b"/" not in path:
        return  # the root stands once
    element = data[start:end]

    def build(k):
        return data[:end] + b"".join(renamed(element, i) for i in range(1, k)) + data[end:]
    text = element[:60].decode("latin-1").replace("\n", " ")
    yield Unit("xml " + path.decode("latin-1") + ("+" if nested else ""), "element: " + text, len(element) + 2, build)


def png_units(data):
    at = 8 if data.startswith(b"\x89PNG") else 0
    chunks = []
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        end = at + 12 + length
        if end > len(data):
            break
        chunks.append((kind, at, end))
        at = end
    for kind, start, end in chunks:
        if kind in (b"IHDR", b"IEND"):
            continue
        chunk = data[start:end]
        yield Unit("png " + kind.decode("latin-1"), "chunk " + kind.decode("latin-1"), len(chunk),
                   lambda k, chunk=chunk, end=end: data[:end] + chunk * (k - 1) + data[end:])


def jpeg_units(data):
    at = data.find(b"\xff")
    while 0 <= at and at + 4 <= len(data):
        marker = data[at + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7 or marker == 0xFF:
            at += 2 if marker != 0xFF else 1
            continue
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        end = at + 2 + length
        if length < 2 or end > len(data):
            break
        start = at
        segment = data[start:end]
        if marker == 0xDA:  # the scan runs to the next marker
            scan_end = end
            while scan_end + 1 < len(data) and not (data[scan_end] == 0xFF and data[scan_end + 1] not in (0, *range(0xD0, 0xD8))):
                scan_end += 1
            segment, end = data[start:scan_end], scan_end
        yield Unit(f"jpeg {marker:02x}", f"segment {marker:02x}", len(segment),
                   lambda k, segment=segment, end=end: data[:end] + segment * (k - 1) + data[end:])
        at = end


def riff_units(data):
    at = 12
    while at + 8 <= len(data):
        kind, length = struct.unpack("<4sI", data[at:at + 8])
        end = at + 8 + length + (length & 1)
        if end > len(data):
            break
        chunk = data[at:end]

        def build(k, chunk=chunk, end=end):
            out = data[:end] + chunk * (k - 1) + data[end:]
            return out[:4] + struct.pack("<I", len(out) - 8) + out[8:]
        yield Unit("riff " + kind.decode("latin-1"), "chunk " + kind.decode("latin-1"), len(chunk), build)
        at = end


def gif_sub_blocks(data, at):
    while at < len(data) and data[at]:
        at += 1 + data[at]
    return at + 1


def gif_units(data):
    if len(data) < 13:
        return
    at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    graphic = None
    while at < len(data):
        kind = data[at]
        if kind == 0x21 and at + 2 <= len(data):
            end = gif_sub_blocks(data, at + 2)
            if data[at + 1] == 0xF9:
                graphic = at
                at = end
                continue
            label = f"extension {data[at + 1]:02x}"
        elif kind == 0x2C and at + 10 <= len(data):
            flags = data[at + 9]
            end = at + 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0) + 1
            end = gif_sub_blocks(data, end)
            label = "image"
        else:
            break
        start = graphic if graphic is not None and kind == 0x2C else at
        block = data[start:end]
        yield Unit("gif " + label, label, len(block), lambda k, block=block, end=end: data[:end] + block * (k - 1) + data[end:])
        graphic = None
        at = end


def zip_units(data):
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            entries = [(info, archive.read(info)) for info in archive.infolist()]
    except Exception:
        return
    for index, (info, content) in enumerate(entries):
        def build(k, index=index):
            out = io.BytesIO()
            with zipfile.ZipFile(out, "w") as archive:
                for j, (other, bytes_) in enumerate(entries):
                    archive.writestr(other, bytes_)
                    if j == index:
                        for i in range(1, k):
                            copy = zipfile.ZipInfo(f"{i}_{other.filename}", other.date_time)
                            copy.compress_type = other.compress_type
                            archive.writestr(copy, bytes_)
            return out.getvalue()
        ext = os.path.splitext(info.filename)[1]
        yield Unit(f"zip {ext} {info.compress_type}", "entry " + info.filename, 2 * (46 + len(info.filename)) + len(content), build)


def old_archive_units(data):
    """The older engine's archive (oldengine/lang/ResourceArchiveFormat.h):
    copies of an index entry naming the same bytes."""
    packed = False
    if len(data) >= 12:
        size = struct.unpack("<I", data[8:12])[0]
        if size == len(data) - 12:
            try:
                plain = zlib.decompress(data[12:])
                packed = True
            except zlib.error:
                pass
    if not packed:
        plain = data
    if len(plain) < 12:
        return
    block = struct.unpack("<I", plain[4:8])[0]
    at = 8 + block
    if at + 4 > len(plain):
        return
    count = struct.unpack("<I", plain[at:at + 4])[0]
    index_start, at = at, at + 4
    entries = []
    while len(entries) < count and at < len(plain):
        n = plain[at]
        if at + 1 + n + 8 > len(plain):
            break
        entries.append((at, at + 1 + n + 8))
        at += 1 + n + 8
    index_end = at
    for start, end in entries[:1]:  # entries have one shape
        entry = plain[start:end]

        def build(k, start=start, entry=entry):
            n = entry[0]
            copies = b"".join(bytes([len(name)]) + name + entry[1 + n:]
                              for name in ((entry[1:1 + n] + b"%d" % i)[:255] for i in range(1, k)))
            index = b""
            for s, e in entries:  # item bytes after the index move down
                offset = struct.unpack("<I", plain[e - 8:e - 4])[0]
                moved = offset + len(copies) if offset >= index_end else offset
                index += plain[s:e - 8] + struct.pack("<I", moved & 0xFFFFFFFF) + plain[e - 4:e]
                if s == start:
                    index += copies
            out = plain[:index_start] + struct.pack("<I", count + k - 1) + index + plain[index_end:]
            if packed:
                body = zlib.compress(out)
                return data[:4] + struct.pack("<II", len(out), len(body)) + body
            return out
        yield Unit("archive entry", "entry " + entry[1:1 + entry[0]].decode("latin-1"), len(entry) + 2, build)


def image_pack_units(data):
    """The older engine's image pack (oldengine/sprite/ImagePack.h)."""
    if len(data) < 8:
        return
    count, size = struct.unpack(">II", data[:8])
    at = 8
    while at + 5 <= len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        n = data[at + 4]
        end = at + 5 + n + length
        if end > len(data):
            break
        entry = data[at:end]

        def build(k, entry=entry, end=end):
            return (struct.pack(">II", (count + k - 1) & 0xFFFFFFFF, (size + (k - 1) * len(entry)) & 0xFFFFFFFF)
                    + data[8:end] + entry * (k - 1) + data[end:])
        yield Unit("pack entry", "entry " + entry[5:5 + n].rstrip(b"\0").decode("latin-1"), len(entry), build)
        return  # entries have one shape


def glyph_table_units(data):
    """The older engine's glyph table fuzz input: six bytes of settings,
    the text, then records of 24 bytes."""
    if len(data) < 6:
        return
    start = 6 + min(data[0], len(data) - 6)
    for index in range(min(2, (len(data) - start) // 24)):
        at = start + 24 * index
        record = data[at:at + 24]
        yield Unit(f"glyph record {index}", f"glyph record {index}", 24,
                   lambda k, record=record, at=at: data[:at] + record * k + data[at + 24:])


def detected_units(data):
    if data.startswith(b"PK"):
        return zip_units(data)
    if data.startswith(b"RIFF"):
        return riff_units(data)
    if data.startswith(b"GIF8"):
        return gif_units(data)
    if data.startswith(b"\x89PNG"):
        return png_units(data)
    if data.startswith(b"\xff\xd8"):
        return jpeg_units(data)
    if data.lstrip().startswith(b"<") and (b"</" in data or b"/>" in data):
        return xml_units(data)
    printable = sum(32 <= c < 127 or c in (9, 10, 13) for c in data)
    if data and printable >= 0.9 * len(data):
        return line_units(data)
    return iter(())


# How each target's input is cut into units, where the bytes alone do not
# tell; and the targets whose input repeats nothing, with the reason.
FORMATS = {
    "vantor_gui_label_fuzz": lambda d: line_units(d, 3),
    "vantor_gui_markup_fuzz": lambda d: line_units(d, 1),
    "vantor_media_png_fuzz": png_units,
    "vantor_media_jpeg_fuzz": jpeg_units,
    "old_io_archive_fuzz": old_archive_units,
    "old_sprite_image_pack_fuzz": image_pack_units,
    "old_sprite_glyph_table_fuzz": glyph_table_units,
    "vantor_scene_cheat_keys_fuzz": char_units,
    "old_io_tokenizer_fuzz": line_units,
    "vantor_frame_property_file_fuzz": xml_units,  # after a byte of settings
}
FIXED = {
    "larder_game_progress_record_fuzz": "a record of one stored size",
    "larder2_game_progress_record_fuzz": "a record of one stored size",
    "larder4_game_progress_record_fuzz": "a record of one stored size",
    "larder2_game_play_data_fuzz": "a field number and moves (play_data_sweep.py sweeps it)",
    "larder4_game_play_data_fuzz": "a field number and moves (play_data_sweep.py sweeps it)",
    "nookery6_game_bonus_trip_data_fuzz": "bytes taken as numbers and texts of fixed tables",
    "nookery6_game_vignette_text_fuzz": "bytes taken as numbers and texts of fixed tables",
    "nookery6_game_bonus_drawer_fuzz": "bytes taken as tunables, at most 64 items",
    "nookery6_game_bonus_rules_fuzz": "bytes taken as facts, a tray of at most 12 items",
    "nookery6_game_trip_script_fuzz": "bytes taken as numbers and texts of fixed tables",
    "larder_shared_item_name_fuzz": "a count and one name",
    "larder_engine_glyph_table_fuzz": "a table of at most 1530 words, its count in the first byte",
    "platform_lua_pattern_fuzz": "subject and pattern cut to 48 and 40 bytes",
    "old_sprite_sprite_entry_fuzz": "one sprite entry",
    "larder_game_sprite_entry_fuzz": "one sprite entry",
    "larder4_game_sprite_entry_fuzz": "one sprite entry",
    "nookery5_engine_settings_registry_fuzz": "the store reads its fixed fields; the input only fills the key",
    "old_lang_resource_text_fuzz": "one text converted in one pass",
    "old_sprite_user_values_fuzz": "values of 16 fixed names, each record one write of the settings file by the target itself",
}


# ---------------------------------------------------------------- runs

# AddressSanitizer's quarantine holds freed memory back (256 MB by default),
# which a player's run gives back at once: a small one keeps the peak near
# what the program itself holds.
FLAGS = ["-runs=1", "-detect_leaks=0", "-rss_limit_mb=4096", "-malloc_limit_mb=4096"]
ENV = {"ASAN_OPTIONS": "detect_leaks=0:intercept_tls_get_addr=0:allocator_may_return_null=1:quarantine_size_mb=16",
       "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
       "SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy"}


@dataclass
class Case:
    target: str
    seed: str
    label: str
    k: int
    added: int
    path: str


def repeat_counts(size, most):
    counts = [k for k in (64, 1024) if (k - 1) * size <= most]
    biggest = min(65536, most // max(size, 1))
    if biggest > 1024 * 4:
        counts.append(biggest)
    return counts or [max(2, most // max(size, 1))]


def cases_of(target, seeds, out, a):
    """The seeds' own runs and the variants, the first instance of each
    shape kept."""
    cut = FORMATS.get(target, detected_units)
    shapes = set()
    bases, variants = [], []
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        with open(seed, "rb") as f:
            data = f.read()
        name = os.path.basename(seed)
        units = []
        for unit in cut(data):
            if unit.shape in shapes or len(shapes) >= a.shapes:
                continue
            shapes.add(unit.shape)
            units.append(unit)
        if not units:
            continue
        bases.append(Case(target, name, "seed", 1, 0, seed))
        for n, unit in enumerate(units):
            for k in repeat_counts(unit.size, a.max_bytes):
                grown = unit.build(k)
                path = os.path.join(folder, f"{name}.u{n}.k{k}")
                with open(path, "wb") as f:
                    f.write(grown)
                variants.append(Case(target, name, unit.label, k, len(grown) - len(data), path))
    return bases, variants


def measure(program, case, timeout):
    run = run_child([program, *FLAGS, f"-timeout={timeout}", case.path], timeout + 10)
    # libFuzzer's own reports of its limits end the run early: they are findings too.
    limit = re.search(rb"(out-of-memory|malloc\(\d+\)|ERROR: libFuzzer: timeout|ERROR: AddressSanitizer[^\n]*)", run.log)
    status = run.status
    if limit:
        status = limit.group(1).decode(errors="replace")[:40]
    return case, run.seconds, run.peak_kb, status


def verdict(case, seconds, peak_kb, status, base):
    """Why the case is a finding (empty when it is not), and how far past
    the base it went."""
    base_s, base_kb = base
    memory = (peak_kb - base_kb) * 1024
    time_added = seconds - base_s
    reasons = []
    if status not in ("ok", "fail"):
        reasons.append(status)
    if peak_kb > 1024 * 1024:
        reasons.append("past 1 GB")
    elif memory > 32 << 20 and memory > 100 * case.added:
        reasons.append(f"{memory / max(case.added, 1):.0f} B/B")
    if time_added > 1 and time_added > 0.010 * case.added / 1024:
        reasons.append(f"{1000 * time_added / max(case.added / 1024, 1e-3):.0f} ms/KB")
    return ", ".join(reasons)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("build")
    p.add_argument("out")
    p.add_argument("targets", nargs="*")
    p.add_argument("--jobs", type=int, default=3)
    p.add_argument("--timeout", type=int, default=60)
    p.add_argument("--max-bytes", type=int, default=1_000_000, help="most bytes a variant adds")
    p.add_argument("--shapes", type=int, default=24, help="most shapes per target")
    p.add_argument("--seconds", type=int, default=600, help="stop starting a target's runs after this")
    a = p.parse_args()
    os.environ.update(ENV)
    os.environ.setdefault("LSAN_OPTIONS", f"suppressions={ROOT}/testing/lsan.supp:print_suppressions=0")
    listed = {}
    with open(os.path.join(a.build, "fuzz_targets.txt")) as f:
        for line in f:
            target, folder, name = line.split()
            listed[target] = os.path.join(folder, "seeds", name)
    targets = a.targets or sorted(listed)
    os.makedirs(a.out, exist_ok=True)
    rows, notes = [], []
    for target in targets:
        seeds_folder = listed[target]
        if target in FIXED:
            notes.append(f"{target}: repeats nothing ({FIXED[target]})")
            continue
        seeds = sorted(os.path.join(seeds_folder, s) for s in os.listdir(seeds_folder)) if os.path.isdir(seeds_folder) else []
        program = find_program(a.build, target)
        bases, variants = cases_of(target, seeds, a.out, a)
        if not variants:
            notes.append(f"{target}: no unit to repeat in {len(seeds)} seeds")
            continue
        rows += sweep(program, target, bases, variants, a)
        notes.append(f"{target}: {len(variants)} cases over {len(bases)} seeds")
        write_report(a.out, rows, notes)
    write_report(a.out, rows, notes)


def find_program(build, target):
    for folder, _, files in os.walk(build):
        if target in files:
            return os.path.join(folder, target)
    raise SystemExit(f"{target}: not built in {build}")


def sweep(program, target, bases, variants, a):
    rows = []
    with program_copy(program) as copy, ThreadPoolExecutor(a.jobs) as pool:
        base = {}
        for case, seconds, peak, status in pool.map(lambda c: measure(copy, c, a.timeout), bases):
            base[case.seed] = (seconds, peak)
        end = time.time() + a.seconds
        started = time.time()

        def one(case):
            return measure(copy, case, a.timeout) if time.time() < end else None
        for result in pool.map(one, variants):
            if result is None:
                continue
            case, seconds, peak, status = result
            base_s, base_kb = base[case.seed]
            why = verdict(case, seconds, peak, status, base[case.seed])
            rows.append((case, seconds, peak, status, base_s, base_kb, why))
            if not why:
                os.remove(case.path)
            print(f"{target} {case.seed} {case.label[:40]!r} K={case.k}: {peak / 1024:.0f} MB "
                  f"{seconds:.2f} s {status}{' FINDING ' + why if why else ''} ({time.time() - started:.0f} s)",
                  flush=True)
    return rows


def growth(rows):
    """For each case, how its cost above the base grows against K from the
    unit's next smaller K: 1 is linear, 2 quadratic (time, memory)."""
    steps = {}
    by_unit = {}
    for row in rows:
        by_unit.setdefault(row[0].path.rsplit(".k", 1)[0], []).append(row)
    for group in by_unit.values():
        group.sort(key=lambda row: row[0].k)
        for smaller, row in zip(group, group[1:]):
            if row[0].k == smaller[0].k:
                continue
            def exponent(cost, base_of):
                a, b = max(cost(smaller) - base_of(smaller), 1e-9), max(cost(row) - base_of(row), 1e-9)
                return math.log(b / a) / math.log(row[0].k / smaller[0].k) if a > 0.05 * b or a > 1e-3 else 0.0
            steps[id(row)] = (exponent(lambda r: r[1], lambda r: r[4]), exponent(lambda r: r[2] / 1024, lambda r: r[5] / 1024))
    return steps


def write_report(out, rows, notes):
    def weight(row):
        case, seconds, peak, status, base_s, base_kb, why = row
        return (bool(why), max(peak / max(base_kb, 1), seconds / max(base_s, 0.01)))
    steps = growth(rows)
    with open(os.path.join(out, "report.txt"), "w") as f:
        f.write("finding\ttarget\tseed\trepeated\tK\tadded B\tpeak MB\ts\tpeak/base\ttime/base\t"
                "growth time,memory\tstatus\n")
        for row in sorted(rows, key=weight, reverse=True):
            case, seconds, peak, status, base_s, base_kb, why = row
            grows = "%.1f,%.1f" % steps[id(row)] if id(row) in steps else "-"
            f.write(f"{why or '-'}\t{case.target}\t{case.seed}\t{case.label}\t{case.k}\t{case.added}\t"
                    f"{peak / 1024:.1f}\t{seconds:.2f}\t{peak / max(base_kb, 1):.2f}\t{seconds / max(base_s, 0.01):.2f}\t"
                    f"{grows}\t{status}\n")
        f.write("\n" + "\n".join(notes) + "\n")

if __name__ == "__main__":
    sys.exit(main())
