#!/usr/bin/env bash
# Takes a screenshot of the editor's main window with a file opened in it, on a private Xvfb
# display. Builds nothing: run scripts/build.sh first.
#
#   bash scripts/screenshot.sh [FILE] [OUTPUT.png] [ask|preview|new|properties]
#
# With "ask", a depth is changed and another file asked for, and the whole screen is taken with
# the unsaved-changes question in front of the window. With "preview", the preview window of the
# first pair is opened from the menu and taken instead of the main window. With "new" or
# "properties", the dialog "New icon file" or "Icon file properties" is opened from the menu and
# taken alone.
# FILE defaults to samples/sample.aif, OUTPUT to docs/main-window-en.png. The editor speaks the
# language of the caller's locale (LC_ALL=ru_RU.UTF-8 for Russian). It runs with a
# temporary program folder, so the user's settings and working files are not touched. When
# xdotool is there, the first bitmap of the list is selected before the picture is taken.
set -euo pipefail
cd "$(dirname "$0")/.."

file=$(realpath "${1:-samples/sample.aif}")
output=${2:-docs/main-window-en.png}
bin=${PIXMORA_BIN_DIR:-build/bin}
# The window's title names the project's version, which CMakeLists.txt holds.
title="Pixmora $(sed -n 's/^project(Pixmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

# Its tools come from Debian's packages: install the missing ones.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v import >/dev/null || need+=(imagemagick)
command -v xwininfo >/dev/null || need+=(x11-utils)
command -v xdotool >/dev/null || need+=(xdotool)
if ((${#need[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
[ -x "$bin/Pixmora" ] || { echo "screenshot.sh: $bin/Pixmora is missing (run scripts/build.sh)" >&2; exit 1; }
[ -f "$file" ] || { echo "screenshot.sh: $file does not exist" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number: the first without a lock file.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
screen=640x560
case "${3:-}" in new | properties) screen=1024x768 ;; esac
Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

PIXMORA_PROGRAM_FOLDER="$work/program" QT_QPA_PLATFORM=xcb "$bin/Pixmora" "$file" >/dev/null 2>&1 &
pids+=($!)

# The open is done when the list has been filled: wait for the working BMPs to settle (a .mif is
# read in process and writes none).
if [[ "${file,,}" != *.mif ]]; then
    for _ in $(seq 100); do
        if [ -d "$work/program/PictureTemp" ] && ls "$work/program/PictureTemp/"*.bmp >/dev/null 2>&1; then break; fi
        sleep 0.1
    done
fi
sleep 1.5

# The title names the open file: "NAME - Pixmora VERSION".
window=$(xdotool search --name "$title\$" | head -n 1)
geometry=$(xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF}
    END {printf "%dx%d+%d+%d", w, h, x, y}')

if command -v xdotool >/dev/null; then
    # The first line of the bitmap list, just below the menu bar.
    menu=$(( $(echo "$geometry" | sed 's/^[0-9]*x\([0-9]*\).*/\1/') - 426 ))
    xdotool mousemove --window "$window" 60 $((menu + 12)) click 1
    xdotool mousemove 0 0
    sleep 1
    if [ "${3:-}" = "ask" ]; then
        # "Monochrome 1 Bpp" (the first depth button), then the tool bar's first button.
        xdotool mousemove --window "$window" 300 $((menu + 29)) click 1
        sleep 0.5
        xdotool mousemove --window "$window" 464 $((menu + 22)) click 1
        xdotool mousemove 0 0
        sleep 1.5
        geometry=640x560+0+0
    fi
    if [ "${3:-}" = "preview" ]; then
        # "Preview", chosen with the keys, which pass over disabled entries: after "New icon
        # file", "Open", "Save", "Icon file properties" (an icon file) or "Export icon as SVG" (a
        # scalable one) and the two PNG exports, the seventh.
        xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
        sleep 0.5
        for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
        xdotool key Return
        xdotool mousemove 0 0
        sleep 1
        preview=$(xdotool search --name '^(Preview|Просмотр)$' | head -n 1)
        xdotool windowsize "$preview" 520 330
        sleep 1
        window=$preview
        geometry=$(xwininfo -id "$window" | awk '
            /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF}
            END {printf "%dx%d+%d+%d", w, h, x, y}')
    fi
    # The menu's entries: "New icon file" first, "Icon file properties" fourth.
    case "${3:-}" in
    new | properties)
        xdotool mousemove --window "$window" 20 $((menu - 10)) click 1
        sleep 0.5
        steps=1
        [ "$3" = properties ] && steps=4
        for _ in $(seq "$steps"); do xdotool key Down; done
        xdotool key Return
        xdotool mousemove 0 0
        sleep 1.5
        # The new file's UID and caption typed, as a user starts.
        if [ "$3" = new ]; then
            xdotool type --delay 20 0x0F00A1F0
            xdotool key Tab
            xdotool type --delay 20 Hello
            sleep 0.5
        fi
        # The editor's shown window that is not the main one (titles in Russian do not match
        # xdotool's patterns under every locale).
        dialog=
        for id in $(xdotool search --onlyvisible --pid "${pids[1]}" --name ''); do
            [ "$id" != "$window" ] && dialog=$id
        done
        geometry=$(xwininfo -id "$dialog" | awk '
            /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF}
            END {printf "%dx%d+%d+%d", w, h, x, y}')
        ;;
    esac
fi

mkdir -p "$(dirname "$output")"
import -window root -crop "$geometry" +repage "$output"
echo "screenshot.sh: wrote $output ($geometry)"
