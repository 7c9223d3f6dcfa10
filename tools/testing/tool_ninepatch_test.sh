#!/bin/sh
# The ninepatch command: what it reads from a skin, what it draws, and its
# exit codes (0 success, 1 not an image the library loads, or for info not
# a nine-patch image, 2 usage error).
. "$(dirname "$0")/test_rows.sh"

# Bytes from octal escapes; a little-endian 32-bit number.
bytes() { printf "$1"; }
le32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }

# A 5 x 5 top-down 32-bit BMP whose pixels come from a function of x and y.
bmp5() {
  bytes 'BM'; le32 154; le32 0; le32 54; le32 40; le32 5; le32 -5
  bytes '\001\000\040\000'; le32 0; le32 100; le32 0; le32 0; le32 0; le32 0
  for y in 0 1 2 3 4; do for x in 0 1 2 3 4; do "$1" "$x" "$y"; done; done
}
# Markers at (2, 0) and (0, 2): a 1 x 1 stretch range in the middle.
marked() {
  if { [ "$1" -eq 2 ] && [ "$2" -eq 0 ]; } || { [ "$1" -eq 0 ] && [ "$2" -eq 2 ]; }; then
    bytes '\000\000\000\377'
  elif [ "$1" -eq 0 ] || [ "$2" -eq 0 ] || [ "$1" -eq 4 ] || [ "$2" -eq 4 ]; then
    bytes '\000\000\000\000'
  else
    bytes '\012\024\036\377'
  fi
}
unmarked() { bytes '\012\024\036\377'; }
# A marker in the top row only: a stretch range across, none down.
across_only() {
  if [ "$1" -eq 2 ] && [ "$2" -eq 0 ]; then bytes '\000\000\000\377'; else unmarked; fi
}
bmp5 marked > "$work/skin.bmp"
bmp5 unmarked > "$work/plain.bmp"
bmp5 across_only > "$work/across.bmp"
printf 'not an image' > "$work/text.png"

row 0 'kind: nine pieces
image: 5 x 5, 32 bits per pixel
stretch: 1,1 - 2,2 (1 x 1)
content: 0,0 - 0,0 (0 x 0)
tile horizontally: no
tile vertically: no
pieces:
  centre: 1 x 1
  top: 1 x 1
  bottom: 1 x 1
  left: 1 x 1
  right: 1 x 1
  top-left: 1 x 1
  bottom-left: 1 x 1
  top-right: 1 x 1
  bottom-right: 1 x 1' ninepatch info "$work/skin.bmp"
no_err
row 1 '' ninepatch info "$work/text.png"
err 'text.png: not a PNG or BMP image'
row 1 '' ninepatch info "$work/plain.bmp"
err 'plain.bmp: no stretch markers'
row 1 '' ninepatch info "$work/missing.bmp"
row 2 '' ninepatch info
row 2 '' ninepatch render "$work/skin.bmp" "$work/out.png"
err 'render needs --size'
row 2 '' ninepatch render "$work/skin.bmp" "$work/out.png" --size 0x3
row 2 '' ninepatch render "$work/skin.bmp" "$work/out.png" --size 4by3

row 0 "$work/out.png: 4 x 3" ninepatch render "$work/skin.bmp" "$work/out.png" --size 4x3
# The PNG's header chunk: width 4, height 3, 8 bits, RGBA.
[ "$(od -A n -t x1 -j 16 -N 10 "$work/out.png" | tr -d ' \n')" = "00000004000000030806" ] ||
  fail "render wrote $(od -A n -t x1 -N 26 "$work/out.png")"
row 1 '' ninepatch render "$work/skin.bmp" "$work/no/such/out.png" --size 4x3
err 'out.png: No such file or directory'

# Images the library loads without stretch markers (none, or on one axis
# only) load as nine pieces and are drawn as the library draws them, with a
# warning. Both fill 3 x 3 with their inner colour, as the marked skin of
# the same colour does.
"$tool" ninepatch render "$work/skin.bmp" "$work/marked3.png" --size 3x3 > /dev/null
for image in plain across; do
  row 0 "$work/$image.png: 3 x 3" ninepatch render "$work/$image.bmp" "$work/$image.png" --size 3x3
  err "$image.bmp: not a nine-patch image by the library's test"
  cmp -s "$work/$image.png" "$work/marked3.png" || fail "$image.bmp was drawn unlike the library draws it"
done
# Drawn wider, the unmarked image's one piece (the bottom-right corner)
# sits at the right: the picture differs from the marked skin's.
"$tool" ninepatch render "$work/plain.bmp" "$work/plain4.png" --size 4x3 > /dev/null 2>&1 || fail "render 4x3"
! cmp -s "$work/plain4.png" "$work/out.png" || fail "the unmarked image was drawn as the marked skin"
row 1 '' ninepatch render "$work/text.png" "$work/x.png" --size 3x3
err 'text.png: not a PNG or BMP image'

finish
