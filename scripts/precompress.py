#!/usr/bin/python3
"""Writes FILE.gz (gzip -9) and FILE.br (brotli, quality 11) beside each FILE, for a static host that
serves precompressed files (scripts/serve-web.py does). Needs Debian's python3-brotli for the .br.

usage: precompress.py FILE...
"""
import gzip
import os
import sys

try:
    import brotli
except ImportError:
    sys.exit('precompress.py: no brotli module: run scripts/install-deps.sh (python3-brotli)')


def write(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for name in sys.argv[1:]:
        with open(name, 'rb') as f:
            raw = f.read()
        # mtime 0: the same file gives the same bytes, build after build.
        write(name + '.gz', gzip.compress(raw, compresslevel=9, mtime=0))
        write(name + '.br', brotli.compress(raw, quality=11))


if __name__ == '__main__':
    main()
