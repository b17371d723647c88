#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# as a new user would: from a home folder without a bank, which must then get
# a copy of the installed sample bank in its data folder.
#   install_test.sh BUILDDIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
mkdir -p "$home"

cmake --install "$build" --prefix "$prefix" >/dev/null
app=example.corvantis.Corvantis
for f in bin/varnex_pro bin/varnex_bank share/corvantis/bank/varnex09.mdb share/applications/$app.desktop \
         share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/$app.svg \
         share/icons/hicolor/48x48/apps/$app.png share/man/man1/varnex_pro.1.gz share/man/man1/varnex_bank.1.gz; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$prefix/bin/varnex_pro" --version | grep -qx "Corvantis 2.5.1" || { echo "wrong --version"; exit 1; }
"$prefix/bin/varnex_bank" check "$prefix/share/corvantis/bank/varnex09.mdb" >/dev/null

# The first start fills the data folder; the program is then ended.
data=$home/.local/share/Corvantis
( cd "$home" && env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$prefix/bin/varnex_pro" ) &
pid=$!
for _ in $(seq 1 100); do
  [ -f "$data/varnex09.mdb" ] && break
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -f "$data/varnex09.mdb" ] || { echo "the data folder was not filled: $data"; exit 1; }
ls "$data"/*.png >/dev/null || { echo "no exhibit pictures in $data"; exit 1; }
cmp -s "$prefix/share/corvantis/bank/varnex09.mdb" "$data/varnex09.mdb" || { echo "the copy differs from the sample"; exit 1; }
echo "installed, started, and the data folder $data filled"
