#!/usr/bin/env python3
"""Serves the browser build's folder over HTTP with the right type for .wasm and no caching, so
a rebuilt page is always the one loaded. Used by scripts/web and scripts/test-web."""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if self.server.quiet:
            return
        super().log_message(format, *args)


def make_server(folder, host="127.0.0.1", port=0, quiet=False):
    """A threading server for `folder`; port 0 picks a free one (server.server_address[1])."""
    handler = functools.partial(PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.daemon_threads = True
    server.quiet = quiet
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: the whole network)")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--page", default="holegame.html")
    args = parser.parse_args()
    try:
        server = make_server(args.folder, args.host, args.port)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {error}")
    shown = "127.0.0.1" if args.host in ("", "0.0.0.0") else args.host
    print(f"serve: open http://{shown}:{server.server_address[1]}/{args.page} (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
