#!/usr/bin/env bash
# Checks the application's layout rules and names every offending file and line:
#  - app/src is the one include root: a project include names its folder;
#  - managers under back/ include nothing of app/src outside back/, and no Qt
#    Widgets or OpenGL-module header beyond the few helpers that need one.
set -uo pipefail
cd "$(dirname "$0")/.."
src=app/src
qtinc=$(dirname "$(find /usr/include -maxdepth 3 -type d -name QtWidgets -print -quit 2>/dev/null)")
allowed=" QApplication QStyle QWidget QLabel QGLContext QComboBox QFrame QBoxLayout "
fail=0
while IFS=: read -r file line text; do
  inc=$(sed -n 's/.*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
  if [ -n "$inc" ]; then
    # Where the include lands: beside the file (a ../ spelling) or under the root.
    here=$(realpath -m --relative-to=. "$(dirname "$file")/$inc")
    root=$(realpath -m --relative-to=. "$src/$inc")
    if [ -f "$here" ] && [ "$here" != "$root" ] && [[ "$here" == $src/* ]]; then target=$here
    elif [ -f "$root" ]; then target=$root
    elif [[ "$inc" != */* ]]; then
      # A bare name of a header that lives in a folder of app/src.
      target=$(find "$src" -name "$inc" -print -quit)
      [ -n "$target" ] && { echo "$file:$line: include lacks its folder: \"$inc\""; fail=1; }
    else target=""  # another library's header
    fi
    if [[ "$file" == $src/back/* && -n "$target" && "$target" != $src/back/* ]]; then
      echo "$file:$line: back/ includes a header outside back/: \"$inc\""; fail=1
    fi
  elif [[ "$file" == $src/back/* ]]; then
    hdr=$(sed -n 's/.*#[[:space:]]*include[[:space:]]*<\(Qt[A-Za-z]*\/\)\{0,1\}\([^>]*\)>.*/\2/p' <<<"$text")
    if [ -n "$hdr" ] && { [ -e "$qtinc/QtWidgets/$hdr" ] || [ -e "$qtinc/QtOpenGL/$hdr" ]; } &&
       [[ "$allowed" != *" $hdr "* ]]; then
      echo "$file:$line: back/ includes a widget or OpenGL header: <$hdr>"; fail=1
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' $src app/tests --include='*.h' --include='*.cpp')
[ $fail -eq 0 ] && echo "layout: ok"
exit $fail
