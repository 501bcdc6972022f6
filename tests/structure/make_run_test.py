"""make run builds the game alone: a fresh build folder configured as make run does it
holds no tests, configuring says nothing, and the build command make run uses compiles
only the game's and the layer's own sources."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

GAME_FOLDERS = ("app", "game", "display", "input", "sound", "common", "platform")


def main():
    root = os.path.realpath(sys.argv[1])
    build = tempfile.mkdtemp(prefix="gorvix-make-run-")
    try:
        env = dict(os.environ, MAKEFLAGS="")
        configure = subprocess.run(["make", "-s", "-C", root, "--no-print-directory", "configure-run", f"BUILD={build}"],
                                   capture_output=True, text=True, env=env)
        assert configure.returncode == 0, configure.stderr
        assert configure.stdout + configure.stderr == "", "configuring printed:\n" + configure.stdout + configure.stderr
        cache = open(os.path.join(build, "CMakeCache.txt")).read()
        assert "GORVIX_TESTS:BOOL=OFF" in cache, "a fresh build folder for playing configures the tests"
        assert not os.path.exists(os.path.join(build, "tests")), "the tests were configured"

        # The build command make run gives, dry-run by the build tool.
        plan = subprocess.run(["make", "-n", "-C", root, "--no-print-directory", "game", f"BUILD={build}"],
                              capture_output=True, text=True, env=env, check=True).stdout.splitlines()
        commands = [line for line in plan if line.startswith("cmake --build")]
        assert len(commands) == 1, plan
        command = shlex.split(commands[0].split(">")[0])
        assert "--target" in command and command[command.index("--target") + 1] == "gorvix", commands[0]
        # (Keeping on past the files a dry run cannot make, such as the compiled resources.)
        dry = subprocess.run(command + ["--", "-nk"], cwd=root, capture_output=True, text=True, env=env)
        sources = []
        for line in dry.stdout.splitlines():
            words = shlex.split(line) if " -c " in line else []
            if "-c" in words:
                sources.append(os.path.relpath(words[words.index("-c") + 1], root))
        assert sources, "the dry run compiled nothing:\n" + dry.stdout[:2000]
        strays = [s for s in sources if not s.startswith(GAME_FOLDERS) and not s.startswith(os.path.relpath(build, root))]
        assert not strays, "make run compiles more than the game: " + ", ".join(strays)
        print(f"make run compiles {len(sources)} files, all the game's")
    finally:
        shutil.rmtree(build, True)


if __name__ == "__main__":
    main()
