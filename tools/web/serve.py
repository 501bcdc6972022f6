#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 for trying it: python3 tools/web/serve.py SITE PORT.

Any static file server serves the page; this one also isolates it from other origins
(the two headers below), which gives the page the browser's finest clock, and sends a
file's precompressed copy (FILE.br, FILE.gz beside it) to a browser that takes it."""
import functools
import http.server
import os
import sys

ISOLATED = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}
# The precompressed copies, best first: their suffix and their Content-Encoding.
ENCODINGS = ((".br", "br"), (".gz", "gzip"))
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript"}


def accepted(header):
    """The codings an Accept-Encoding header takes (those with a q of 0 refused)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        compressed = [(path + suffix, coding) for suffix, coding in ENCODINGS if os.path.isfile(path + suffix)]
        if not compressed or not os.path.isfile(path):
            return super().send_head()
        taken = accepted(self.headers.get("Accept-Encoding"))
        chosen = next(((copy, coding) for copy, coding in compressed if coding in taken), (path, None))
        try:
            body = open(chosen[0], "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        if chosen[1]:
            self.send_header("Content-Encoding", chosen[1])
        # A cache between keeps each coding apart.
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return body

    def end_headers(self):
        for name, value in ISOLATED.items():
            self.send_header(name, value)
        # A rebuilt site is seen at the next load: the browser asks before it uses its copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    # Port 0 takes any free one, named here.
    print(f"Gorvix at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
