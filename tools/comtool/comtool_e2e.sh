#!/bin/sh
# comtool against a printersim program: info, print (stored byte-identical, printing),
# files, thumbnail (and none), and a failure's exit code. Usage: comtool_e2e.sh PRINTERSIM COMTOOL
set -eu
SIM=$1
TOOL=$2
WORK=$(mktemp -d)
PID=
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir "$WORK/store"
"$SIM" --address 127.0.0.3 --port 0 --lifetime 60 --store "$WORK/store" \
       --port-file "$WORK/port" >/dev/null &
PID=$!
i=0
while [ ! -s "$WORK/port" ]; do
    i=$((i + 1))
    [ $i -gt 600 ] && { echo "printersim did not start"; exit 1; }
    sleep 0.05  # pacing, 30 s at most
done
PORT=$(cat "$WORK/port")
fail() { echo "FAILED: $*"; exit 1; }

"$TOOL" tcp 127.0.0.3 "$PORT" info > "$WORK/info"
grep -qx "type: Sim Printer" "$WORK/info" || fail "info: $(cat "$WORK/info")"
grep -qx "protocol: 2.0" "$WORK/info" || fail "info protocol"

# A 2 MB print file made here, with every byte value in it.
LC_ALL=C awk 'BEGIN { for (i = 0; i < 2097152; i++) printf "%c", (i * 7 + int(i / 256)) % 256 }' \
    > "$WORK/part.gx"
[ "$(wc -c < "$WORK/part.gx")" -eq 2097152 ] || fail "fixture size"
"$TOOL" tcp 127.0.0.3 "$PORT" print "$WORK/part.gx" 0:/user/part.gx > "$WORK/print"
grep -qx "progress 100% 0.0 KB/s" "$WORK/print" || fail "print progress"
cmp "$WORK/part.gx" "$WORK/store/part.gx" || fail "stored file differs"

"$TOOL" tcp 127.0.0.3 "$PORT" status > "$WORK/status"
grep -qx "status: BUILDING_FROM_SD" "$WORK/status" || fail "status: $(cat "$WORK/status")"
grep -qx "file: 0:/user/part.gx" "$WORK/status" || fail "status file"

"$TOOL" tcp 127.0.0.3 "$PORT" files > "$WORK/files"
grep -qx "0:/user/part.gx" "$WORK/files" || fail "files: $(cat "$WORK/files")"

"$TOOL" tcp 127.0.0.3 "$PORT" thumb 0:/user/part.gx "$WORK/thumb.png" >/dev/null
[ "$(head -c 4 "$WORK/thumb.png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] || fail "thumb"

"$TOOL" tcp 127.0.0.3 "$PORT" abort >/dev/null || fail "abort"
"$TOOL" tcp 127.0.0.3 "$PORT" status | grep -qx "status: READY" || fail "after abort"

# A file the printer has no picture for: length 0, an empty picture, not a failure.
"$TOOL" tcp 127.0.0.3 "$PORT" thumb 0:/user/none.gx "$WORK/none" > "$WORK/none.out" \
    || fail "thumb of a file without a picture failed"
grep -qx "thumbnail: 0 bytes" "$WORK/none.out" || fail "no picture: $(cat "$WORK/none.out")"
[ ! -s "$WORK/none" ] || fail "a picture for a file without one"

# A failure: a code and its text, non-zero exit.
kill "$PID"
wait "$PID" 2>/dev/null || true
PID=
if "$TOOL" tcp 127.0.0.3 "$PORT" status 2> "$WORK/err"; then
    fail "status of a stopped printer succeeded"
fi
grep -q "error 9: access printer timeout" "$WORK/err" || fail "error text: $(cat "$WORK/err")"
echo "comtool end to end: ok"
