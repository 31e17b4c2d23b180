#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game's words as a listener hears them, measured: course 1 won by its
fewest moves, typed into build/zomo in a pseudo-terminal at one key every
0.5 s (or what --step says), through a real speech-dispatcher with
espeak-ng, whose sound goes to a PulseAudio null sink of the benchmark's own
and is recorded from its monitor (parec).

Figures:
  latency  key's bytes written to the first voice sample of its words
           (median, 90th percentile, worst);
  whole    how many of the keys' words were heard to their end before the
           next key's words cut them off: the game's own word, and the
           fuller words after it; a word is whole when it had, before the
           next key, as long as it takes when nothing cuts it (measured in
           runs of the same keys, one every 2.5 s, with the game's words
           alone and with the fuller words);
  peak     the loudest sample of the recording, in dBFS (full scale is 0).

Usage: speech_bench.py [--zomo build/zomo] [--step 0.5] [--rate 50]
                       [--volume N] [--words full|pc98] [--lang ja|en]
                       [--keep FOLDER] [--reference-step 2.5]
Needs pulseaudio, parec, speech-dispatcher and espeak-ng (Debian's
pulseaudio, pulseaudio-utils, speech-dispatcher, speech-dispatcher-espeak-ng).
Not a test: it prints figures and checks nothing; a run takes about ten
minutes.  The recordings stay in --keep (raw, 48 kHz mono S16LE; sox -t raw
-e signed -b 16 -r 48000 -c 1 voice-full-0.5.raw voice.wav).
"""
import argparse
import json
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import numpy

RATE = 48000
# A sample this far from zero is voice (-50 dBFS); espeak-ng's words start
# far above it.
VOICE = 32768 * 10 ** (-50 / 20)
ROOT = os.path.dirname(os.path.abspath(__file__))


def wait_for(check, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.02)
    sys.exit("speech_bench: " + what + " did not come up")


class Sound:
    """A PulseAudio server of its own with a null sink, and speech-dispatcher
    with espeak-ng playing on it."""

    def __init__(self, folder, rate, volume, chunk_ms=None):
        self.folder = folder
        self.socket = os.path.join(folder, "pulse.sock")
        run = os.path.join(folder, "run")
        os.makedirs(run, exist_ok=True)
        os.chmod(run, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=run, PULSE_SERVER="unix:" + self.socket,
                        HOME=folder, PULSE_CONFIG_PATH=folder)
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
             "--log-target=file:" + os.path.join(folder, "pulse.log"),
             "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % self.socket,
             "-L", "module-null-sink sink_name=voice rate=%d channels=1" % RATE,
             "-L", "module-always-sink"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(self.socket), 10, "pulseaudio")
        subprocess.run(["pactl", "set-default-sink", "voice"], env=self.env, check=False)
        speechd = os.path.join(folder, "speechd")
        os.makedirs(speechd, exist_ok=True)
        self.speech_socket = os.path.join(speechd, "speechd.sock")
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write('CommunicationMethod "unix_socket"\nSocketPath "%s"\nLogLevel 3\nLogDir "%s"\n'
                       'AudioOutputMethod "pulse"\nAudioPulseDevice "voice"\nAudioPulseMinLength 10\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                       'DefaultVolume 100\n' % (self.speech_socket, speechd))
        if chunk_ms is not None:
            os.makedirs(os.path.join(speechd, "modules"), exist_ok=True)
            with open("/etc/speech-dispatcher/modules/espeak-ng.conf") as stock, \
                    open(os.path.join(speechd, "modules", "espeak-ng.conf"), "w") as conf:
                for line in stock:
                    conf.write("EspeakAudioChunkSize %d\n" % chunk_ms if line.startswith("EspeakAudioChunkSize") else line)
        self.speechd = subprocess.Popen(
            ["speech-dispatcher", "-C", speechd, "-t", "0", "-s", "-S", self.speech_socket,
             "-P", os.path.join(speechd, "pid")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(self.speech_socket), 10, "speech-dispatcher")
        self.rate = rate
        self.volume = volume

    def stop(self):
        for p in (self.speechd, self.pulse):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class Recorder:
    """parec from the null sink's monitor; the moment each chunk came, so
    that a sample's moment on the monotonic clock can be told."""

    def __init__(self, sound, path):
        self.process = subprocess.Popen(
            ["parec", "-d", "voice.monitor", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
             "--latency-msec=2", "--raw"],
            env=sound.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.path = path
        self.chunks = []  # (moment read, bytes so far)
        self.data = bytearray()
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        fd = self.process.stdout.fileno()
        while True:
            got = os.read(fd, 4096)
            if not got:
                return
            now = time.monotonic()
            self.data += got
            self.chunks.append((now, len(self.data)))

    def finish(self):
        self.process.terminate()
        self.thread.join(5)
        samples = numpy.frombuffer(bytes(self.data[: len(self.data) // 2 * 2]), dtype="<i2")
        with open(self.path, "wb") as out:
            out.write(samples.tobytes())
        return samples, [(moment, count // 2) for moment, count in self.chunks]


def first_sample_moment(chunks, around):
    """The first sample's moment as the chunks that came within 10 s of a
    moment tell it: no chunk can have come before its samples were made,
    and the least delayed one tells it best (the sink's clock and the
    monotonic one may drift apart a little over minutes)."""
    near = [moment - count / RATE for moment, count in chunks if abs(moment - around) < 10]
    return min(near) if near else min(moment - count / RATE for moment, count in chunks)


def solution_keys(zomo):
    solve = os.path.join(os.path.dirname(zomo), "zomo-solve")
    words = subprocess.run([solve, "1", "--keys", "f5"], capture_output=True, text=True, check=True).stdout.split()
    names = words[2:]
    special = {"↑": "\x1b[A", "↓": "\x1b[B", "→": "\x1b[C", "←": "\x1b[D",
               "F5": "\x1b[15~", "F6": "\x1b[17~", "F7": "\x1b[18~", "F8": "\x1b[19~"}
    return [special.get(n, n.lower()) for n in names]


def play(zomo, sound, keys, step, words, lang):
    """The keys typed at one every step seconds; each key's moment."""
    pid, master = pty.fork()
    if pid == 0:
        os.environ.update(sound.env)
        os.environ.update(TERM="xterm-256color", ZOMO_AMBIGUOUS="narrow", SDL_AUDIODRIVER="dummy",
                          SPEECHD_ADDRESS="unix_socket:" + sound.speech_socket, ZOMO_WORDS=words,
                          ZOMO_LANG=lang, LC_ALL="C.UTF-8")
        if sound.rate is not None:
            os.environ["ZOMO_SPEECH_RATE"] = str(sound.rate)
        if sound.volume is not None:
            os.environ["ZOMO_SPEECH_VOLUME"] = str(sound.volume)
        os.execv(zomo, [zomo, "1", "/F5"])
    output = bytearray()

    def pump(seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([master], [], [], left)
            if ready:
                try:
                    got = os.read(master, 65536)
                except OSError:
                    return
                output.extend(got)
                # The device attributes asked at start-up: an xterm's answer.
                if b"\x1b[c" in got:
                    os.write(master, b"\x1b[?62;22c")

    pump(3.0)  # the start, its words said
    moments = []
    next_at = time.monotonic()
    for key in keys:
        pump(max(0.0, next_at - time.monotonic()))
        moments.append(time.monotonic())
        os.write(master, key.encode())
        next_at = moments[-1] + step
    pump(max(step, 6.0))  # the win's words
    os.write(master, b"x")  # no second game: the program ends
    pump(2.0)
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(master)
    return moments


def voiced(samples):
    """Whether each 1 ms of the recording holds voice."""
    ms = RATE // 1000
    n = len(samples) // ms
    return numpy.abs(samples[: n * ms].reshape(n, ms).astype(numpy.int32)).max(axis=1) > VOICE


def words_of_keys(samples, chunks, moments):
    """Each key's words: when they began and when they went quiet (ms on
    the recording's own time line), None where a key said nothing."""
    voice = voiced(samples)
    spans = []
    at = [int(round((m - first_sample_moment(chunks, m)) * 1000)) for m in moments] + [len(voice)]
    for k in range(len(moments)):
        begin = None
        # The first voice after the key, before the key after the next
        # one: a key's words may start after the next key was struck only
        # if they come late.  Words of the key before that still sound are
        # cut off first: the key's own begin after the silence that follows.
        limit = min(at[k + 2] if k + 2 < len(at) else at[-1], len(voice))
        i = max(at[k], 0)
        if i < limit and voice[max(i - 10, 0):i].any():
            quiet = 0
            while i < limit and quiet < 10:
                quiet = 0 if voice[i] else quiet + 1
                i += 1
        for j in range(i, limit):
            if voice[j]:
                begin = j
                break
        spans.append(begin)
    result = []
    for k, begin in enumerate(spans):
        if begin is None:
            result.append(None)
            continue
        nxt = next((b for b in spans[k + 1:] if b is not None), len(voice))
        end = begin
        for i in range(begin, min(nxt, len(voice))):
            if voice[i]:
                end = i
        result.append((begin, end, at[k]))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--zomo", default=os.path.join(ROOT, "../../../build/zomo"))
    parser.add_argument("--step", type=float, default=0.5)
    parser.add_argument("--reference-step", type=float, default=2.5)
    parser.add_argument("--rate", type=int, default=50)
    parser.add_argument("--volume", type=int, default=None)
    parser.add_argument("--words", default="full")
    parser.add_argument("--lang", default="ja")
    parser.add_argument("--keep", default=None)
    parser.add_argument("--first", type=int, default=0, help="only the first N keys (a quick look)")
    parser.add_argument("--verbose", action="store_true", help="each key's figures")
    parser.add_argument("--again", action="store_true", help="the recordings in --keep looked at again")
    args = parser.parse_args()
    for tool in ("pulseaudio", "parec", "pactl", "speech-dispatcher"):
        if shutil.which(tool) is None:
            sys.exit("speech_bench: %s is missing" % tool)
    zomo = os.path.abspath(args.zomo)
    keep = args.keep or tempfile.mkdtemp(prefix="zomo-speech-bench-")
    os.makedirs(keep, exist_ok=True)
    keys = solution_keys(zomo)
    if args.first:
        keys = keys[: args.first]

    def recorded(step, words):
        name = os.path.join(keep, "voice-%s-%g" % (words, step))
        if not args.again:
            folder = tempfile.mkdtemp(prefix="zomo-sound-", dir="/tmp")
            sound = Sound(folder, args.rate, args.volume)
            try:
                recorder = Recorder(sound, name + ".raw")
                time.sleep(1.0)
                moments = play(zomo, sound, keys, step, words, args.lang)
                time.sleep(0.5)
                samples, chunks = recorder.finish()
            finally:
                sound.stop()
                shutil.rmtree(folder, ignore_errors=True)
            with open(name + ".json", "w") as out:
                json.dump({"chunks": chunks, "moments": moments}, out)
        with open(name + ".json") as saved:
            timing = json.load(saved)
        samples = numpy.fromfile(name + ".raw", dtype="<i2")
        return samples, words_of_keys(samples, timing["chunks"], timing["moments"])

    # How long each key's words take when nothing cuts them: the game's own
    # word alone, and with the fuller words after it.
    alone = recorded(args.reference_step, "pc98")[1]
    reference = recorded(args.reference_step, args.words)[1] if args.words != "pc98" else alone
    samples, spans = recorded(args.step, args.words)
    latencies = []
    own_whole = 0
    all_whole = 0
    said = 0
    for k, span in enumerate(spans):
        if span is None or reference[k] is None or alone[k] is None:
            continue
        begin, end, key_at = span
        said += 1
        latencies.append(begin - key_at)
        heard = end - begin
        own = alone[k][1] - alone[k][0]
        everything = reference[k][1] - reference[k][0]
        own_whole += heard + 5 >= own
        all_whole += heard + 5 >= everything
        if args.verbose:
            print("key %2d %-10r latency %4d ms, heard %4d ms: the game's word %4d ms, with the rest %4d ms" %
                  (k + 1, keys[k], begin - key_at, heard, own, everything))
    lat = numpy.array(latencies)
    peak = int(numpy.abs(samples.astype(numpy.int32)).max())
    mask = voiced(samples).repeat(RATE // 1000)
    rms = float(numpy.sqrt(numpy.mean(samples[: len(mask)][mask].astype(numpy.float64) ** 2)))
    print("keys: %d, one every %g s; words %s, language %s, rate %s, volume %s" %
          (len(keys), args.step, args.words, args.lang, args.rate,
           "default" if args.volume is None else args.volume))
    print("key to first voice sample: median %.0f ms, 90th percentile %.0f ms, worst %.0f ms (%d keys with words)" %
          (numpy.median(lat), numpy.percentile(lat, 90), lat.max(), said))
    print("the game's own word heard whole: %d of %d; with the fuller words after it: %d of %d" %
          (own_whole, said, all_whole, said))
    print("loudest sample: %d of 32767 (%.1f dBFS)%s; voice RMS %.1f dBFS" %
          (peak, 20 * numpy.log10(max(peak, 1) / 32768), ", full scale" if peak >= 32767 else "",
           20 * numpy.log10(max(rms, 1) / 32768)))
    print("recordings in", keep)


if __name__ == "__main__":
    main()
