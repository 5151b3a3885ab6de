#!/usr/bin/env python3
"""A TCP relay on 127.0.0.1 for link-failure tests.

Usage: tcp_relay.py PORT_FILE TARGET_PORT MODE
MODE "pass" forwards both ways; "mute" accepts and never answers. SIGUSR1 freezes every link
(nothing is forwarded any more, sockets stay open); SIGUSR2 cuts every link.
"""
import os
import selectors
import signal
import socket
import sys

port_file, target_port, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
frozen = mode == "mute"
links = []  # [client, server] pairs
cut_requested = False


def on_freeze(*_):
    global frozen
    frozen = True


def on_cut(*_):
    global cut_requested
    cut_requested = True


signal.signal(signal.SIGUSR1, on_freeze)
signal.signal(signal.SIGUSR2, on_cut)

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(64)
with open(port_file + ".tmp", "w") as out:
    out.write(str(listener.getsockname()[1]))
os.rename(port_file + ".tmp", port_file)

held = []
while True:
    if cut_requested:
        for pair in links:
            for s in pair:
                s.close()
        links = []
        cut_requested = False
    sel = selectors.DefaultSelector()
    sel.register(listener, selectors.EVENT_READ, None)
    if not frozen:
        for pair in links:
            sel.register(pair[0], selectors.EVENT_READ, pair)
            sel.register(pair[1], selectors.EVENT_READ, pair)
    try:
        events = sel.select(timeout=0.05)
    except InterruptedError:
        events = []
    for key, _ in events:
        if key.fileobj is listener:
            client, _ = listener.accept()
            if mode == "mute":
                held.append(client)
                continue
            server = socket.create_connection(("127.0.0.1", target_port))
            links.append([client, server])
            continue
        if frozen:
            continue
        pair = key.data
        source = key.fileobj
        other = pair[1] if source is pair[0] else pair[0]
        try:
            data = source.recv(65536)
        except OSError:
            data = b""
        if not data:
            for s in pair:
                s.close()
            if pair in links:
                links.remove(pair)
            continue
        try:
            other.sendall(data)
        except OSError:
            pass
    sel.close()
