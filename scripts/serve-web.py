#!/usr/bin/python3
"""Serves the browser build as a static host should (`make serve-web`).

usage: serve-web.py FOLDER HOST PORT

- Each file with its type (.wasm as application/wasm, which streaming compilation requires).
- The precompressed copy the browser accepts, FILE.br (brotli) before FILE.gz (gzip), with
  Content-Encoding and Vary: Accept-Encoding; the file itself to a browser that takes neither.
- Cache-Control: no-cache on everything: the file names do not change from build to build, so the
  browser asks again each time and gets 304 Not Modified while the file is unchanged. (The service
  worker keeps the offline copy.)
Only the standard library.
"""
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            key, _, value = p.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    protocol_version = 'HTTP/1.1'

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith('/'):
            path += 'index.html'
        full = os.path.realpath(os.path.join(self.root, path.lstrip('/')))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def send_file(self, head_only):
        full = self.resolve()
        if not full:
            body = b'not found\n'
            self.send_response(404)
            self.send_header('Content-Type', 'text/plain; charset=utf-8')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            if not head_only:
                self.wfile.write(body)
            return
        served, encoding = full, None
        codings = accepted(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(full + suffix):
                served, encoding = full + suffix, name
                break
        stat = os.stat(served)
        modified = email.utils.formatdate(int(os.stat(full).st_mtime), usegmt=True)
        etag = '"%x-%x-%s"' % (int(stat.st_mtime), stat.st_size, encoding or 'identity')
        not_modified = self.headers.get('If-None-Match') == etag
        self.send_response(304 if not_modified else 200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(full)[1], 'application/octet-stream'))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', modified)
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if not_modified:
            self.end_headers()
            return
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if not head_only:
            with open(served, 'rb') as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, host, port = sys.argv[1], sys.argv[2], sys.argv[3]
    if not os.path.isfile(os.path.join(folder, 'index.html')):
        sys.exit(f'serve-web.py: no index.html in {folder}: run make web')
    Handler.root = os.path.realpath(folder)
    server = http.server.ThreadingHTTPServer((host, int(port)), Handler)
    print(f'Chowline: open http://{host}:{server.server_address[1]}/ (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
