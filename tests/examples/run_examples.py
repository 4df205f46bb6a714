#!/usr/bin/env python3
"""Builds LFrame's examples, or a project that `lframe new` writes, against an install of the
build in a temporary prefix, runs each program headless and checks its output: every line of
expected/<program>.txt must appear in it, in that order. Run by ctest:

  run_examples.py examples  --build-dir B --source-dir S --generator G --compiler C --build-type T
  run_examples.py new-project --build-dir B ...

Installing copies the libraries already built; nothing of LFrame is compiled again."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(what, command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            **kwargs)
    if result.returncode != 0:
        sys.exit(f"{what} failed ({result.returncode}): {' '.join(command)}\n{result.stdout}")
    return result.stdout


def check_output(name, output):
    """Each expected line, in order, as a part of some later line of the output."""
    with open(os.path.join(HERE, "expected", name + ".txt"), encoding="utf-8") as f:
        expected = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    lines = output.splitlines()
    at = 0
    for want in expected:
        while at < len(lines) and want not in lines[at]:
            at += 1
        if at == len(lines):
            sys.exit(f"{name}: the output has no line with \"{want}\" (after the lines before "
                     f"it); the output was:\n{output}")
        at += 1
    print(f"{name}: {len(expected)} expected lines found")


def configure_and_build(args, source, build, prefix, lframe):
    command = ["cmake", "-S", source, "-B", build, "-G", args.generator,
               f"-DCMAKE_CXX_COMPILER={args.compiler}", f"-DCMAKE_BUILD_TYPE={args.build_type}",
               f"-DCMAKE_PREFIX_PATH={prefix}"]
    # The package's own lframe, as a game's build finds it; named only when it was not installed.
    if not os.path.exists(os.path.join(prefix, "bin", "lframe")):
        command.append(f"-DLFRAME_TOOL={lframe}")
    run("configure " + source, command)
    run("build " + source, ["cmake", "--build", build])


class StaticServer:
    """python3 -m http.server on a free loopback port, serving `root`."""

    def __init__(self, root):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
             root], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"port (\d+)", line)
        if not match:
            self.process.kill()
            sys.exit(f"the static server did not start: {line}")
        self.url = f"http://127.0.0.1:{match.group(1)}/"

    def close(self):
        self.process.kill()
        self.process.wait()


def publish_versions(lframe, example_dir, work):
    """Version 1.0.0.1 of the example's assets, then 1.0.0.2 with a changed text, published as
    lframe publish lays out an asset server's folder."""
    server = os.path.join(work, "server")
    assets = os.path.join(work, "assets-v2")
    shutil.copytree(os.path.join(example_dir, "assets"), assets)
    with open(os.path.join(assets, "news", "Today.txt"), "w", encoding="utf-8") as f:
        f.write("Version 1.0.0.2: the bridge is open.\n")
    for version, source in (("1.0.0.1", os.path.join(example_dir, "assets")), ("1.0.0.2", assets)):
        out = os.path.join(work, "build-" + version)
        run("bundle build " + version, [lframe, "bundle", "build", source, out, "--version", version])
        run("publish " + version, [lframe, "publish", out, server, "--version", version])
    return server


def run_examples(args, work, prefix):
    build = os.path.join(work, "build")
    configure_and_build(args, args.source_dir, build, prefix, args.lframe)
    for name in ("bundles", "forms", "audio", "input", "update"):
        program = os.path.join(build, name, name)
        device = os.path.join(work, "device-" + name)
        command = [program, "--persistent-dir", device]
        server = None
        if name == "update":
            server = StaticServer(publish_versions(args.lframe, os.path.join(args.source_dir, name),
                                                   work))
            command += ["--", server.url]
        elif name == "audio":
            command += ["--", os.path.join(work, "audio.wav")]
        try:
            output = run(name, command)
        finally:
            if server:
                server.close()
        check_output(name, output)


def run_new_project(args, work, prefix):
    project = os.path.join(work, "my-game")
    output = run("lframe new", [args.lframe, "new", project])
    if "new game project my-game" not in output:
        sys.exit("lframe new said:\n" + output)
    build = os.path.join(project, "build")
    configure_and_build(args, project, build, prefix, args.lframe)
    script = os.path.join(work, "press.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("frame 60 click 640 360\nframe 70 click 640 360\n")
    device = os.path.join(work, "device")
    for _ in range(2):  # the first start unpacks the packaged files, the second reads them
        output = run("the new game", [os.path.join(build, "my-game"), "--frames", "90",
                                      "--persistent-dir", device, "--input-script", script])
        check_output("new-project", output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["examples", "new-project"])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir")
    parser.add_argument("--lframe", required=True)
    parser.add_argument("--generator", default="Ninja")
    parser.add_argument("--compiler", default="c++")
    parser.add_argument("--build-type", default="RelWithDebInfo")
    args = parser.parse_args()
    temporary = os.path.join(args.build_dir, "Testing", "Temporary")
    os.makedirs(temporary, exist_ok=True)
    work = tempfile.mkdtemp(prefix=args.what + "-", dir=temporary)
    try:
        prefix = os.path.join(work, "prefix")
        run("install", ["cmake", "--install", args.build_dir, "--prefix", prefix])
        if args.what == "examples":
            run_examples(args, work, prefix)
        else:
            run_new_project(args, work, prefix)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
