#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Serves the built page with its precompressed files.

  python3 platform/web/serve.py [FOLDER] [--port 8000] [--bind 127.0.0.1] [--path /]

FOLDER (build-web/ by default) is served under --path, an address folder
(/games/zomo/, say).  A file asked for with Accept-Encoding naming br or
gzip is sent as the FILE.br or FILE.gz the build wrote beside it, with
Content-Encoding saying so; otherwise as it is.  Nothing outside FOLDER is
sent, and no folder is listed.  Python's own http.server sends the page
uncompressed; any server that sends the .br and .gz files in the same way
(nginx's gzip_static, say) does as well as this one.
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.png': 'image/png',
    '.css': 'text/css; charset=utf-8', '.txt': 'text/plain; charset=utf-8', '.svg': 'image/svg+xml',
}
# Best first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The encodings an Accept-Encoding header accepts (q above 0)."""
    names = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            k, _, v = p.strip().partition('=')
            if k == 'q':
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            names.add(name.strip().lower())
    return names


class PageHandler(http.server.BaseHTTPRequestHandler):
    folder = '.'
    prefix = '/'
    quiet = False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def file_of(self):
        """The file the address names, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if not path.startswith(self.prefix):
            return None
        parts = [p for p in posixpath.normpath('/' + path[len(self.prefix):]).split('/') if p]
        if any(p in ('.', '..') for p in parts):
            return None
        file = os.path.join(self.folder, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, 'index.html')
        return file if os.path.isfile(file) else None

    def answer(self, body):
        path = urllib.parse.urlsplit(self.path).path
        if path + '/' == self.prefix or (path == '/' and self.prefix != '/'):
            self.send_response(301)
            self.send_header('Location', self.prefix)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        file = self.file_of()
        if file is None:
            self.send_error(404)
            return
        kind = TYPES.get(os.path.splitext(file)[1].lower(), 'application/octet-stream')
        sent, encoding = file, None
        wanted = accepted(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in wanted and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, name
                break
        with open(sent, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', kind)
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Last-Modified', email.utils.formatdate(os.path.getmtime(file), usegmt=True))
        # Asked again each time, so that a new version is found at once; the
        # service worker keeps the page for play offline.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if body:
            self.wfile.write(data)


class Server(http.server.ThreadingHTTPServer):
    """Says nothing of a transfer the browser cut short (a page closed while
    its files came)."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def server(folder, port=8000, bind='127.0.0.1', path='/', quiet=False):
    """A server of the page in folder under the address folder path; not yet
    serving (serve_forever)."""
    prefix = '/' + path.strip('/') + '/' if path.strip('/') else '/'
    handler = type('Handler', (PageHandler,), {'folder': os.path.abspath(folder), 'prefix': prefix, 'quiet': quiet})
    return Server((bind, port), handler)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Serves the built page with its precompressed files.')
    parser.add_argument('folder', nargs='?', default=os.path.join(here, '..', '..', 'build-web'))
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--path', default='/', help='the address folder to serve it under, /games/zomo/ say')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        print('serve.py: no index.html in %s: build the page first (cmake --build build-web)' % args.folder,
              file=sys.stderr)
        return 2
    try:
        s = server(args.folder, args.port, args.bind, args.path)
    except OSError as e:
        print('serve.py: cannot serve on %s port %d: %s' % (args.bind, args.port, e.strerror), file=sys.stderr)
        return 2
    host = args.bind if ':' not in args.bind else '[%s]' % args.bind
    print('Serving %s at http://%s:%d%s' % (os.path.abspath(args.folder), host, s.server_address[1],
                                            s.RequestHandlerClass.prefix), flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
