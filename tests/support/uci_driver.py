"""Drives a UCI engine through a pipe: send lines, wait for replies with a timeout."""
import os
import queue
import subprocess
import tempfile
import threading

# Generous: the transcripts also run under ThreadSanitizer.
TIMEOUT = 60.0


class Engine:
    started = []  # every engine of the current case, so a failed case can end them

    def __init__(self, path, args=(), cwd=None):
        self._tmp = None
        if cwd is None:
            # A fresh directory below the system's temporary one: no book file in
            # reach, so the engine uses its built-in book.
            self._tmp = tempfile.TemporaryDirectory()
            cwd = self._tmp.name
        Engine.started.append(self)
        self.proc = subprocess.Popen([os.path.abspath(path), *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd)
        self.lines = queue.Queue()
        self.transcript = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # Drained all along, so a chatty stderr (sanitizer reports) cannot fill the pipe and stall the engine.
        self._stderr = b""
        self._err_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self._err_reader.start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\n"))
        self.lines.put(None)  # end of output

    def _read_stderr(self):
        self._stderr = self.proc.stderr.read()

    def _stderr_text(self, timeout):
        self._err_reader.join(timeout)
        return self._stderr

    def send(self, *lines):
        for line in lines:
            data = line if isinstance(line, bytes) else (line + "\n").encode()
            self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def close_input(self):
        self.proc.stdin.close()

    def next_line(self, timeout=TIMEOUT):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("no reply within %.0f s; so far: %r" % (timeout, self.transcript[-10:]))
        if line is not None:
            self.transcript.append(line)
        return line

    def until(self, predicate, timeout=TIMEOUT):
        """Lines up to and including the first that satisfies predicate."""
        got = []
        while True:
            line = self.next_line(timeout)
            if line is None:
                raise AssertionError("output ended while waiting; got %r" % got[-10:])
            got.append(line)
            if predicate(line):
                return got

    def until_prefix(self, prefix, timeout=TIMEOUT):
        return self.until(lambda l: l.startswith(prefix), timeout)

    def sync(self):
        """Everything sent before has been handled: returns the lines before "readyok"."""
        self.send("isready")
        return self.until(lambda l: l == "readyok")[:-1]

    def rest(self, timeout=TIMEOUT):
        """Every remaining line until the engine closes its output."""
        got = []
        while True:
            line = self.next_line(timeout)
            if line is None:
                return got
            got.append(line)

    def finish(self, timeout=TIMEOUT):
        """Closes input if still open, returns (remaining lines, exit status, stderr bytes)."""
        if not self.proc.stdin.closed:
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
        got = self.rest(timeout)
        status = self.proc.wait(timeout)
        err = self._stderr_text(timeout)
        self._cleanup()
        return got, status, err

    @staticmethod
    def kill_all():
        """Ends every engine of the case; returns sanitizer reports found on stderr."""
        reports = []
        while Engine.started:
            err = Engine.started.pop().kill()
            if b"Sanitizer" in err or b"runtime error" in err:
                reports.append(err.decode("utf-8", "replace")[:4000])
        return reports

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        err = self._stderr_text(TIMEOUT)
        if not self.proc.stdin.closed:
            try:
                self.proc.stdin.close()
            except BrokenPipeError:
                pass
        self._cleanup()
        return err

    def _cleanup(self):
        if self._tmp:
            self._tmp.cleanup()
            self._tmp = None
