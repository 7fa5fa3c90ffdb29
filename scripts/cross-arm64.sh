#!/usr/bin/env bash
# Builds the game, the room server and the tests for 64-bit ARM Linux and runs the tests under
# user-mode emulation (qemu).
#
# Usage: scripts/cross-arm64.sh [--bounded] [-j JOBS] [-- CTEST_ARGS...]
#   (default)  every test: the test programs run through qemu, and the tests that start the
#              game or the server from a shell script need the kernel to hand ARM64 programs to
#              qemu (binfmt_misc, registered here when the machine allows it; skipped otherwise)
#   --bounded  the platform and game logic test programs only (what scripts/test.sh runs)
#   -- ARGS    passed on to ctest, e.g. `-- -R Determinism`
#
# What it installs on the host: the cross compiler, its binutils and qemu-user-static (amd64
# packages; the install is simulated first and refused if apt would remove anything). The ARM64
# libraries are NOT installed into the host system: Debian's arm64 packages of every dependency
# are resolved by a private apt state (its own package lists and an empty status file), downloaded
# and unpacked into build/arm64-sysroot. The host's own packages cannot be touched that way, and
# no multiarch -dev package has to co-install with its amd64 twin (several cannot).
#
# The build checks for undefined behaviour (UndefinedBehaviorSanitizer, misaligned access included,
# stopping at the first report), as the host build does. AddressSanitizer stays on the host:
# its leak checker cannot run under qemu's user-mode emulation, and under emulation it would
# make the tests several times slower again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bounded=0
jobs="$(nproc)"
ctest_extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bounded) bounded=1 ;;
    -j) jobs="$2"; shift ;;
    -j*) jobs="${1#-j}" ;;
    --) shift; ctest_extra=("$@"); break ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) echo "cross-arm64: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Host tools (the project's own packages first: cmake, ninja, pkg-config, ccache).
bash scripts/setup.sh
host_tools=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static)
missing=()
for p in "${host_tools[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-arm64: installing ${missing[*]}"
  $SUDO apt-get update -qq
  plan="$($SUDO apt-get -s install --no-install-recommends -o APT::Get::Remove=false "${missing[@]}")"
  if grep -q '^Remv' <<<"$plan"; then
    echo "cross-arm64: apt would remove host packages to install ${missing[*]}; refusing:" >&2
    grep '^Remv' <<<"$plan" >&2
    exit 1
  fi
  $SUDO apt-get install -y -qq --no-install-recommends -o APT::Get::Remove=false "${missing[@]}"
fi

# The target's libraries: the arm64 builds of what scripts/packages.txt lists as libraries,
# with the C and C++ runtime's development files and the sanitizer's runtime.
target_packages=(libc6-dev libstdc++-12-dev libubsan1
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libbullet-dev librecast-dev libenet-dev libsqlite3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev)
apt_dir="$root/build/arm64-apt"
sysroot="$root/build/arm64-sysroot"
stamp="$sysroot/.packages"
wanted="$(printf '%s\n' "${target_packages[@]}" | sort | tr '\n' ' ')"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "cross-arm64: unpacking the arm64 libraries into $sysroot"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/cache"
  : >"$apt_dir/status"
  apt_opts=(-o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::State::status="$apt_dir/status" -o Dir::State::extended_states="$apt_dir/extended_states"
    -o Dir::Cache="$apt_dir/cache" -o Dir::Cache::archives="$apt_dir/archives"
    -o Debug::NoLocking=1)
  apt-get "${apt_opts[@]}" update -qq
  apt-get "${apt_opts[@]}" install -y -qq --download-only --no-install-recommends "${target_packages[@]}" >/dev/null
  rm -rf "$sysroot"
  # The merged /usr layout of a Debian 12 system: /lib is usr/lib, as the linker scripts expect.
  mkdir -p "$sysroot/usr/lib" "$sysroot/usr/bin" "$sysroot/usr/sbin"
  for d in lib bin sbin; do ln -s "usr/$d" "$sysroot/$d"; done
  for deb in "$apt_dir"/archives/*.deb; do
    dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$sysroot"
  done
  # Absolute links (libfoo.so -> /lib/...) would point into the host: make them relative.
  find "$sysroot" -type l -lname '/*' | while read -r link; do
    ln -sfr "$sysroot$(readlink "$link")" "$link"
  done
  echo "$wanted" >"$stamp"
fi

# Configure and build. The flags replace the toolchain file's defaults, so they repeat its
# -ffp-contract=off (see there).
flags="-ffp-contract=off -fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
build="$root/build/arm64"
start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-aarch64.cmake" -DARENA_ARM64_SYSROOT="$sysroot" \
  -DARENA_SANITIZE=OFF -DARENA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs"
echo "cross-arm64: build took $(($(date +%s) - start)) s"

# Run. The test programs start through CMAKE_CROSSCOMPILING_EMULATOR; the dynamic loader and the
# libraries come from the sysroot (QEMU_LD_PREFIX also serves programs that tests start).
export QEMU_LD_PREFIX="$sysroot"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The tests that run the game or the server from a shell script, and the layering check.
script_tests='^(Flow_|Playtest_|Arena_|Readme_|Online_TwoInstances|Layering_)'
# Test programs that start the room server program themselves.
spawning_tests='^ArenaServerProgram[.]'
# These fault under emulation inside the code that llvmpipe (Mesa's software GL) compiles at run
# time for ARM64 (the program counter is in that generated code, with and without llvmpipe's
# threads, for every emulated CPU model); they pass on the host. Multisampling and the showcase's
# widgets are the shader variants that do it.
emulation_faults='^(OffscreenTest[.]AntiAliasing_SoftensATiltedEdge|Samples/RenderTexturePicture[.]ShowsWhatTheWindowCameraShows/Samples4 .*|OffscreenTest[.]QualityZeroAndFive_DrawDifferentPictures|ui[.]ShowcasePixelTest[.]DrawsTheWidgetsWhereTheLayoutPutsThem)$'
exclude="$emulation_faults"
[ "$bounded" = 1 ] && exclude="$exclude|$script_tests"

# Programs that tests start need the kernel to hand ARM64 programs to qemu (binfmt_misc).
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/qemu-aarch64" ]; then
  if [ ! -e "$binfmt/register" ]; then $SUDO mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true; fi
  if [ -e "$binfmt/register" ]; then
    $SUDO sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $binfmt/register" 2>/dev/null || true
  fi
fi
if [ ! -e "$binfmt/qemu-aarch64" ]; then
  echo "cross-arm64: this machine cannot hand ARM64 programs to qemu (binfmt_misc): the tests that start programs are skipped"
  exclude="$exclude|$script_tests|$spawning_tests"
fi

start=$(date +%s)
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900 -E "$exclude" "${ctest_extra[@]}" || status=$?
echo "cross-arm64: tests under emulation took $(($(date +%s) - start)) s"
exit "$status"
