"""Prints the fields of a Windows shortcut (.lnk) file, one "name=value" a line:
target, workdir, icon, iconindex, show, description, arguments.

Reads the Shell Link binary format itself (header, ID list, link info, string data), so the
test sees what the shell will use when it starts the shortcut, not what the setup meant to write.
"""

import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x01, 0x02, 0x04, 0x08
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.index(b"\0", offset)
    return data[offset:end].decode("mbcs" if sys.platform == "win32" else "latin-1")


def read(data):
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        raise ValueError("not a shell link")
    flags, = struct.unpack_from("<I", data, 20)
    icon_index, show = struct.unpack_from("<iI", data, 56)
    fields = {"iconindex": str(icon_index), "show": str(show)}
    pos = header_size
    if flags & HAS_ID_LIST:
        size, = struct.unpack_from("<H", data, pos)
        pos += 2 + size
    if flags & HAS_LINK_INFO:
        size, info_header, info_flags, _, base_offset = struct.unpack_from("<IIIII", data, pos)
        if info_flags & 1:
            if info_header >= 0x24:
                wide_offset, = struct.unpack_from("<I", data, pos + 28)
                fields["target"] = c_string(data, pos + wide_offset, True)
            else:
                fields["target"] = c_string(data, pos + base_offset, False)
        pos += size
    wide = bool(flags & IS_UNICODE)
    for flag, name in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative"),
                       (HAS_WORKING_DIR, "workdir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count, = struct.unpack_from("<H", data, pos)
            pos += 2
            width = 2 if wide else 1
            raw = data[pos:pos + count * width]
            fields[name] = (raw.decode("utf-16-le") if wide else raw.decode("latin-1")).rstrip("\0")
            pos += count * width
    return fields


def main():
    with open(sys.argv[1], "rb") as f:
        fields = read(f.read())
    for name in sorted(fields):
        print(f"{name}={fields[name]}")


if __name__ == "__main__":
    main()
