#!/bin/sh
# Render src/resources/banner.svg to src/resources/banner.gif (553x242).
#
# Needs rsvg-convert (librsvg) and ImageMagick "convert". Installs nothing.
# Fonts, found through fontconfig (Debian packages in brackets):
#   DejaVu Sans Bold  - title and heading      [fonts-dejavu-core]
#   Liberation Sans   - message and key hints  [fonts-liberation]
#   Z003              - "Bonne fin de journée" [fonts-urw-base35]
# A missing font would be silently replaced by fontconfig, so we check first.
#
# The GIF gets an undithered palette: the picture is mostly flat colours and
# dithering would speckle them. The flat colours are forced into the palette
# so the red ground stays exactly RGB(192,0,0), like the picture box.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
res="$here/../src/resources"
svg="$res/banner.svg"
out="$res/banner.gif"
width=553
height=242

die() { echo "make-banner: $*" >&2; exit 1; }

for tool in rsvg-convert convert identify fc-list; do
    command -v "$tool" >/dev/null 2>&1 || die "'$tool' not found (needs librsvg2-bin, imagemagick, fontconfig)"
done

need_font() {
    # $1 = fontconfig pattern, $2 = Debian package
    [ -n "$(fc-list "$1" family)" ] || die "font '$1' not found (install $2)"
}
need_font "DejaVu Sans:style=Bold" fonts-dejavu-core
need_font "Liberation Sans:style=Regular" fonts-liberation
need_font "Liberation Sans:style=Bold" fonts-liberation
need_font "Z003" fonts-urw-base35

[ -f "$svg" ] || die "$svg not found"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

rsvg-convert --width=$width --height=$height "$svg" -o "$tmp/banner.png" \
    || die "rsvg-convert failed"

# Palette: the colours of the drawing's flat areas plus the best 230 others.
convert "$tmp/banner.png" -alpha off +dither -colors 230 -unique-colors "$tmp/q.png"
convert "$tmp/q.png" \
    xc:'#c00000' xc:'#ff8c00' xc:'#ffb347' xc:'#ffb300' xc:'#2a0600' \
    xc:'#7a0000' xc:'#fff6e8' xc:'#a80000' xc:'#ffc41f' xc:'#e09c00' \
    xc:'#3a1a00' xc:'#fff7e4' xc:'#2a1a14' xc:'#8a0000' \
    +append -unique-colors "$tmp/palette.png"

convert "$tmp/banner.png" -alpha off +dither -remap "$tmp/palette.png" \
    -strip "$tmp/banner.gif"

size=$(identify -format '%wx%h' "$tmp/banner.gif")
[ "$size" = "${width}x${height}" ] || die "unexpected size $size"
ground=$(convert "$tmp/banner.gif" -format '%[pixel:p{5,235}]' info:)
[ "$ground" = "srgb(192,0,0)" ] || die "red ground came out as $ground"

mv "$tmp/banner.gif" "$out"
echo "make-banner: wrote $out ($size, $(wc -c <"$out") bytes)"
