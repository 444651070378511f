#!/bin/sh
# Render src/resources/icon.svg into src/resources/veldorin.ico
# (16, 32, 48 and 256 px, 32-bit with alpha).
#
# Needs rsvg-convert (librsvg) and ImageMagick "convert". Installs nothing.
# No fonts: the icon is shapes only.
#
# ImageMagick stores the 256 px image PNG-compressed (Vista and later) and
# the smaller ones as plain BMP images, which older Windows can read.
# The 16 px image uses the SVG's pixel-aligned "small" scroll instead of
# the detailed one, which would blur into a smudge at that size.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
res="$here/../src/resources"
svg="$res/icon.svg"
out="$res/veldorin.ico"

die() { echo "make-icon: $*" >&2; exit 1; }

for tool in rsvg-convert convert identify; do
    command -v "$tool" >/dev/null 2>&1 || die "'$tool' not found (needs librsvg2-bin, imagemagick)"
done
[ -f "$svg" ] || die "$svg not found"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

cat >"$tmp/small.css" <<'EOF'
.full { display: none; }
.small { display: inline; }
EOF

rsvg-convert -w 16 -h 16 -s "$tmp/small.css" "$svg" -o "$tmp/16.png" \
    || die "rsvg-convert failed (16 px)"
for size in 32 48 256; do
    rsvg-convert -w $size -h $size "$svg" -o "$tmp/$size.png" \
        || die "rsvg-convert failed ($size px)"
done

# -strip keeps dates out of the embedded PNG, so the output is reproducible.
convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" "$tmp/256.png" \
    -strip "$tmp/veldorin.ico"

sizes=$(identify -format '%w ' "$tmp/veldorin.ico")
[ "$sizes" = "16 32 48 256 " ] || die "unexpected image sizes in icon: $sizes"

mv "$tmp/veldorin.ico" "$out"
echo "make-icon: wrote $out (sizes $sizes- $(wc -c <"$out") bytes)"
