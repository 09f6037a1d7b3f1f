#!/usr/bin/env python3
"""Speaks the game's written instructions into content/sounds/voice/.

Every scene object with a VoiceLine component names the Text whose words it speaks; this tool
reads those words from the scene files, synthesises each distinct text once (flite's "slt"
voice, the most natural English voice Debian ships; espeak-ng when asked), and points the
object's AudioSource at the clip. content/sounds/voice/voices.json records, for every clip, the
words and the voice it was made with: the test suite checks that every scene's words still match
their clip, so a text edited without re-running this tool fails the build's tests.

    python3 tools/make_voice/make_voice.py            # make what is missing or stale
    python3 tools/make_voice/make_voice.py --check    # only report; exit 1 when anything is stale

Needs flite (or espeak-ng) and sox: apt-get install flite sox. The game never runs them: the
committed clips are what it plays.
"""
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
VOICE_DIR = os.path.join(CONTENT, "sounds", "voice")
MANIFEST = os.path.join(VOICE_DIR, "voices.json")
VOICES = {
    "flite-slt": ["flite", "-voice", "slt", "--setf", "duration_stretch=1.08", "-t", "{text}", "-o", "{out}"],
    "espeak-ng-en-gb": ["espeak-ng", "-v", "en-gb", "-s", "150", "-w", "{out}", "{text}"],
}
DEFAULT_VOICE = "flite-slt"
RATE = 22050


def clip_path(text, voice):
    """The content path of the clip for these words: readable, and unique per text and voice."""
    slug = "-".join(re.findall(r"[a-z0-9]+", text.lower())[:5]) or "line"
    digest = hashlib.sha1((voice + "\n" + text).encode("utf-8")).hexdigest()[:10]
    return "sounds/voice/%s-%s.wav" % (slug, digest)


def load(path):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    data = json.loads(raw)
    # Scene files are written with one-space indents; rewrite only files that round-trip, so a
    # hand-formatted file is reported instead of reformatted.
    round_trips = json.dumps(data, indent=1, ensure_ascii=False) + "\n" == raw
    return data, round_trips


def name_path(obj, by_id):
    """An object's path of names below its file's root object ("Canvas/Intro/Objective")."""
    names = []
    while obj is not None and obj.get("parent"):
        names.append(obj.get("name", obj.get("id")))
        obj = by_id.get(obj["parent"])
    return "/".join(reversed(names))


def copy_voice_lines(copy):
    """The voice lines of a template copy (a level's copy of the level kit): the template's lines
    with the words and clips the copy's "override" list gives them. The object yielded holds the
    copy's AudioSource override, so setting its clip edits the scene."""
    path = os.path.join(CONTENT, copy["template"])
    if not os.path.isfile(path):
        return
    template, _ = load(path)
    by_id = {o.get("id"): o for o in template.get("objects", []) if isinstance(o, dict)}
    overrides = copy.setdefault("override", [])

    def entry(obj_path, type_):
        return next((e for e in overrides if e.get("path", "") == obj_path and e.get("type") == type_), None)

    for o, ref, words in voice_lines(template):
        said = entry(name_path(by_id.get(ref), by_id), "Text")
        if said and "text" in said.get("fields", {}):
            words = said["fields"]["text"]
        where = name_path(o, by_id)
        source = entry(where, "AudioSource")
        if source is None:
            source = {"path": where, "type": "AudioSource", "fields": {}}
            overrides.append(source)
        yield {"id": copy.get("id"), "components": [source]}, ref, words


def voice_lines(scene):
    """(object, words) for every VoiceLine in a scene file's objects."""
    objects = scene.get("objects", []) if isinstance(scene, dict) else []
    by_id = {o.get("id"): o for o in objects if isinstance(o, dict)}
    for o in objects:
        if isinstance(o, dict) and isinstance(o.get("template"), str):
            yield from copy_voice_lines(o)
        for c in o.get("components", []):
            if c.get("type") != "VoiceLine":
                continue
            ref = (c.get("fields", {}).get("text") or {}).get("ref")
            target = by_id.get(ref)
            words = None
            for tc in (target or {}).get("components", []):
                if tc.get("type") == "Text":
                    words = tc.get("fields", {}).get("text")
            yield o, ref, words


def synthesise(text, voice, out_wav):
    exe = VOICES[voice][0]
    if not shutil.which(exe) or not shutil.which("sox"):
        sys.exit("make_voice: needs %s and sox (apt-get install %s sox)" % (exe, exe))
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        cmd = [a.replace("{text}", text).replace("{out}", raw) for a in VOICES[voice]]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        # The game's clip format (16-bit mono, 22050 Hz), without the synthesiser's hum below
        # 60 Hz, a breath of silence either side, and
        # peaks at -1 dB so every line plays at the same loudness; no dither, so the same words
        # give the same bytes on every run.
        subprocess.run(["sox", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16", out_wav,
                        "highpass", "60", "pad", "0.1", "0.3", "norm", "-1"], check=True)


def main():
    check = "--check" in sys.argv
    voice = "espeak-ng-en-gb" if "--espeak" in sys.argv else DEFAULT_VOICE
    manifest = {}
    if os.path.exists(MANIFEST):
        with open(MANIFEST, encoding="utf-8") as f:
            manifest = json.load(f)
    wanted, problems, rewrites = {}, [], {}
    for path in sorted(glob.glob(os.path.join(CONTENT, "scenes", "*.json")) +
                       glob.glob(os.path.join(CONTENT, "templates", "**", "*.json"), recursive=True)):
        rel = os.path.relpath(path, ROOT)
        scene, round_trips = load(path)
        changed = False
        for o, ref, words in voice_lines(scene):
            if not isinstance(words, str) or not words.strip():
                problems.append("%s: object '%s': VoiceLine text '%s' is not a Text with words" % (rel, o.get("id"), ref))
                continue
            # Words already spoken keep their clip, whichever voice made it.
            clip = next((c for c, e in sorted(manifest.items())
                         if e.get("text") == words and os.path.exists(os.path.join(CONTENT, c))),
                        clip_path(words, voice))
            wanted[clip] = manifest.get(clip, {"text": words, "voice": voice})
            source = next((c for c in o.get("components", []) if c.get("type") == "AudioSource"), None)
            if source is None:
                problems.append("%s: object '%s' has a VoiceLine but no AudioSource" % (rel, o.get("id")))
                continue
            if source.setdefault("fields", {}).get("clip") != clip:
                source["fields"]["clip"] = clip
                changed = True
        if changed:
            if not round_trips:
                problems.append("%s: not in the one-space JSON layout; set its voice clips by hand" % rel)
            else:
                rewrites[path] = scene
    made = [c for c in sorted(wanted) if not os.path.exists(os.path.join(CONTENT, c))]
    stale = [c for c in manifest if c not in wanted]
    if check:
        for c in made:
            problems.append("missing voice clip %s (\"%s\")" % (c, wanted[c]["text"]))
        for path in rewrites:
            problems.append("%s: a voice line's clip does not match its words" % os.path.relpath(path, ROOT))
        for p in problems:
            print("make_voice:", p)
        return 1 if problems else 0
    os.makedirs(VOICE_DIR, exist_ok=True)
    for c in made:
        print("speaking %s: %s" % (c, wanted[c]["text"]))
        synthesise(wanted[c]["text"], wanted[c]["voice"], os.path.join(CONTENT, c))
    for c in stale:
        p = os.path.join(CONTENT, c)
        if os.path.exists(p):
            os.remove(p)
            print("removed", c)
    for path, scene in rewrites.items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
        print("updated", os.path.relpath(path, ROOT))
    with open(MANIFEST, "w", encoding="utf-8") as f:
        f.write(json.dumps(dict(sorted(wanted.items())), indent=1, ensure_ascii=False) + "\n")
    for p in problems:
        print("make_voice:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
