#!/usr/bin/env python3
"""rezip.py ZIP EPOCH: writes ZIP again, the same files with the same modes,
in the order of their names, each dated EPOCH (seconds since 1970, UTC),
with no owner, no extra fields and deflate at level 9: the same zip from the
same files, whoever makes it, wherever and whenever. cpack's own zip takes
the order of the folders on disk and records the user who made it."""
import os
import sys
import time
import zipfile


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    # A zip's dates begin in 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info)) for info in source.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    temporary = path + ".tmp"
    with zipfile.ZipFile(temporary, "w") as target:
        for info, data in entries:
            entry = zipfile.ZipInfo(info.filename, date)
            entry.create_system = 3
            entry.external_attr = info.external_attr
            if info.is_dir():
                target.writestr(entry, b"", compress_type=zipfile.ZIP_STORED)
            else:
                target.writestr(entry, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(temporary, path)


if __name__ == "__main__":
    main()
