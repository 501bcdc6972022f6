#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 for trying it: python3 tools/web/serve.py SITE PORT.

Any static file server serves the page; this one also isolates it from other origins
(the two headers below), which gives the page the browser's finest clock, sends a
file's precompressed copy (FILE.br, FILE.gz beside it) to a browser that takes it, and
answers a browser that asks whether its copy of a file (of any coding) is still good
with 304 when it is."""
import datetime
import email.utils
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
            index = os.path.join(path, "index.html")
            if not self.path.partition("?")[0].endswith("/") or not os.path.isfile(index):
                # The folder's address without its slash is redirected; one without a page listed.
                return super().send_head()
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        copies = [(path + suffix, coding) for suffix, coding in ENCODINGS if os.path.isfile(path + suffix)]
        taken = accepted(self.headers.get("Accept-Encoding"))
        chosen, coding = next(((copy, coding) for copy, coding in copies if coding in taken), (path, None))
        try:
            body = open(chosen, "rb")
        except OSError:
            return super().send_head()
        status = os.fstat(body.fileno())
        # Each copy has its own tag, so a browser that kept one coding never takes another for it.
        tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}{"-" + coding if coding else ""}"'
        if self.unchanged(tag, status.st_mtime):
            body.close()
            self.send_response(304)
            self.send_validators(tag, status.st_mtime, bool(copies))
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(status.st_size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_validators(tag, status.st_mtime, bool(copies))
        self.end_headers()
        return body

    def unchanged(self, tag, modified):
        """Whether the browser's copy is the file's: its tag, or else its date, as the request names it."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            tags = [part.strip() for part in match.split(",")]
            return "*" in tags or any(part.removeprefix("W/") == tag for part in tags)
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            date = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError):
            return False
        if date.tzinfo is None:
            date = date.replace(tzinfo=datetime.timezone.utc)
        return int(modified) <= date.timestamp()

    def send_validators(self, tag, modified, compressed):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(modified)))
        if compressed:
            # A cache between keeps each coding apart.
            self.send_header("Vary", "Accept-Encoding")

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
