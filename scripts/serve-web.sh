#!/usr/bin/env bash
# Serves the browser build (build-web/, made by scripts/build-web.sh) on this
# machine only and prints the address to open.
#   scripts/serve-web.sh [PORT]        default port 8080; 0 picks a free one
#   QUORVEX_WEB_BUILD_DIR              the folder to serve (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QUORVEX_WEB_BUILD_DIR:-build-web}
port=${1:-8080}
if [ ! -f "$dir/index.html" ]; then
  echo "serve-web: no $dir/index.html; run scripts/build-web.sh first" >&2
  exit 1
fi
exec python3 - "$dir" "$port" <<'PY'
import functools, http.server, sys

folder, port = sys.argv[1], int(sys.argv[2])

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    # A new build must never meet an old cached half.
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
print(f"Quorvex is served at http://127.0.0.1:{server.server_address[1]}/  (Ctrl-C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
