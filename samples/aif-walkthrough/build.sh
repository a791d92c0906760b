#!/bin/sh
# Builds hello.aif from hello.rss and its bitmaps, in the folder this script is in, as a
# project's build would: bmconv packs the pictures and masks, aiftool makes the icon file.
# bmconv and aiftool are looked up on PATH (build/bin after a build, PREFIX/bin once installed).
set -e
cd "$(dirname "$0")"

# Pictures in 4096 colours, masks in black and white, each mask right after its picture.
bmconv hello.mbm -c12context_pane_icon.bmp -1context_pane_icon_mask.bmp -c12list_icon.bmp -1list_icon_mask.bmp
aiftool hello hello.mbm
