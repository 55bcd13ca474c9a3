#!/usr/bin/env bash
# Builds the fuzz tree and runs the file-reader fuzzers, each for a given time, several at once.
#
#   tools/fuzz.sh [-t seconds] [-T seconds] [-m bytes] [-j jobs] [-b build-folder] [-o out-folder] [-n]
#                 [name ...]
#
#   -t  seconds each fuzzer runs (default 300)
#   -m  the longest input a fuzzer makes (default 4096: small inputs reach the same code and run
#       many times faster; the seeds may be longer)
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
)

# Targets that stay below 1,000 inputs a second on small inputs, and why, as measured; the summary
# names them.
declare -A slow_reason=(
  [mentor_roundtrip]="the import of the seed folder (its seven files read and the design built) for every input, and the first save of what it made; the open and the second save only for a save the run has not taken through them before (most inputs change nothing the saved design holds). On the corpus of a minute's run replayed under a profile the import is two thirds of an input's own time, no part of it above an eighth (the geometries 12%, the technology and its layers 7%, the finishing passes 7%, the traces 7%, the components 5%, the font 4%, the open design set aside and back 7%), the first save 11% (its head of settings, grids and views 6%), the reset after the input 3%, libFuzzer's own a sixth, the sanitizer's allocator spread through it all. Gone since: libFuzzer ran one input in ten a second time as a leak (a save's count of results made the DRC record, and a new design kept the one an open made), every import made and freed a D-code array of 160 KB, and each file's format check went through a stream and a comparison at every byte. 1,043 inputs a second for a minute from the seeds on a core of its own beside the code before on another (897), 990 over ten minutes with the machine's cores busy (878 before; 942 and 955 in two earlier runs, each ended at a finding now mended: a text over several lines, an orientation code beyond the integers)"
  [gerber_read_ahead]="two reads of the input into designs (alone, and read ahead on the builder's thread) and the two saves that compare them; on a core of its own from the seeds (700 inputs a second there) the reads are 46% of the time (the read ahead half again as much as the read alone: its records go through batches before they are built), the saves 17% (the head of settings, grids and views 10%: the read changes settings, the format, units and mode, as it goes, so the head is compared too), the two new designs 3%, libFuzzer's features 7%, the sanitizer's allocator about a sixth; no single part above a tenth, the comparisons' instrumentation spread over the reader's loops over bytes. A long run's corpus holds larger inputs (2 KB on average), and one of its inputs in about 130 made libFuzzer scan the whole heap for leaks, a fifth of the time (a kept read-ahead batch held the macro bodies of the read before until its next use; now freed with the read: 47% more inputs in the same 30 s on one core from a ten-minute corpus). 420 to 650 inputs a second for a minute from the seeds beside other jobs, median 535 (350 to 620, median 510, in the same minutes while one input in sixteen took reading threads, gerber_read_threads now), 337 to 384 over ten minutes with the machine's cores busy (about 280 before)"
  [gerber_read_ahead_parts]="as gerber_read_ahead, the second read in parts of 1 to 64 bytes on the builder's thread (each part's start found, a part that starts inside a block read again): 356 to 550 inputs a second for a minute from the seeds beside other jobs, median 466 (123 to 470, median 320, in the same minutes while one input in sixteen took two reading threads, gerber_read_threads_parts now), 288 to 355 over ten minutes with the machine's cores busy (265 before)"
  [gerber_read_threads]="as gerber_read_ahead, the read ahead on a reading thread for every input: the thread started and joined, and each batch of records a hand-over between it and the builder, a sleep and a wake of both (the kernel's switching); 440 to 555 inputs a second for a minute from the seeds beside other jobs, 248 over ten minutes with the machine's cores busy"
  [gerber_read_threads_parts]="as gerber_read_ahead_parts, the parts shared by two reading threads for every input, at most sixteen parts an input: each part a hand-over between the threads and the builder; 216 to 290 inputs a second for a minute from the seeds beside other jobs, 170 over ten minutes with the machine's cores busy (72 over ten minutes while an input of 4 KB could make hundreds of parts of a few bytes, 85 to 133 a minute)"
  [dxf_import_roundtrip]="the design's save, open and save again after every import: a drawing of one LINE takes 0.74 ms an input on an idle core (1,350 a second), three fifths of it the two saves and the open of the design's head (settings, grids, views: some 200 lines of every save) and the rest the import, its file and the workspace's reset; the blocks' lookups now go through an index and a drawing may convert into at most 5,000 objects here, so a nested block no longer costs what it expands to: 970 inputs a second over ten minutes with the machine's 15 cores all busy (520 to 710 before)"
  [gerber_read]="the read and, where the design it left saves to a text the run has not taken through the open before, the open and the second save (70% of the saves repeat one in a minute from the seeds, fewer on a grown corpus). On the corpus of a ten-minute campaign (3,422 inputs up to 4 KB, replayed under a profile) the read is 54% of an input's own time and the round trip 45% (the open 30%, the two saves 15%); a custom aperture is united to learn its box both when the file defines it (14%) and when the open reads its definition back from the saved design (12%), and closing the file's open blocks, which defines their apertures, is 22%; nothing else above a tenth. 410 to 460 inputs a second for a minute from the seeds beside other jobs (310 to 360 while every save was opened again), 245 over ten minutes (224 before, in the same machine's load; 222 beside the DXF import's campaign)"
  [dxf_import]="every input's drawing is converted, and a 4 KB drawing of nested blocks converts into thousands of objects (up to the import's expansion limit): on the corpus of a ten-minute campaign (2,110 inputs up to 4 KB, replayed under a profile) the conversion is 59% of an input's own time, most of it the blocks flashed as apertures (40%) and the insert matrices of nested blocks, made again for each copy of the block that holds them (18%); the read's resolution of blocks is 28% (the drawing's extents 14%, the blocks' order 9%), the file's read 11%. 617 inputs a second over ten minutes beside the Gerber reader's campaign (372 with nine campaigns at once)"
  [dxf_write]="the drawing is read twice (the input, and the file written from it) and written once, and the aperture chosen by the input's hash is made for every input: a thermal's or moire's block goes out as hundreds of SOLID trapezoids (the geometry it needs anyway, so an exact box from its primitives would save nothing here) and is read back; the two reads are a third of the time (most of it the line reader and the groups' values), the write a sixth (the numbers' formatting), the aperture's geometry 7%, libFuzzer's own a third: 1,130 to 1,160 inputs a second for a minute from the seeds (1,085 to 1,090 before, in the same minutes), 889 over ten minutes with the machine's cores all busy (810 before)"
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
    *) sed -n '2,29p' "$0" >&2; exit 2 ;;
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
  for name in "${names[@]}"; do
    if [ -n "${slow_reason[$name]:-}" ]; then echo "slow by nature: $name: ${slow_reason[$name]}"; fi
  done
  echo
  for input in $(find "$out/findings" -type f ! -name '*.txt' | sort); do
    echo "== $input"
    grep -m1 -E 'ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer|SUMMARY' "$input.txt" || true
  done
} >"$summary"
cat "$summary"
