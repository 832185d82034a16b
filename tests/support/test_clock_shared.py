#!/usr/bin/env python3
"""Makes the shared state of one test run's clock (cmake/TestClock.cmake) and prints
its FAKETIME_SHARED value; removes the states of runs whose ctest has ended.

Without a state of the run's own, every process that forks makes one and hands it to
its children, and a forked child leaving (a shell's subshell) removes it under its
siblings, which then fail to start."""
import ctypes
import os
import sys

PREFIX = "qv_faketime_"
SHM = "/dev/shm"


def alive_ctest(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip() == "ctest"
    except OSError:
        return False


def main():
    run = os.getppid()  # the ctest reading the test files
    for entry in os.listdir(SHM):
        name = entry[4:] if entry.startswith("sem.") else entry
        if not name.startswith(PREFIX):
            continue
        owner = name[len(PREFIX):].split("_")[0]
        if owner.isdigit() and int(owner) != run and not alive_ctest(int(owner)):
            try:
                os.unlink(os.path.join(SHM, entry))
            except OSError:
                pass
    base = f"{PREFIX}{run}"
    libc = ctypes.CDLL(None, use_errno=True)
    libc.sem_open.restype = ctypes.c_void_p
    libc.sem_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
    sem = libc.sem_open(f"/{base}_sem".encode(), os.O_CREAT, 0o600, 1)
    if not sem or sem == ctypes.c_void_p(-1).value:
        sys.exit(f"sem_open: {os.strerror(ctypes.get_errno())}")
    fd = os.open(os.path.join(SHM, f"{base}_shm"), os.O_CREAT | os.O_RDWR, 0o600)
    os.ftruncate(fd, 4096)
    os.close(fd)
    print(f"/{base}_sem /{base}_shm")


if __name__ == "__main__":
    main()
