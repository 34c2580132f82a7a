# badfiles_spoil.py -- spoils picture files the ways that used to hang or crash the picture loader
#
#   badfiles_spoil.py png-huge-chunk IN OUT     OUT is IN with its first image chunk claiming 0x7FFFFFF0 bytes
#   badfiles_spoil.py png-size W H IN OUT       OUT is IN with its header claiming W x H pixels (checksum made to match)
#   badfiles_spoil.py jpeg-size W H IN OUT      OUT is IN with its frame header claiming W x H pixels
#   badfiles_spoil.py gif-cut-extension IN OUT  OUT is IN cut five bytes into its first extension block
#   badfiles_spoil.py gif-empty-image IN OUT    OUT is IN with its first image 0 pixels wide
#
# A GIF must have an extension right after its screen descriptor and colour
# table, as ImageMagick writes them.
import sys
import zlib


def blocks_start(data):
    flags = data[10]
    return 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)


def first_image(data):
    at = blocks_start(data)
    while data[at] == 0x21:  # extension: introducer, label, sub-blocks up to a 0 length
        at += 2
        while data[at]:
            at += data[at] + 1
        at += 1
    assert data[at] == 0x2C, "no image after the extensions"
    return at


def main():
    command, *size, source, target = sys.argv[1:]
    width, height = map(int, size) if size else (0, 0)
    data = bytearray(open(source, "rb").read())
    if command == "png-huge-chunk":
        at = data.index(b"IDAT") - 4
        data[at:at + 4] = bytes.fromhex("7ffffff0")
    elif command == "png-size":
        assert data[12:16] == b"IHDR", "no header chunk first"
        data[16:24] = width.to_bytes(4, "big") + height.to_bytes(4, "big")
        data[29:33] = zlib.crc32(data[12:29]).to_bytes(4, "big")
    elif command == "jpeg-size":
        at = 2
        while data[at + 1] not in (0xC0, 0xC1, 0xC2):  # segments up to the frame header: marker, length, data
            at += 2 + int.from_bytes(data[at + 2:at + 4], "big")
        data[at + 5:at + 9] = height.to_bytes(2, "big") + width.to_bytes(2, "big")
    elif command == "gif-cut-extension":
        at = blocks_start(data)
        assert data[at] == 0x21, "no extension after the colour table"
        data = data[:at + 5]
    elif command == "gif-empty-image":
        at = first_image(data)
        data[at + 5:at + 7] = b"\0\0"
    else:
        sys.exit(f"unknown command {command}")
    open(target, "wb").write(data)


main()
