#!/usr/bin/env bash
# The layout check on small trees of its own: a tree that keeps the rules passes, and
# each wrong include fails the check with its file, line and reason.
set -euo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/check_layout.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A shell, a view, a kit widget, a printer area with its entry header, a dialog that uses
# it, a manager, and a test beside them; every include as the rules want: folders named, a
# header beside its file, another library's header, a test kit's header, the widget
# headers back/ may use, only allowed areas, and the shell reaching past an entry header.
# Beside it a layered library: each folder includes by bare name only the folders below
# it, and another library's header that shares a bare name with one of its own is no edge.
good_tree() { # dir
  local t=$1
  mkdir -p "$t/graph/src/render" "$t/graph/src/model" "$t/graph/src/scene" "$t/graph/src/edit"
  printf '#pragma once\n#include "Scene.h"\n' >"$t/graph/src/edit/Command.h"
  printf '#pragma once\n#include "base/Singleton.h"\n' >"$t/graph/src/render/Singleton.h"
  printf '#pragma once\n#include "Singleton.h"\n#include <GL/gl.h>\n' >"$t/graph/src/render/Shader.h"
  printf '#include "Model.h"\n#include "Shader.h"\n#include "base/Scene.h"\n' >"$t/graph/src/model/Model.cpp"
  printf '#pragma once\n' >"$t/graph/src/model/Model.h"
  printf '#pragma once\n#include "Model.h"\n#include "Shader.h"\n' >"$t/graph/src/scene/Scene.h"
  mkdir -p "$t/app/src/back/base" "$t/app/src/view" "$t/app/src/kit" "$t/app/src/printer" \
    "$t/app/src/online" "$t/app/tests/view"
  printf '#include "view/View.h"\n#include "printer/CtrlDlg.h"\n' >"$t/app/src/MainWindow.h"
  printf '#pragma once\n#include <QWidget>\n#include "back/base/Utils.h"\n' >"$t/app/src/kit/Btn.h"
  printf '#pragma once\n#include "kit/Btn.h"\n' >"$t/app/src/printer/ConnectMgr.h"
  printf '#pragma once\n#include "ConnectMgr.h"\n' >"$t/app/src/printer/CtrlDlg.h"
  printf '#include "printer/ConnectMgr.h"\n#include "kit/Btn.h"\n' >"$t/app/src/online/Dlg.cpp"
  printf '#pragma once\n#include <QString>\n' >"$t/app/src/back/base/Utils.h"
  printf '#include "back/base/Utils.h"\n#include "Utils.h"\n#include <QStyle>\n#include <QtWidgets/QApplication>\n#include "zqmesh/Mesh.h"\n' \
    >"$t/app/src/back/base/Utils.cpp"
  printf '#pragma once\n#include <QWidget>\n' >"$t/app/src/view/View.h"
  printf '#include "View.h"\n#include "back/base/Utils.h"\n#include "kit/Btn.h"\n#include <QPushButton>\n' \
    >"$t/app/src/view/View.cpp"
  printf '#include "view/View.h"\n#include "ViewTestKit.h"\n#include "MainWindow.h"\n' >"$t/app/tests/view/test_View.cpp"
  printf '#pragma once\n' >"$t/app/tests/ViewTestKit.h"
}

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

good_tree "$scratch/good"
if ! out=$("$check" "$scratch/good" 2>&1); then
  fail "a tree that keeps the rules: $out"
elif [ "$out" != "layout: ok" ]; then
  fail "a tree that keeps the rules says: $out"
fi

# file | include line added at its end | what the check must say after "file:line: "
cases=(
  'app/src/view/View.cpp|#include "Utils.h"|include lacks its folder: "Utils.h"'
  'app/tests/view/test_View.cpp|#include "View.h"|include lacks its folder: "View.h"'
  'app/src/back/base/Utils.cpp|#include "view/View.h"|back/ includes a header outside back/: "view/View.h"'
  'app/src/back/base/Utils.cpp|#include "../../view/View.h"|back/ includes a header outside back/: "../../view/View.h"'
  'app/src/back/base/Utils.cpp|  #  include "MainWindow.h"|back/ includes a header outside back/: "MainWindow.h"'
  'app/src/kit/Btn.h|#include "view/View.h"|kit/ includes a header outside back/: "view/View.h"'
  'app/src/view/View.cpp|#include "MainWindow.h"|view/ includes a header outside back/, files/, kit/, sidemenu/: "MainWindow.h"'
  'app/src/view/View.cpp|#include "printer/ConnectMgr.h"|view/ includes a header outside back/, files/, kit/, sidemenu/: "printer/ConnectMgr.h"'
  'app/src/online/Dlg.cpp|#include "printer/CtrlDlg.h"|online/ includes a header of printer/ that is not one of its entry headers (ConnectMgr.h): "printer/CtrlDlg.h"'
  'app/src/back/base/Utils.h|#include <QPushButton>|back/ includes a widget or OpenGL header: <QPushButton>'
  'app/src/back/base/Utils.cpp|#include <QtOpenGL/QGLWidget>|back/ includes a widget or OpenGL header: <QGLWidget>'
  'graph/src/model/Model.cpp|#include "Scene.h"|model/ is below scene/: "Scene.h"'
  'graph/src/model/Model.h|  # include "Scene.h"|model/ is below scene/: "Scene.h"'
  'graph/src/render/Shader.h|#include "Model.h"|render/ is below model/: "Model.h"'
  'graph/src/scene/Scene.h|#include "Command.h"|scene/ is below edit/: "Command.h"'
  'app/src/back/base/Utils.cpp|#include <QWidget>|back/ includes a widget or OpenGL header: <QWidget>'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file include said <<<"$c"
  n=$((n + 1))
  tree="$scratch/case$n"
  good_tree "$tree"
  printf '%s\n' "$include" >>"$tree/$file"
  line=$(wc -l <"$tree/$file")
  if out=$("$check" "$tree" 2>&1); then
    fail "$include in $file passed: $out"
  elif ! grep -qxF "$file:$line: $said" <<<"$out"; then
    fail "$include in $file: expected \"$file:$line: $said\", got: $out"
  fi
done

[ $failures -eq 0 ] && echo "layout check: a good tree and ${#cases[@]} wrong includes as expected"
exit $((failures > 0))
