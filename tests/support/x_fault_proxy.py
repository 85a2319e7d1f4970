#!/usr/bin/env python3
"""An X display that forwards every connection to a real one and breaks it as
a network, a proxy or a server that goes wrong would.

    x_fault_proxy.py TARGET_DISPLAY cut BYTES     each connection gets at most BYTES
                                                  bytes from the server; then both of
                                                  its sides are closed
    x_fault_proxy.py TARGET_DISPLAY stall BYTES   the same, but the connection is left
                                                  open and silent after BYTES bytes
    x_fault_proxy.py TARGET_DISPLAY slow MS       every piece the server sends is held
                                                  MS milliseconds before it is passed on
    x_fault_proxy.py - silent                     accepts connections and never answers

TARGET_DISPLAY is a local display (":5"). Once it listens, the proxy prints
the display it serves (":N") on a line of its own: on the abstract socket that
Xlib tries first for ":N", and on TCP port 6000 + N of 127.0.0.1 for
"127.0.0.1:N". SIGTERM ends the proxy (by its default action, whichever thread
it reaches), cutting every connection at once.
"""
import os
import socket
import sys
import threading
import time


def listen():
    for number in range(300, 1000):
        local = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            local.bind("\0/tmp/.X11-unix/X%d" % number)
            tcp.bind(("127.0.0.1", 6000 + number))
        except OSError:
            local.close()
            tcp.close()
            continue
        local.listen(8)
        tcp.listen(8)
        return (local, tcp), number
    sys.exit("x_fault_proxy: no free display number")


def connect_target(display):
    """A connection to the display's socket, or None; a busy server that turns
    a connection away for a moment is asked again."""
    number = display.lstrip(":").split(".")[0]
    for attempt in range(250):
        for address in ("/tmp/.X11-unix/X" + number, "\0/tmp/.X11-unix/X" + number):
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                sock.connect(address)
                return sock
            except OSError:
                sock.close()
        time.sleep(0.02)
    return None


def cut(*socks):
    for sock in socks:
        try:
            sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        sock.close()


def pump(source, target, budget=None, stall=False, delay=0.0):
    """Copies source to target; with a budget, cuts both (or falls silent,
    stall) after that many bytes; with a delay, holds each piece that long."""
    sent = 0
    try:
        while budget is None or sent < budget:
            data = source.recv(65536)
            if not data:
                break
            if budget is not None:
                data = data[: budget - sent]
            if delay:
                time.sleep(delay)
            target.sendall(data)
            sent += len(data)
    except OSError:
        pass
    if stall and budget is not None and sent >= budget:
        # Silent from now on: the connection stays open, nothing more is read.
        while True:
            time.sleep(3600)
    cut(source, target)


def serve(client, target_display, mode, amount):
    if mode == "silent":
        # Read and forgotten: the client never gets its connection's answer.
        pump(client, client, budget=0, stall=True)
        return
    upstream = connect_target(target_display)
    if upstream is None:
        client.close()
        return
    to_server = threading.Thread(target=pump, args=(client, upstream), daemon=True)
    to_server.start()
    if mode == "slow":
        pump(upstream, client, delay=amount / 1000.0)
    else:
        pump(upstream, client, budget=amount, stall=(mode == "stall"))


def accept_from(listener, target_display, mode, amount):
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, target_display, mode, amount),
                         daemon=True).start()


def main():
    target_display, mode = sys.argv[1], sys.argv[2]
    amount = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    listeners, number = listen()
    # One write, and the test may close its end as soon as it has the line.
    try:
        os.write(1, b":%d\n" % number)
    except OSError:
        pass
    threading.Thread(target=accept_from, args=(listeners[1], target_display, mode, amount),
                     daemon=True).start()
    accept_from(listeners[0], target_display, mode, amount)


if __name__ == "__main__":
    main()
