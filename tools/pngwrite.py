"""The one PNG writer of the picture scripts in tools/: 8-bit RGBA, no filtering, deflate level 9,
so that a script run again writes the same bytes."""
import struct
import zlib


def _chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def write_rows(path, width, height, rows):
    """Writes `rows`: the RGBA bytes of each row, top to bottom."""
    raw = b''.join(b'\x00' + bytes(row) for row in rows)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                  _chunk(b'IDAT', zlib.compress(raw, 9)) + _chunk(b'IEND', b''))


def png_from_bytes(path, width, height, pixels):
    """`pixels`: width * height * 4 RGBA values, row after row."""
    write_rows(path, width, height, (pixels[y * width * 4:(y + 1) * width * 4] for y in range(height)))


def png_from_function(path, width, height, pixel):
    """`pixel(x, y)`: the RGBA tuple of each pixel."""
    write_rows(path, width, height,
               (b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)))
