#!/bin/sh
# Installs the build folder given into a scratch prefix, as a user would with
# cmake --install, and checks the installed program: it starts, says the
# version given after the folder (the project's, from CMakeLists.txt), its
# usage names the installed guide, which is there, and not the source folder,
# and the installed examples replay from the documentation folder.
set -eu
build=$(cd "$1" && pwd -P)
expected_version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
docs=$(cd "$prefix/share/doc/kestron" && pwd -P)
fail() { echo "check-install: $*" >&2; exit 1; }
module=$(find "$prefix" -name kestron-window.so)
[ -n "$module" ] || fail "the figure module kestron-window.so is not installed"
paper=$(find "$prefix" -name kestron-paper.so)
[ -n "$paper" ] || fail "the PDF, SVG and PNG module kestron-paper.so is not installed"
for f in bin/kestron share/doc/kestron/LICENSE share/doc/kestron/README.md \
  share/doc/kestron/CHANGELOG.md share/doc/kestron/CONTRIBUTING.md share/doc/kestron/docs/guide.md \
  share/doc/kestron/docs/usage.md share/doc/kestron/docs/formats.md \
  share/doc/kestron/docs/performance.md share/doc/kestron/docs/reliability.md \
  share/doc/kestron/docs/images/first-session-screen.png \
  share/doc/kestron/docs/images/periodogram-screen.png share/doc/kestron/examples/first-session.txt; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
version=$("$prefix/bin/kestron" --version)
[ "$version" = "kestron $expected_version" ] || fail "--version says: $version"
usage=$("$prefix/bin/kestron" --help)
echo "$usage" | grep -qxF "The guide: docs/guide.md in the documentation folder, $docs;" ||
  fail "--help does not name the installed guide: $usage"
if echo "$usage" | grep -q "source folder"; then fail "--help names the source folder: $usage"; fi
# The answer files replay from the installed examples.
(cd "$prefix" && "$prefix/bin/kestron" < "$docs/examples/first-session.txt" >/dev/null 2>&1) ||
  fail "the installed program does not replay examples/first-session.txt"
# The same session with its figure named data.pdf writes a PDF file.
sed 's/^data\.ps$/data.pdf/' "$docs/examples/first-session.txt" > "$prefix/pdf-session.txt"
(cd "$prefix" && "$prefix/bin/kestron" < "$prefix/pdf-session.txt" >/dev/null 2>&1) ||
  fail "the installed program does not replay the session with data.pdf"
head -c 5 "$prefix/data.pdf" | grep -qxF "%PDF-" || fail "the installed program wrote no PDF file"
# The guide's session, run as the installed README says: from the
# documentation folder, strictly (a data file that cannot be found would end
# it with status 3). It writes the files that the same session writes from the
# source folder, byte for byte.
source=$(cd "$(dirname "$0")/../.." && pwd -P)
(cd "$docs" && SDL_VIDEODRIVER=offscreen "$prefix/bin/kestron" --strict \
  < examples/guide-session.txt >/dev/null 2>"$prefix/guide-errors") ||
  fail "the guide's session does not replay from $docs: $(cat "$prefix/guide-errors")"
mkdir "$prefix/from-source"
ln -s "$source/examples" "$prefix/from-source/examples"
(cd "$prefix/from-source" && SDL_VIDEODRIVER=offscreen "$build/kestron" \
  < examples/guide-session.txt >/dev/null 2>&1) || fail "the guide's session does not replay from the source folder"
while read -r name; do
  [ -s "$docs/$name" ] || fail "the guide's session wrote no $name in $docs"
  cmp -s "$docs/$name" "$prefix/from-source/$name" ||
    fail "$name written from $docs differs from the one written from the source folder"
done < "$source/examples/guide-session.files"
# Without the modules of its library folder the installed program loads none
# from the build it was installed from: the PDF file is refused.
rm "$paper" "$module"
(cd "$prefix" && "$prefix/bin/kestron" < "$prefix/pdf-session.txt" >"$prefix/out.txt" 2>&1) ||
  fail "the installed program without its modules does not end well"
grep -qF "the paper module kestron-paper.so is missing" "$prefix/out.txt" ||
  fail "the installed program without its modules found a paper module"
grep -qF "the window module kestron-window.so is missing" "$prefix/out.txt" ||
  fail "the installed program without its modules found a window module"
echo "check-install: installed and checked in $prefix"
