# SPDX-License-Identifier: MIT
"""A PulseAudio server of the benchmarks' own (a null sink, a socket in a
temporary folder, nothing shared with the desktop's) and a recording of
what reaches its sink, with the moment each sample was played.

  with SoundServer() as server:        # None where pulseaudio is missing
      env = server.environment()       # PULSE_SERVER for the programs
      with Recording(server) as rec:
          ...
          rec.onset_after(t)           # monotonic time of the first sound after t
"""
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time

RATE = 48000
# A sample this far from zero counts as sound (the beeper sounds at -20 dBFS).
THRESHOLD = 300


class SoundServer:
    def __init__(self, rate=44100):
        self.rate = rate
        self.folder = None
        self.process = None

    def __enter__(self):
        if not shutil.which('pulseaudio') or not shutil.which('parec'):
            return None
        self.folder = tempfile.mkdtemp(prefix='zomo-pulse-')
        socket = os.path.join(self.folder, 'native')
        env = dict(os.environ, PULSE_RUNTIME_PATH=self.folder, HOME=self.folder)
        # The sink at the server's default rate, as on a desktop (44.1 kHz).
        self.process = subprocess.Popen(
            ['pulseaudio', '--daemonize=no', '--exit-idle-time=-1', '-n', '--use-pid-file=no',
             '--disallow-exit', '--log-target=stderr',
             '-L', 'module-native-protocol-unix socket=%s auth-anonymous=1' % socket,
             '-L', 'module-null-sink sink_name=zomo rate=%d' % self.rate],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('pulseaudio did not start')
            time.sleep(0.05)
        self.server = 'unix:' + socket
        return self

    def environment(self, base=None):
        return dict(base or os.environ, PULSE_SERVER=self.server, SDL_AUDIODRIVER='pulseaudio')

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)


class Recording:
    """parec on the sink's monitor, read as it comes: each block with the
    monotonic moment it arrived."""

    def __init__(self, server):
        self.server = server
        self.blocks = []
        self.lock = threading.Lock()

    def __enter__(self):
        self.process = subprocess.Popen(
            ['parec', '--server=' + self.server.server, '-d', 'zomo.monitor', '--raw', '--format=s16le',
             '--rate=%d' % RATE, '--channels=1', '--latency-msec=1'],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        threading.Thread(target=self.read, daemon=True).start()
        return self

    def read(self):
        while True:
            data = self.process.stdout.read(512)
            if not data:
                return
            now = time.monotonic()
            with self.lock:
                self.blocks.append((now, data))

    def onset_after(self, moment, within=2.0):
        """The moment the first sound after `moment` was played (its block's
        arrival, less the samples after it), or None."""
        deadline = time.monotonic() + within + 0.5
        while time.monotonic() < deadline:
            with self.lock:
                blocks = [b for b in self.blocks if b[0] > moment]
            for arrived, data in blocks:
                samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
                for i, x in enumerate(samples):
                    played = arrived - (len(samples) - i) / RATE
                    if abs(x) > THRESHOLD and played >= moment:
                        return played
            time.sleep(0.05)
        return None

    def quiet_since(self, moment):
        with self.lock:
            blocks = [b for b in self.blocks if b[0] > moment]
        return all(abs(x) <= THRESHOLD for _, data in blocks
                   for x in struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2]))

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(10)
