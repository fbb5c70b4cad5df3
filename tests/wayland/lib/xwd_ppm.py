"""An X window dump (`xwd -root`, 24 or 32 bits a pixel, TrueColor) as a P6
picture, for shot.py's questions about the screen of KWin nested on Xvfb.

  xwd_ppm.py IN.xwd OUT.ppm
"""
import struct
import sys

src, dst = sys.argv[1], sys.argv[2]
with open(src, "rb") as f:
    data = f.read()
# 25 header fields of 32 bits, most significant byte first.
(header_size, _version, _format, _depth, width, height, _xoff, byte_order, _unit, _bit_order,
 _pad, bpp, bytes_per_line, _class, red, green, blue, _bits, _entries, ncolors,
 *_rest) = struct.unpack(">25I", data[:100])
if bpp not in (24, 32) or (red, green, blue) != (0xFF0000, 0xFF00, 0xFF):
    sys.exit(f"{src}: not a 24-bit TrueColor dump ({bpp} bits a pixel)")
start = header_size + 12 * ncolors
step = bpp // 8
# Rows without their padding, then each colour taken with a stride.
rows = b"".join(data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
                for y in range(height))
r, g, b = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
out = bytearray(width * height * 3)
out[0::3], out[1::3], out[2::3] = rows[r::step], rows[g::step], rows[b::step]
with open(dst, "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(out))
