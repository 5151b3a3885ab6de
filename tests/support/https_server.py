"""A small https server for tests: serves the files of a folder on 127.0.0.1 with the given
certificate. Prints the port of the files, then the port of a socket that accepts connections and
never answers, one a line. "/cut/<name>" sends <name> with a length header promising more bytes
than follow, then closes: a cut-short transfer. "/slow/<name>" sends it in 256 KiB steps a tenth
of a second apart, so its progress can be watched."""
import http.server
import os
import socket
import ssl
import sys
import time

folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        kind, _, name = self.path[1:].partition("/")
        if kind not in ("cut", "slow"):
            return super().do_GET()
        with open(os.path.join(folder, name), "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) + (4096 if kind == "cut" else 0)))
        self.end_headers()
        step = 256 * 1024
        for at in range(0, len(body), step):
            self.wfile.write(body[at:at + step])
            self.wfile.flush()
            if kind == "slow":
                time.sleep(0.1)
        self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
# Listening without ever accepting: the kernel completes the connection, nothing more comes.
silent = socket.socket()
silent.bind(("127.0.0.1", 0))
silent.listen(8)
print(server.server_address[1], flush=True)
print(silent.getsockname()[1], flush=True)
server.serve_forever()
