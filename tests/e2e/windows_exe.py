"""What the shipped quorvex.exe carries: the icon at several sizes, the
version, the manifest, and no debug information (that is in the build's
quorvex.exe.debug, which the exe links to).

    windows_exe.py --exe GAME/quorvex.exe --debug-file BUILD/quorvex.exe.debug
        --objdump x86_64-w64-mingw32-objdump --version 1.0
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
# Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def resources(exe):
    out = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        fields = dict(re.findall(r"--(\w+)=(\S+)", line))
        found.append((fields.get("type"), fields.get("name")))
    return found


def extract(exe, kind, name, raw=True):
    words = ["wrestool", "-x", "--type=%s" % kind, "--name=%s" % name]
    if raw:
        words.append("--raw")
    return subprocess.run(words + [exe], capture_output=True, check=True).stdout


def sections(objdump, path):
    out = subprocess.run([objdump, "-h", path], capture_output=True, text=True, check=True).stdout
    return {m.group(1) for m in re.finditer(r"^\s*\d+\s+(\S+)", out, re.M)}


def version_strings(block):
    """The StringFileInfo values of a VERSIONINFO resource, as a dict."""
    text = block.decode("utf-16-le", errors="replace")
    values = {}
    for name in ("ProductName", "ProductVersion", "FileVersion", "LegalCopyright", "Comments", "CompanyName",
                 "FileDescription", "OriginalFilename"):
        match = re.search(name + "\0+([^\0]+)\0", text)
        if match:
            values[name] = match.group(1)
    return values


def check_version(block, version):
    at = block.find(struct.pack("<I", 0xFEEF04BD))
    if check(at >= 0, "the version resource has no fixed file information"):
        ms, ls = struct.unpack_from("<II", block, at + 8)
        numbers = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        want = [int(n) for n in (version + ".0.0.0").split(".")[:4]]
        check(numbers == want, "the file version is %r, expected %r" % (numbers, want))
    values = version_strings(block)
    for name, want in (("ProductName", "Quorvex"), ("ProductVersion", version), ("FileVersion", version),
                       ("OriginalFilename", "quorvex.exe")):
        check(values.get(name) == want, "the version's %s is %r, expected %r" % (name, values.get(name), want))
    check("Copyright" in values.get("LegalCopyright", ""), "no copyright in the version: %r" % values)
    check("MIT License" in values.get("Comments", ""), "no licence in the version: %r" % values)


def check_manifest(text):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        check(False, "the manifest is not XML: %s" % error)
        return
    check(root.tag == ASM1 + "assembly", "the manifest's root is %s" % root.tag)
    levels = [e.get("level") for e in root.iter(ASM3 + "requestedExecutionLevel")]
    check(levels == ["asInvoker"], "the execution levels are %r, expected asInvoker" % levels)
    oses = {e.get("Id") for e in root.iter(COMPAT + "supportedOS")}
    check(oses == SUPPORTED_OS, "the supported systems are %r" % sorted(oses))
    aware = [e.text for e in root.iter(WS2005 + "dpiAware")]
    check(aware == ["true"], "dpiAware is %r, expected true (system-aware before per-monitor)" % aware)
    awareness = [e.text for e in root.iter(WS2016 + "dpiAwareness")]
    check(len(awareness) == 1 and [w.strip().lower() for w in awareness[0].split(",")] == ["permonitorv2", "system"],
          "dpiAwareness is %r, expected PerMonitorV2 then System" % awareness)
    longpaths = [e.text for e in root.iter(WS2016 + "longPathAware")]
    check(longpaths == ["true"], "longPathAware is %r" % longpaths)


def check_icons(exe, found):
    groups = [name for kind, name in found if kind == "14"]
    check(groups == ["1"], "icon groups %r, expected one, named 1" % groups)
    if not groups:
        return
    with tempfile.TemporaryDirectory() as tmp:
        ico = os.path.join(tmp, "quorvex.ico")
        with open(ico, "wb") as f:
            f.write(extract(exe, 14, 1, raw=False))
        out = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True, check=True).stdout
    sizes = sorted({int(w) for w in re.findall(r"--width=(\d+)", out)})
    check({16, 32, 48, 256} <= set(sizes), "the icon has the sizes %r, expected 16, 32, 48 and 256 at least" % sizes)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--debug-file", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args(argv)

    found = resources(args.exe)
    check_icons(args.exe, found)
    if check(("16", "1") in found, "no version resource in %s: %r" % (args.exe, found)):
        check_version(extract(args.exe, 16, 1), args.version)
    if check(("24", "1") in found, "no manifest in %s: %r" % (args.exe, found)):
        check_manifest(extract(args.exe, 24, 1).decode("utf-8"))

    shipped = sections(args.objdump, args.exe)
    debug = sorted(s for s in shipped if s.startswith(".debug"))
    check(not debug, "the shipped exe has debug sections: %r" % debug)
    check(".gnu_debuglink" in shipped, "the shipped exe does not name its debug file")
    check(".rsrc" in shipped, "the shipped exe has no resource section")
    if check(os.path.isfile(args.debug_file), "no debug file at %s" % args.debug_file):
        check(".debug_info" in sections(args.objdump, args.debug_file), "the debug file has no .debug_info")
        with open(args.exe, "rb") as f:
            data = f.read()
        check(os.path.basename(args.debug_file).encode() + b"\0" in data,
              "the exe does not link to %s" % os.path.basename(args.debug_file))
        folder = os.path.dirname(os.path.abspath(args.exe))
        check(not os.path.exists(os.path.join(folder, os.path.basename(args.debug_file))),
              "the debug file is shipped beside the exe")

    for failure in failures:
        print("FAIL: %s" % failure, file=sys.stderr)
    if not failures:
        print("PASS %s: icon, version, manifest, no debug sections" % args.exe)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
