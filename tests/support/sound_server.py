"""A PulseAudio server of its own for playing the real build/gorvix into: a sink that
plays nowhere, whose sound is recorded with parec, in a runtime folder of its own, and
that can be killed and started again as a desktop's sound server can. PulseAudio will not
run as root, so under root it runs as the unprivileged user nobody."""
import array
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

NOBODY = 65534  # the unprivileged user and group of Debian (nobody, nogroup)
RATE = 48000


class SoundServer:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="gorvix-sound-server-")
        os.chmod(self.folder, 0o755)
        self.socket = os.path.join(self.folder, "native")
        self.config = os.path.join(self.folder, "server.pa")
        with open(self.config, "w") as f:
            f.write("load-module module-null-sink sink_name=out rate=48000\nset-default-sink out\n"
                    f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.socket}\n")
        self.prefix = []
        if os.geteuid() == 0:
            os.chown(self.folder, NOBODY, NOBODY)
            self.prefix = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        self.process = None
        self.recorders = []
        self.start()

    def start(self):
        if os.path.exists(self.socket):
            os.remove(self.socket)  # a killed server's, which would take a client in
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.folder, "XDG_RUNTIME_DIR": self.folder}
        self.process = subprocess.Popen([*self.prefix, "pulseaudio", "-n", "-F", self.config, "--daemonize=no",
                                         "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr"],
                                        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.time() + 15
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError("PulseAudio did not start")
            time.sleep(0.01)

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def env(self):
        """What a client needs to play through this server with SDL's PulseAudio driver."""
        return {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": "unix:" + self.socket}

    def record(self):
        recorder = Recorder(self.socket)
        self.recorders.append(recorder)
        return recorder

    def close(self):
        for recorder in self.recorders:
            recorder.close()
        if self.process and self.process.poll() is None:
            self.kill()
        shutil.rmtree(self.folder, True)


class Recorder:
    """What the server's sink plays from now on: when each block that was not silence
    arrived, by the wall clock."""

    def __init__(self, socket):
        self.loud = []
        self.process = subprocess.Popen(["parec", "--device=out.monitor", "--format=float32le", f"--rate={RATE}",
                                         "--channels=2", "--raw", "--latency-msec=10"],
                                        env={**os.environ, "PULSE_SERVER": "unix:" + socket},
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            block = self.process.stdout.read(RATE // 100 * 8)
            if not block:
                return
            samples = array.array("f")
            samples.frombytes(block[: len(block) // 4 * 4])
            if any(abs(v) > 0.004 for v in samples):
                self.loud.append(time.time())

    def heard_by(self, deadline):
        """The first time a sound was heard, waiting for one until the wall clock's deadline."""
        while not self.loud and time.time() < deadline:
            time.sleep(0.02)
        return self.loud[0] if self.loud else None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
