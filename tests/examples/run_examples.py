#!/usr/bin/env python3
"""Builds LFrame's examples, or a project that `lframe new` writes, against an install of the
build in a temporary prefix, runs each program headless and checks its output: every line of
expected/<program>.txt must appear in it, in that order, and its screenshot is taken (the
hello-window and lit-model pictures' pixels checked). Run by ctest:

  run_examples.py examples  --build-dir B --source-dir S --generator G --compiler C --build-type T
  run_examples.py new-project --build-dir B ...
  run_examples.py screenshots --build-dir B --source-dir S ...   (scripts/example-screenshots)

Installing copies the libraries already built; nothing of LFrame is compiled again."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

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


def read_png(path):
    """(width, height, rows of RGBA bytes, top row first) of an 8-bit RGBA PNG, as writePng
    writes them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG file")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[9] != 6 or body[12] != 0:
                sys.exit(f"{path}: not an 8-bit RGBA PNG without interlacing")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def check_hello_picture(path):
    """The hello-window picture: the camera's background, the sprite at the centre of the screen
    and the label's white ink in its band near the top (pixels from the top-left)."""
    width, height, rows = read_png(path)
    if (width, height) != (1280, 720):
        sys.exit(f"{path} is {width}x{height}, not 1280x720")

    def pixel(x, y):
        return tuple(rows[y][x * 4:x * 4 + 3])

    def near(got, want):
        return all(abs(g - w) <= 3 for g, w in zip(got, want))

    background, face = (0x1E, 0x2A, 0x3A), (255, 200, 61)
    for x, y, want, what in ((20, 20, background, "the corner"), (640, 700, background, "below"),
                             (800, 360, background, "right of the sprite"),
                             (640, 360, face, "the sprite's centre"),
                             (600, 400, face, "inside the sprite")):
        if not near(pixel(x, y), want):
            sys.exit(f"{path}: {what} ({x}, {y}) is {pixel(x, y)}, not {want}")
    ink = sum(1 for y in range(94, 194) for x in range(400, 880) if min(pixel(x, y)) >= 240)
    if ink < 500:
        sys.exit(f"{path}: the label's band has {ink} white pixels, too few for its text")
    print(f"hello-window: the picture shows the background, the sprite and the label")


def check_lit_model_picture(path):
    """The lit-model picture: the camera's background, the lit ground, the door's wood in the
    middle of the screen and its shadow on the ground to its right (ground-coloured pixels far
    darker than the lit ground, which a scene without shadows has none of)."""
    width, height, rows = read_png(path)

    def pixel(x, y):
        return tuple(rows[y][x * 4:x * 4 + 3])

    if any(abs(g - w) > 3 for g, w in zip(pixel(20, 20), (0x1B, 0x25, 0x33))):
        sys.exit(f"{path}: the corner (20, 20) is {pixel(20, 20)}, not the background")
    ground = pixel(100, 650)
    if not (ground[1] > ground[0] and ground[1] > ground[2] + 20 and ground[1] > 80):
        sys.exit(f"{path}: the ground at (100, 650) is {ground}, not a lit green")
    wood = sum(1 for y in range(110, 500) for x in range(520, 760)
               if (lambda p: p[0] > p[1] + 40 and p[0] > p[2] + 60)(pixel(x, y)))
    shadow = sum(1 for y in range(360, 520) for x in range(700, 950)
                 if (lambda p: p[1] >= p[0] and p[1] > p[2] and max(p) < max(ground) * 0.6)(
                     pixel(x, y)))
    if wood < 20000 or shadow < 1000:
        sys.exit(f"{path}: {wood} pixels of the door's wood and {shadow} of its shadow, too few")
    print(f"lit-model: the picture shows the background, the lit ground, the door and its shadow")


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


def run_examples(args, work, prefix, pictures=None):
    """Builds every example and runs each headless with its output checked and its screenshot
    taken: into `work`, or as `pictures`/<name>/screenshot.png (scripts/example-screenshots)."""
    build = os.path.join(work, "build")
    configure_and_build(args, args.source_dir, build, prefix, args.lframe)
    for name in ("hello-window", "lit-model", "bundles", "forms", "audio", "input", "update"):
        program = os.path.join(build, name, name)
        device = os.path.join(work, "device-" + name)
        picture = (os.path.join(pictures, name, "screenshot.png") if pictures
                   else os.path.join(work, name + ".png"))
        command = [program, "--persistent-dir", device, "--screenshot", picture]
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
        width, height, _ = read_png(picture)
        if (width, height) != (1280, 720):
            sys.exit(f"{name}: the screenshot is {width}x{height}, not 1280x720")
        if name == "hello-window":
            check_hello_picture(picture)
        elif name == "lit-model":
            check_lit_model_picture(picture)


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
    parser.add_argument("what", choices=["examples", "new-project", "screenshots"])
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
        elif args.what == "screenshots":
            run_examples(args, work, prefix, pictures=args.source_dir)
        else:
            run_new_project(args, work, prefix)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
