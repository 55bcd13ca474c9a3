#!/usr/bin/env bash
# Builds the fuzz tree and runs the file-reader fuzzers, each for a given time, several at once.
#
#   tools/fuzz.sh [-t seconds] [-T seconds] [-m bytes] [-j jobs] [-b build-folder] [-o out-folder] [-n]
#                 [name ...]
#
#   -t  seconds each fuzzer runs (default 300)
#   -m  the longest input a fuzzer makes (default 4096: small inputs reach the same code and run
#       many times faster; the seeds may be longer). Every target should run 1,000 inputs a second
#       or more where its inputs are small: `-m 512 -t 60` over all of them checks it, and the
#       summary lists those below.
#   -T  seconds one input may take before it counts as a hang (default 25; the clock is the
#       wall's, so on a loaded machine give more, or a starved fuzzer reports a hang that is none)
#   -j  fuzzers run at the same time (default 3)
#   -b  the fuzz tree's build folder (default build/fuzz)
#   -o  where work corpora, logs and findings go (default <build-folder>/fuzz-out)
#   -n  no build: run what the build folder holds
#   name  the fuzzers to run, as in fuzz/<name>_fuzz.cpp (default: every one)
#
# Each fuzzer reads its work corpus <out>/corpus/<name> and a copy of the repository's
# fuzz/corpus/<name> as seeds; the new inputs it finds go into the work corpus only, kept from run
# to run, never into the repository (add a reproducer there by hand). A fuzzer stops
# at its first finding; the input goes to <out>/findings/<name>/ with the report (the stack) next
# to it as <input>.txt. <out>/summary.txt lists, for each fuzzer, executions per second, total
# executions, coverage (cov), features (ft), work-corpus size and findings.
#
# The fuzzers record five frames of each allocation's and free's stack (fuzz/fuzz_leak_suppressions.cpp,
# the sanitizer's default is thirty): only those two stacks of a report get shorter, the fault's own
# stack stays whole, and the recording was a tenth to a third of the time of the targets that allocate
# thousands of times an input. ASAN_OPTIONS=malloc_context_size=30 gives a reproducer's full stacks.
set -euo pipefail

# Targets whose inputs are cut shorter than -m, and the length: each input of theirs does a whole
# import or round trip, and a longer input mostly reaches the code a shorter one reaches while it
# costs more an input (the measured reason is in the comment of the entry). -m lower still wins.
declare -A input_max_len=(
  # Two reads and two saves an input, their time about as the input's length: beside each other
  # from the seeds for two minutes, 2048 reached cov 11781 and ft 43456 at 903 inputs a second
  # where 4096 reached cov 11562 and ft 43236 at 571 (1024: ft 8% below 4096's in the same
  # minutes, so not shorter).
  [gerber_read_ahead]=2048
  # As gerber_read_ahead, the second read in parts: two pairs of two minutes from the seeds, 2048
  # beside 4096: cov 11495 and 11776 against 11098 and 11292, ft 41905 and 43028 against 43000
  # and 42484, at 873 and 644 inputs a second against 476 and 481.
  [gerber_read_ahead_parts]=2048
)

# Targets whose inputs are dear by nature, so that they run near the line of 1,000 inputs a second
# (or below it, over a long run or on a loaded machine), and why, as measured; the summary names
# them. A target that clears the line with a margin has no entry.
declare -A slow_reason=(
  [mentor_roundtrip]="the import of the seed folder (its seven files read and the design built) for every input, and the first save of what it made; the open and the second save only for a save the run has not taken through them before (most inputs change nothing the saved design holds). On the corpus of a minute's run replayed under a profile the import is two thirds of an input's own time, no part of it above an eighth (the geometries 12%, the technology and its layers 7%, the finishing passes 7%, the traces 7%, the components 5%, the font 4%, the open design set aside and back 7%), the first save 11% (its head of settings, grids and views 6%), the reset after the input 3%, libFuzzer's own a sixth, the sanitizer's allocator spread through it all. Gone since: libFuzzer ran one input in ten a second time as a leak (a save's count of results made the DRC record, and a new design kept the one an open made), every import made and freed a D-code array of 160 KB, and each file's format check went through a stream and a comparison at every byte. 1,043 inputs a second for a minute from the seeds on a core of its own beside the code before on another (897), 990 over ten minutes with the machine's cores busy (878 before; 942 and 955 in two earlier runs, each ended at a finding now mended: a text over several lines, an orientation code beyond the integers). In a sweep of every target for a minute at 512 bytes, eight at once on eight cores of an otherwise idle machine: 1,032"
  [gerber_fire_step_write]="every input reads a Fire 9XXX board from its bytes, exports the panel with its step files (each file through the safe replacement: a temporary, its sync, the rename and the folder's sync) and imports the panel file again with its step files, each side in a workspace of its own. In a profile of a run from the seeds at 512 bytes (on a core of its own, stacks from the debug information) the input's own work is 63% of the samples: the export 20% (the files' text 9%, the replacements' system calls about 8%), the import of what it wrote 16% (the step files placed 5%), the first read 9%, the two workspaces made and freed 12% (each with a D-code table of 9,990 entries, 4%), the custom apertures of the Fire aperture table built by the polygon engine 4%; the kernel a fifth of all samples (opens, renames and unlinks, and the path lookups of the real paths the chain and the export take); libFuzzer's features 11%, its rare-feature frequencies 1% to 2%. With -entropic_number_of_rarest_features=25 beside the default for five minutes from the seeds, two runs each on cores of their own: cov 9,798 and 9,869 against 9,752 and 9,670, ft 41,365 and 45,088 against 43,478 and 42,999, at 953 and 790 inputs a second against 892 and 802, no gain worth a setting of its own. 1,068 and 1,085 inputs a second for a minute at 512 bytes from the seeds, three fuzzers on three cores of their own (1,110 and 1,079 for the code before a memory source stopped carrying a 64 KB buffer: the files read back here are files, so it changes little): above the line, not with a margin. In a sweep of every target for a minute at 512 bytes, eight at once on eight cores: 1,145"
  [voltrace_write]="the board drawn, exported in the input's flavour and imported again for every input, each stretch of the two nets' lines compared; no Tessel in it. Gone since: the analysis database built and freed for the POUR section every export writes (7% of the samples), the stroke font file read through a stream byte by byte (3%), a circle made for the extents of every round aperture a D-code definition compares, the copper compared as texts; and then the export's unnamed scratch files on the disk (the routes, the parts and two for every decal: an open, a new inode and a close each, about a tenth of the samples; now streams in memory), the unused-layer checks of the import's finishing that walked the whole design once a layer (5%; now one walk for all the layers), and the stroke font's glyphs built at every import and freed at every clear (1,130 of the 1,975 allocations of an input whose flavour reads the font; now set aside at the clear in the workspace's font record and taken back when every glyph is what the file makes: 842 allocations). Then the lock values searched on the layer data's pass and the search carried on after the block (their own pass over the whole file from the start is left only for a file whose version a header line changes before the block ends), the round aperture of each line width kept by the import (an aperture made, compared with the table and freed at every route point: Dcode_Define 3% of the samples, now 1.5%), the layers named as pairs found once for a removal of the unused layers (a walk of the list for each layer), and the written file left for the next export to replace rather than unlinked. What is left is spread thin: libFuzzer's own work and the sanitizer's allocator with its hooks about two fifths of the samples; the export 28 to 30% (its sections, and the replacement of the file through a temporary, 5%); the import about two fifths, its sections about a quarter; the layer-data pass with the locks 3.6% (6.9% as two passes), the stroke font 3.4%, and the 31 layers its version knows made (3.4%) and most removed again (3.2%, with the unused-layer checks 1.4%): making them only when the file names them would need every lookup of a layer by number or by walking the list in the import (about forty places, among them the pad stacks' walk over the inner layers) to make a missing one as it was set up, and the pairing, the names made unique in the file's order and the removal's side effects kept as they were, not done; the two clears of the design 7%. For a minute from the same corpus of 639 inputs (a minute's run from the seeds) at 512 bytes, the code before on core 3 beside the code now on core 4, with other helpers' jobs on the machine (load 8 to 15): 954 and 1,007, 954 and 995 with the locks and apertures alone, 978 and 1,052 with the file left too, 964 and 1,046, and 968 and 1,011, with everything; two minutes 899 and 960; one after the other alone on core 3, 976 before and 1,005 now. About 7% more inputs a second, at the line but not 1,200 with a margin, so the entry stays. In a sweep of every target for a minute at 512 bytes, eight at once on eight cores of an otherwise idle machine: 1,014"
  [ap_text]="every input is read in four units and each aperture it makes is written and read back; the square-round, square (straight cuts), round and plain thermals, the moire and the target take their box from their sizes where the cuts leave the corners, sides or axis points that decide it (the replay of a grown corpus of 3,391 inputs from 47.6 s to 29.0 s). Since, a definition its validation refuses is refused before its geometry is built (its box made only when asked), thermals whose straight cuts meet all round take their empty box from the sizes, and the round, square and square-round thermals subtract all their straight cuts in one pass of the engine (one pass per cut took the whole ring of thousands of chords again: 360 cuts of a far ring 2 s, an input of two such 18 to 25 s, now 0.14 to 0.2 s). On the corpus of a ten-minute run (1,382 inputs) the apertures' own time fell from 7.7 s to 2.1 s with the refusals alone (the refused ones from 4.6 s to 5 ms), its replay from 16.2 s to 6.7 s on one core; on the corpus of a later ten-minute run (1,149 inputs) the replay from 14.0 s to 5.7 s with the single pass. What is left to the engine is valid thermals whose box it alone settles exactly (cuts over a turned square's corners or a circle's axis points, the square thermal's gap channels, rings within a few chords of the deviation, moires and rectangular thermals), small sizes (the parse in inches or millimetres of a few units) among them. 60 s from the seeds at -m 512 on one core: 2,217 inputs a second before, 3,149 and 2,619 with the refusals, 2,076 at the end under another load. Over ten minutes with the machine's cores busy: 483 before (cov 5,388, ft 26,165; two inputs of 18 and 25 s), 608 with the refusals (cov 5,260, ft 21,956; the fewer features are the engine's code the refused definitions no longer reach), 408 with the round thermals' single pass (it ended on a square thermal of 360 bars, 19.6 s, since made a single pass too); rss up to 1.5 GB. Since, the square thermal's gap channels are cut in one subtraction (one per gap took the ring, cut into more pieces by every gap, again: 39% of the replay of a ten-minute corpus, an input of 360 gaps 0.5 s) and its box comes from the corners and sides the channels leave (they run square to the sides on the grid), and the engine's pair test of two outlines no longer allocates for every pair. Replays on one core: the 938 inputs of a ten-minute run from 14.5 s to 7.2 s, the 1,275 of the next from 22.3 s to 11.2 s. Since, evenly spread straight cuts of the round, square and square-round thermals (three or more, from the centre) are subtracted as their union's outline made directly, each cut's two far corners and the point where its edge meets the next cut's (the engine's union of cuts that all meet at the centre was 55% of such an input); cuts that cover the disc holding the shape leave nothing without the engine; the rectangular thermal's cuts go in one subtraction (one pass per cut took the cut frame again: 30% of the replay of a ten-minute corpus); and the square thermal's gap channels are subtracted as the merged bands they take of the ring (the union of hundreds of channels overlapping over the corners was 29%). Thin cuts (a half width below two units), cuts that meet within a few units of the outline or past their far ends without covering it, and cuts that are not evenly spread stay the engine's. Replays on one core each, side by side with the code before on another: the 1,264 inputs of a ten-minute run of the code before from 18.8 to 19.7 s to 5.2 to 5.3 s; the 1,557 of a ten-minute run of the new code from 15.0 to 15.2 s to 7.7 to 7.9 s; the 1,523 of another from 15.4 s to 9.4 s. What is left on the second (a profile of its replay): libFuzzer's feature bookkeeping a quarter, the apertures some 29% (the square thermal 12%, most of it the engine's union of cuts of a half width below two units on squares of a few units and of cuts that meet past their far ends, the moire 7.5%, the round thermal 5%, the plain thermal 2%). 60 s from the seeds at -m 512, side by side on two cores: 1,644 inputs a second beside 1,197 for the code before. Ten minutes at -m 512, side by side on two cores of their own with the machine's other cores busy (load 8 to 10): 930 (cov 5,652, ft 23,143, 1,557 inputs; rss 1.0 GB) beside 749 (cov 5,461, ft 22,919, 1,343 inputs; 1.2 GB); then 1,079 (cov 5,682, ft 23,373, 1,523 inputs) beside 293 (cov 5,341, ft 21,973, 1,092 inputs); and with the last changes 993 (cov 5,692, ft 23,485, 1,576 inputs; rss 1.1 GB) beside 637 (cov 5,465, ft 22,747, 1,329 inputs; 1.3 GB), that run's corpus replayed in 4.0 s against 23.6 s: at the line over ten minutes, not above it with a margin, so the entry stays. Then ten minutes at 512 bytes on a core of its own beside a sweep of eight fuzzers: 1,135 (cov 5,693, ft 23,396, 1,561 inputs, rss 1.2 GB)"
  [dxf_import_expansion]="every input's drawing is converted up to the program's own limit of 10 million objects, and a few kilobytes of blocks inserting blocks convert into hundreds of thousands of lines (the dxf_import target stops at 5,000 objects and runs 1,646 inputs a second over ten minutes). On the corpus of its ten-minute campaign the conversion is 65% of the time: the lines the nested blocks explode into 26% (their items made and boxed 17%), the inserts' matrices 12%, the design's reset after the input 4%; a nest of blocks that draws nothing is no longer walked (a flashed block holding such a nest took seconds an input), an insert's matrix is kept from its second making on and the blocks' order finds each insert's block once. 148 inputs a second over ten minutes beside the DXF writer's campaign (the import before the split: 503 to 819 in the same hour, 617 before). In a sweep of every target for a minute at 512 bytes, eight at once on eight cores: 1,195"
)

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=300
input_timeout=25
max_len=4096
jobs=3
build="$here/build/fuzz"
out=""
do_build=1
while getopts "t:T:m:j:b:o:n" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    T) input_timeout="$OPTARG" ;;
    m) max_len="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    b) build="$(realpath -m "$OPTARG")" ;;
    o) out="$(realpath -m "$OPTARG")" ;;
    n) do_build=0 ;;
    *) sed -n '2,31p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out="${out:-$build/fuzz-out}"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$here"/fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    names+=("$name")
  done
fi

if [ "$do_build" = 1 ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTRAZEL_FUZZ=ON -DTRAZEL_TESTS=OFF -DTRAZEL_BENCH=OFF >/dev/null
  targets=()
  for name in "${names[@]}"; do targets+=("fuzz_$name"); done
  cmake --build "$build" --target "${targets[@]}" -- -j"$jobs"
fi

mkdir -p "$out/corpus" "$out/logs" "$out/findings"

run_one() {
  local name="$1"
  local program="$build/bin/fuzz_$name"
  local work="$out/corpus/$name"
  local findings="$out/findings/$name"
  local log="$out/logs/$name.log"
  local length="$max_len" entry
  for entry in $input_max_lens; do
    if [ "${entry%%=*}" = "$name" ] && [ "${entry#*=}" -lt "$length" ]; then length="${entry#*=}"; fi
  done
  if [ ! -x "$program" ]; then
    echo "fuzz.sh: $program is not built" >"$log"
    return 0
  fi
  local seeds="$out/seeds/$name"
  mkdir -p "$work" "$findings"
  # The fuzzer gets a copy of the repository's corpus: nothing it does may change the repository.
  rm -rf "$seeds"
  mkdir -p "$seeds"
  [ -d "$here/fuzz/corpus/$name" ] && cp -r "$here/fuzz/corpus/$name/." "$seeds/"
  # Temporary files (the settings target writes, syncs and renames one per input; the archive
  # target unpacks into a tree) go to a memory file system where there is one: a sync to disk per
  # input was nearly all of those targets' time, and what they check does not depend on the disk.
  local tmp=""
  [ -d /dev/shm ] && [ -w /dev/shm ] && tmp="$(mktemp -d /dev/shm/trazel-fuzz-"$name"-XXXXXX)" || tmp=""
  # The rare-feature threshold: with the default (255) libFuzzer's list of rare features holds
  # nearly every feature for the first minutes, and the search of it for each feature of each
  # input was most of the time of the targets that run much code per input. The program's own
  # standard error (a line for each box a headless read shows) is closed: writing it was up to
  # two thirds of a reader's time; libFuzzer and the sanitizers still report into the log.
  TMPDIR="${tmp:-${TMPDIR:-/tmp}}" \
    "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout="$input_timeout" -rss_limit_mb=2560 \
               -max_len="$length" -entropic_feature_frequency_threshold=16 -close_fd_mask=2 \
               -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1 || true
  if [ -n "$tmp" ]; then rm -rf "$tmp"; fi
  # The report of a finding is the log from the sanitizer's or libFuzzer's first line of it.
  for input in "$findings"/*; do
    [ -f "$input" ] && [ "${input%.txt}" = "$input" ] && [ ! -f "$input.txt" ] || continue
    sed -n '/^==[0-9]*==\|runtime error\|ERROR: libFuzzer/,$p' "$log" >"$input.txt"
  done
  return 0
}
input_max_lens=""
for name in "${!input_max_len[@]}"; do input_max_lens+="$name=${input_max_len[$name]} "; done
export -f run_one
export here build out seconds input_timeout max_len input_max_lens

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

summary="$out/summary.txt"
{
  printf '%-22s %10s %12s %7s %8s %7s %s\n' fuzzer exec/s executions cov ft corpus findings
  for name in "${names[@]}"; do
    log="$out/logs/$name.log"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" 2>/dev/null | tail -1)"
    total="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null | tail -1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2 || true)"
    ft="$(grep -o 'ft: [0-9]*' "$log" 2>/dev/null | tail -1 | cut -d' ' -f2 || true)"
    corpus="$(ls "$out/corpus/$name" 2>/dev/null | wc -l || true)"
    found="$(find "$out/findings/$name" -type f ! -name '*.txt' 2>/dev/null | wc -l || true)"
    printf '%-22s %10s %12s %7s %8s %7s %s\n' "$name" "${rate:--}" "${total:--}" "${cov:--}" "${ft:--}" \
           "$corpus" "$found"
  done
  # The rate every target should keep where its inputs are small (-m 512): the run's own list.
  below=""
  for name in "${names[@]}"; do
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/logs/$name.log" 2>/dev/null | tail -1)"
    if [ -n "$rate" ] && [ "$rate" -lt 1000 ]; then below+=" $name ($rate)"; fi
  done
  echo "below 1,000 inputs a second (at inputs of at most $max_len bytes):${below:- none}"
  for name in "${names[@]}"; do
    if [ -n "${slow_reason[$name]:-}" ]; then echo "near the line: $name: ${slow_reason[$name]}"; fi
  done
  echo
  for input in $(find "$out/findings" -type f ! -name '*.txt' | sort); do
    echo "== $input"
    grep -m1 -E 'ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer|SUMMARY' "$input.txt" || true
  done
} >"$summary"
cat "$summary"
