"""What the sweeps of testing/fuzz share: a program copied aside for the
length of a sweep, and one case run as a child process of its own.

A case runs in a session of its own, so that a time-out ends all it started
(an X server under a wrapper command too); its output goes to a file, so a
chatty child cannot block on a full pipe. The child is waited for with
wait4, which gives its peak resident memory.
"""
import contextlib
import os
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass


@contextlib.contextmanager
def program_copy(program):
    """A copy beside the program (which may find its data beside itself),
    so that a rebuild meanwhile does not pull it from under the runs; one of
    its own for each sweep, as a program being run cannot be written over by
    a second sweep started beside the first."""
    copy = f"{program}.sweep{os.getpid()}"
    shutil.copy2(program, copy)
    try:
        yield copy
    finally:
        os.remove(copy)


@dataclass
class ChildRun:
    status: str  # "ok", "fail" or "timeout"
    returncode: int
    seconds: float
    peak_kb: int  # peak resident memory of the child
    log: bytes
    # Processor time of the child and the children it waited for: on a
    # machine others share, the time a case waits for a processor says
    # nothing of it.
    cpu_seconds: float


def run_child(argv, timeout, grace=15):
    """Runs argv to its end or for timeout seconds (then SIGTERM, and
    SIGKILL after grace seconds more)."""
    with tempfile.TemporaryFile() as out:
        started = time.monotonic()
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                 start_new_session=True)
        status, result = None, None
        deadline = started + timeout
        pause = 0.002
        while result is None:
            pid, code, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                result = (code, usage)
                break
            now = time.monotonic()
            if now > deadline:
                status = "timeout"
                os.killpg(child.pid, signal.SIGTERM)
                end = now + grace
                while time.monotonic() < end:
                    pid, code, usage = os.wait4(child.pid, os.WNOHANG)
                    if pid:
                        result = (code, usage)
                        break
                    time.sleep(0.05)
                if result is None:
                    os.killpg(child.pid, signal.SIGKILL)
                    _, code, usage = os.wait4(child.pid, 0)
                    result = (code, usage)
                break
            time.sleep(pause)
            pause = min(pause * 2, 0.05)
        seconds = time.monotonic() - started
        child.returncode = os.waitstatus_to_exitcode(result[0])
        out.seek(0)
        log = out.read()
    if status is None:
        status = "ok" if child.returncode == 0 else "fail"
    usage = result[1]
    return ChildRun(status, child.returncode, seconds, usage.ru_maxrss, log, usage.ru_utime + usage.ru_stime)
