#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, then fetches Box2D's
# source package (see third_party/box2d/README.md) unless it is cached already.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(cmake g++ make pkg-config libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpugixml-dev
      nlohmann-json3-dev libgif-dev libcurl4-openssl-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei
      clang libclang-rt-dev)
# apt-get source unpacks with dpkg-source; CMake applies our Box2D patch with patch.
pkgs+=(dpkg-dev patch)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

# Box2D 2.4.1 from Debian's own source package, built with our patch by CMake
# (third_party/box2d/box2d.cmake). The deb-src line and apt's lists live in a temporary folder used
# by these two commands only: the machine's apt configuration is read for nothing and changed in
# nothing. apt checks the archive's signature and every file's hash. When this fails the build
# uses the system library (same results, slower) and says so.
box2d_version=2.4.1
box2d_cache=build/box2d-src
fetch_box2d() {
  [ -f "$box2d_cache/box2d-$box2d_version/src/dynamics/b2_world.cpp" ] && return 0
  local codename="" id=""
  if [ -r /etc/os-release ]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    id=$(. /etc/os-release && echo "${ID:-}")
  fi
  if [ "$id" != debian ] || [ -z "$codename" ]; then
    echo "Box2D source: not a Debian system; the build will use the system library." >&2
    return 1
  fi
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -r "$keyring" ] || { echo "Box2D source: no $keyring; the build will use the system library." >&2; return 1; }
  local tmp
  tmp=$(mktemp -d)
  # apt downloads as its own user when run as root: let it write here.
  [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1 && chown _apt "$tmp"
  mkdir -p "$tmp/lists/partial" "$tmp/cache/archives/partial" "$tmp/parts" "$tmp/src"
  [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1 && chown -R _apt "$tmp/lists" "$tmp/cache" "$tmp/src"
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main" >"$tmp/sources.list"
  local apt_opts=(-o Dir::Etc::SourceList="$tmp/sources.list" -o Dir::Etc::SourceParts="$tmp/parts"
                  -o Dir::State::Lists="$tmp/lists" -o Dir::Cache="$tmp/cache" -o Debug::NoLocking=1)
  local ok=0
  if apt-get -qq "${apt_opts[@]}" update &&
     (cd "$tmp/src" && apt-get -qq "${apt_opts[@]}" source box2d >/dev/null) &&
     [ -f "$tmp/src/box2d-$box2d_version/src/dynamics/b2_world.cpp" ]; then
    mkdir -p "$box2d_cache"
    rm -rf "$box2d_cache/box2d-$box2d_version"
    mv "$tmp/src/box2d-$box2d_version" "$box2d_cache/"
    echo "Box2D source: fetched box2d $box2d_version into $box2d_cache"
  else
    echo "Box2D source: could not fetch Debian's box2d $box2d_version; the build will use the system library." >&2
    ok=1
  fi
  rm -rf "$tmp"
  return $ok
}
fetch_box2d || true
