# badfiles_spoil.py -- spoils a PNG or GIF file the ways that used to hang or crash the picture loader
#
#   badfiles_spoil.py png-huge-chunk IN OUT     OUT is IN with its first image chunk claiming 0x7FFFFFF0 bytes
#   badfiles_spoil.py gif-cut-extension IN OUT  OUT is IN cut five bytes into its first extension block
#   badfiles_spoil.py gif-empty-image IN OUT    OUT is IN with its first image 0 pixels wide
#
# A GIF must have an extension right after its screen descriptor and colour
# table, as ImageMagick writes them.
import sys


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
    command, source, target = sys.argv[1:4]
    data = bytearray(open(source, "rb").read())
    if command == "png-huge-chunk":
        at = data.index(b"IDAT") - 4
        data[at:at + 4] = bytes.fromhex("7ffffff0")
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
