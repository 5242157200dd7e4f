#!/bin/sh
# "comtool serial PATH info" and "comtool serial PATH wipe" against the simulator on a
# pseudo-terminal: the printer's name comes back, and the EEPROM ends all 0xFF.
# Usage: serial_wipe.sh PRINTERSIM COMTOOL
sim="$1"
tool="$2"
dir=$(mktemp -d "${TMPDIR:-/tmp}/serialwipe.XXXXXX") || exit 1
"$sim" --serial --eeprom "$dir/eeprom.bin" --seconds 30 >"$dir/sim.out" 2>"$dir/sim.err" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
i=0
while [ ! -s "$dir/sim.out" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done  # pacing, 30 s at most
port=$(head -n 1 "$dir/sim.out")
[ -n "$port" ] || { echo "simulator printed no port"; cat "$dir/sim.err"; exit 1; }
# The EEPROM starts with data in it.
if [ "$(od -An -v -tx1 "$dir/eeprom.bin" | tr -s ' \n' '\n\n' | grep -cv '^ff$\|^$')" -eq 0 ]; then
  echo "simulator EEPROM already blank"; exit 1
fi
# The text protocol over the same port.
"$tool" serial "$port" info >"$dir/info.out" || { echo "info failed"; exit 1; }
grep -q "^name: Sim Printer$" "$dir/info.out" || { echo "info printed:"; cat "$dir/info.out"; exit 1; }
start=$(date +%s.%N)
"$tool" serial "$port" wipe || { echo "wipe failed"; exit 1; }
end=$(date +%s.%N)
kill "$pid"; wait "$pid" 2>/dev/null
bytes=$(od -An -v -tx1 "$dir/eeprom.bin" | tr -s ' \n' '\n\n' | grep -c '^ff$')
others=$(od -An -v -tx1 "$dir/eeprom.bin" | tr -s ' \n' '\n\n' | grep -v '^$' | grep -cv '^ff$')
echo "EEPROM: $bytes bytes 0xFF, $others other; wipe took $(awk "BEGIN { printf \"%.3f\", $end - $start }") s"
[ "$bytes" -eq 512 ] && [ "$others" -eq 0 ]
