#!/usr/bin/python3
"""Writes FILE.gz and FILE.br beside each FILE, for a static host that serves precompressed files
(scripts/serve-web.py does): gzip through zopfli (Debian's zopfli), which packs the same format
4 to 5 % smaller than gzip -9 and which every browser reads as any gzip; brotli at quality 11
(Debian's python3-brotli). Compressed once at build time, so the slow best levels cost nothing per
request.

usage: precompress.py FILE...
"""
import os
import shutil
import subprocess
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
    zopfli = shutil.which('zopfli')
    if not zopfli:
        sys.exit('precompress.py: no zopfli: run scripts/install-deps.sh (zopfli)')
    for name in sys.argv[1:]:
        with open(name, 'rb') as f:
            raw = f.read()
        # zopfli writes no time or name into the stream: the same file gives the same bytes.
        write(name + '.gz', subprocess.run([zopfli, '-c', name], check=True, capture_output=True).stdout)
        write(name + '.br', brotli.compress(raw, quality=11))


if __name__ == '__main__':
    main()
