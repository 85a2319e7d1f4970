#!/usr/bin/env python3
"""An X display that forwards every connection to a real one and cuts it
after a given number of bytes from the server, as a network or a server that
breaks down would.

    x_cut_proxy.py TARGET_DISPLAY BYTES

TARGET_DISPLAY is a local display (":5"). Once it listens, the proxy prints
the display it serves (":N", on the abstract socket that Xlib tries first)
on a line of its own. Each connection gets at most BYTES bytes from the
server; then both of its sides are closed. SIGTERM ends the proxy (by its
default action, whichever thread it reaches), cutting every connection at once.
"""
import os
import socket
import sys
import threading
import time


def listen():
    for number in range(300, 1000):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.bind("\0/tmp/.X11-unix/X%d" % number)
        except OSError:
            sock.close()
            continue
        sock.listen(8)
        return sock, number
    sys.exit("x_cut_proxy: no free display number")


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


def pump(source, target, budget):
    """Copies source to target; with a budget, cuts both after that many bytes."""
    sent = 0
    try:
        while budget is None or sent < budget:
            data = source.recv(65536)
            if not data:
                break
            if budget is not None:
                data = data[: budget - sent]
            target.sendall(data)
            sent += len(data)
    except OSError:
        pass
    cut(source, target)


def main():
    target_display, budget = sys.argv[1], int(sys.argv[2])
    server, number = listen()
    # One write, and the test may close its end as soon as it has the line.
    try:
        os.write(1, b":%d\n" % number)
    except OSError:
        pass
    while True:
        client, _ = server.accept()
        upstream = connect_target(target_display)
        if upstream is None:
            client.close()
            continue
        threading.Thread(target=pump, args=(client, upstream, None), daemon=True).start()
        threading.Thread(target=pump, args=(upstream, client, budget), daemon=True).start()


if __name__ == "__main__":
    main()
