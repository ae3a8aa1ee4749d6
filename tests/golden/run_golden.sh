# One golden picture: runs the game offscreen on a fresh data directory (seeded from PREFS when it
# exists), takes the screenshot at frame FRAMES and compares it with GOLDEN. ORVEX_UPDATE_GOLDEN=1
# writes the screenshot over the golden picture instead. Exits 77 (skipped) when offscreen drawing is
# not available here. A SERVICES file beside the script (<name>.services.json) sets the simulated services.
# usage: sh run_golden.sh ORVEX PNG_COMPARE SCRIPT PREFS GOLDEN SHOT FRAMES
orvex=$1 compare=$2 script=$3 prefs=$4 golden=$5 shot=$6 frames=$7
d=$(mktemp -d) || exit 1
trap 'rm -rf "$d"' EXIT
mkdir "$d/data" && { [ ! -f "$prefs" ] || cp "$prefs" "$d/data/prefs.json"; } || exit 1
mkdir -p "$(dirname "$shot")" && rm -f "$shot"
services="${script%.orvex}.services.json"
set --
[ ! -f "$services" ] || set -- --services "$services"
SDL_VIDEODRIVER=offscreen "$orvex" --quiet --data-dir "$d/data" --script "$script" --frames "$frames" \
    --screenshot "$shot" "$@" 2>"$d/err"
rc=$?
if [ $rc -ne 0 ]; then
    cat "$d/err" >&2
    if grep -q "no window for the screenshot" "$d/err"; then
        echo "offscreen drawing is not available: skipped" >&2
        exit 77
    fi
    exit $rc
fi
if [ -n "$ORVEX_UPDATE_GOLDEN" ]; then
    cp "$shot" "$golden" && echo "golden picture written: $golden"
    exit $?
fi
if [ ! -f "$golden" ]; then
    echo "missing $golden (ORVEX_UPDATE_GOLDEN=1 writes it from $shot)" >&2
    exit 1
fi
"$compare" "$shot" "$golden" || { echo "the screenshot is $shot" >&2; exit 1; }
