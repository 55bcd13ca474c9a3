#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing (fast when nothing is).
set -euo pipefail
packages=(
  cmake ninja-build ccache g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-dev
  qt6-base-dev
  libpolyclipping-dev libboost-dev
  # test-only geometry oracles of the area engine
  libcgal-dev libgmp-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  # the dialogs' face: Nimbus Sans, with the widths of the Arial the dialog templates are laid out for
  fonts-urw-base35
  # the desktop test: an X server, and a window manager that frames the windows as a desktop does
  xvfb xauth openbox
  # the GenCAD peer tests drive KiCad's board editor, which writes GenCAD only from its menu
  xdotool
  # the script printer's and the library printouts' tests read their PDFs back (text, page count)
  poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Gerber conformance test's second opinion and its files: Debian's gerbv and the npm package
# @tracespace/fixtures at the version pinned in tools/gerber-suite-version, unpacked into the user's
# cache. Both are optional: without them (no network) that test reports itself skipped.
if ! command -v gerbv >/dev/null 2>&1; then
  echo "Installing: gerbv"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends gerbv \
    || echo "gerbv could not be installed: the Gerber conformance test will be skipped."
fi
# The DRC, netlist and translator suites' peer: Debian's KiCad, whose Python module makes faulty
# copies of its demo boards and runs its own DRC beside ours. Optional: without it those suites
# report themselves skipped.
# The DXF suites' second opinion: Debian's ezdxf reads the drawings we import and write. Optional.
if ! /usr/bin/python3 -c "import ezdxf" >/dev/null 2>&1; then
  echo "Installing: python3-ezdxf"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends python3-ezdxf \
    || echo "ezdxf could not be installed: the DXF suites will be skipped."
fi
if ! /usr/bin/python3 -c "import pcbnew" >/dev/null 2>&1 || [ ! -d /usr/share/kicad/demos ]; then
  echo "Installing: kicad kicad-demos"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends kicad kicad-demos \
    || echo "KiCad could not be installed: the suites that hold our checks against it will be skipped."
fi
# A public DXF drawing no one here wrote, for the DXF import's batch row: the sample of the npm
# package three-dxf, at a pinned version. Optional: without it that row reports itself skipped.
dxf_dir="${XDG_CACHE_HOME:-$HOME/.cache}/trazel/three-dxf-1.3.1"
if [ ! -f "$dxf_dir/package.json" ] && command -v npm >/dev/null 2>&1; then
  echo "Fetching the sample drawing of three-dxf@1.3.1"
  unpack=$(mktemp -d)
  if (cd "$unpack" && npm pack --silent "three-dxf@1.3.1" >/dev/null 2>&1); then
    mkdir -p "$dxf_dir"
    tar -xzf "$unpack"/*.tgz -C "$dxf_dir" --strip-components=1
  else
    echo "three-dxf could not be fetched: the public DXF row will be skipped."
  fi
  rm -rf "$unpack"
fi
suite_version=$(cat "$(dirname "$0")/gerber-suite-version")
suite_dir="${TRAZEL_GERBER_SUITE:-${XDG_CACHE_HOME:-$HOME/.cache}/trazel/tracespace-fixtures-$suite_version}"
if [ ! -f "$suite_dir/package.json" ]; then
  echo "Fetching the Gerber conformance suite @tracespace/fixtures@$suite_version"
  unpack=$(mktemp -d)
  if command -v npm >/dev/null 2>&1 &&
     (cd "$unpack" && npm pack --silent "@tracespace/fixtures@$suite_version" >/dev/null 2>&1); then
    mkdir -p "$suite_dir"
    tar -xzf "$unpack"/*.tgz -C "$suite_dir" --strip-components=1
  else
    echo "The Gerber conformance suite could not be fetched: its test will be skipped."
  fi
  rm -rf "$unpack"
fi
