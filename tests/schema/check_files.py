#!/usr/bin/env python3
"""Every scene and script under scenes/ and tests/ validates against the schemas that
`sugarcorn schema scene|script` prints, with a real draft 2020-12 validator; broken files are
refused; every property of either schema says what it means.

Usage: check_files.py SUGARCORN SOURCE_DIR"""
import json
import pathlib
import subprocess
import sys

import jsonschema

failures = []


def fail(text):
    failures.append(text)


def schema(binary, kind):
    out = subprocess.run([binary, "schema", kind], check=True, capture_output=True, text=True)
    doc = json.loads(out.stdout)
    jsonschema.Draft202012Validator.check_schema(doc)
    return jsonschema.Draft202012Validator(doc)


def undescribed(node, where, out):
    """Every property (and every $defs entry) has a non-empty description."""
    if isinstance(node, dict):
        for name, prop in node.get("properties", {}).items():
            if not (isinstance(prop, dict) and prop.get("description")):
                out.append(where + ".properties." + name)
        for name, d in node.get("$defs", {}).items():
            if not (isinstance(d, dict) and d.get("description")):
                out.append(where + ".$defs." + name)
        for key, value in node.items():
            if key != "if":  # a branch's condition matches a type name; an editor shows no text of it
                undescribed(value, where + "." + key, out)
    elif isinstance(node, list):
        for i, value in enumerate(node):
            undescribed(value, where + "[" + str(i) + "]", out)


def is_script(path, doc):
    return path.name.endswith(".script.json") or (isinstance(doc, dict) and "steps" in doc)


def errors(validator, doc):
    return [e.json_path + ": " + e.message for e in validator.iter_errors(doc)]


def main():
    binary, source = sys.argv[1], pathlib.Path(sys.argv[2])
    scene, script = schema(binary, "scene"), schema(binary, "script")
    for kind, v in (("scene", scene), ("script", script)):
        gaps = []
        undescribed(v.schema, kind, gaps)
        for g in gaps:
            fail("no description: " + g)

    files = sorted(source.glob("scenes/**/*.json")) + sorted(source.glob("tests/**/*.json"))
    if len(files) < 10:
        fail("found only %d files under scenes/ and tests/" % len(files))
    for path in files:
        doc = json.loads(path.read_text())
        v = script if is_script(path, doc) else scene
        for e in errors(v, doc):
            fail("%s: %s" % (path.relative_to(source), e))

    # Files an editor must flag, each with what is wrong.
    broken_scenes = [
        ("unknown top-level key", {"objectz": []}),
        ("unknown component type", {"objects": [{"name": "A", "components": [{"type": "Nope"}]}]}),
        ("misspelt field", {"objects": [{"name": "A", "components": [{"type": "TextLabel", "txt": "1"}]}]}),
        ("wrong kind", {"objects": [{"name": "A", "components": [{"type": "TextLabel", "text": 3}]}]}),
        ("object without a name", {"objects": [{"components": []}]}),
        ("vector of two", {"objects": [{"name": "A", "position": [0, 1]}]}),
        ("reference without a path", {"objects": [{"name": "A", "components": [
            {"type": "FollowCamera", "target": {"component": "Camera"}}]}]}),
        ("setting out of range", {"settings": {"timeScale": 1000}}),
    ]
    broken_scripts = [
        ("two times", {"steps": [{"at": 0, "every": 1, "quit": True}]}),
        ("no time", {"steps": [{"quit": True}]}),
        ("two kinds", {"steps": [{"at": 0, "press": "A", "quit": True}]}),
        ("key of another kind", {"steps": [{"at": 0, "press": "A", "value": 1}]}),
        ("unknown key name", {"steps": [{"at": 0, "press": "Enter"}]}),
        ("misspelt top-level key", {"stepz": []}),
        ("dt out of range", {"dt": 2}),
    ]
    for name, doc in broken_scenes:
        if not errors(scene, doc):
            fail("scene schema accepts a broken scene: " + name)
    for name, doc in broken_scripts:
        if not errors(script, doc):
            fail("script schema accepts a broken script: " + name)
    for v, doc in ((scene, {"$schema": "scene.schema.json", "objects": []}),
                   (script, {"$schema": "script.schema.json", "note": "n", "_a": 1, "steps": []})):
        for e in errors(v, doc):
            fail("refuses $schema or a comment: " + e)

    for f in failures:
        print(f)
    print("%d files checked, %d problems" % (len(files), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
