#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, freetype, SDL2_ttf, Bullet) with emscripten from
# Debian's source packages into PREFIX, once: a library whose stamp file is there is not built again.
# The sources come through an APT configuration of our own with deb-src lines, so the system's
# sources stay as they are. Header-only libraries (GLM, nlohmann-json, stb, CLI11) come from the
# system's include folder.
#   tools/web/build-deps.sh PREFIX
set -euo pipefail
prefix="$(realpath -m "$1")"
work="$prefix/.work"
mkdir -p "$prefix" "$work"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# name of the source package, folder pattern it unpacks into, stamp
packages=(libsdl2 freetype libsdl2-ttf bullet)

fetch_sources() {
  local apt="$work/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  local suites="bookworm bookworm-updates"
  # Same mirror and release as the system's own lists.
  cat >"$apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/parts";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
CONF
  export APT_CONFIG="$apt/apt.conf"
  [ -n "$(ls "$apt/lists" | grep -i sources || true)" ] || apt-get update -q >/dev/null
  local pkg
  for pkg in "$@"; do
    (cd "$work" && apt-get source -q "$pkg" >"$work/$pkg.fetch.log" 2>&1) || {
      echo "web: could not fetch the source package $pkg (see $work/$pkg.fetch.log)" >&2
      exit 1
    }
  done
}

source_dir() {  # the unpacked folder of source package $1
  local pattern="$2"
  find "$work" -maxdepth 1 -type d -name "$pattern" | sort | tail -n 1
}

cmake_build() {  # folder, log name, extra cmake arguments...
  local src="$1" name="$2"
  shift 2
  local out="$work/build-$name"
  rm -rf "$out"
  if ! { emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
           -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$out" -j "$jobs" && cmake --install "$out"; } >"$work/$name.build.log" 2>&1; then
    echo "web: building $name failed; the end of $work/$name.build.log:" >&2
    tail -n 30 "$work/$name.build.log" >&2
    exit 1
  fi
}

needed=()
for pkg in "${packages[@]}"; do
  [ -f "$prefix/.built-$pkg" ] || needed+=("$pkg")
done
[ ${#needed[@]} -eq 0 ] && exit 0
echo "web: building ${needed[*]} for the browser into $prefix (once)" >&2
fetch_sources "${needed[@]}"

for pkg in "${needed[@]}"; do
  case "$pkg" in
    libsdl2)
      cmake_build "$(source_dir "$pkg" 'libsdl2-2*')" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
      ;;
    freetype)
      cmake_build "$(source_dir "$pkg" 'freetype-2*')" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
      ;;
    libsdl2-ttf)
      cmake_build "$(source_dir "$pkg" 'libsdl2-ttf-2*')" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_INSTALL=ON
      ;;
    bullet)
      cmake_build "$(source_dir "$pkg" 'bullet-3*')" bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
        -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
      ;;
  esac
  touch "$prefix/.built-$pkg"
done
