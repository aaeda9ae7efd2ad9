#!/usr/bin/env python3
"""Checks every #include of the tree against the layer table (layers.txt).

usage: check_layers.py [ROOT]

Prints one line per include that the table does not allow and exits 1 when
there is any; exits 0 with a summary line otherwise.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.c', '.cc')
UNCHECKED_PARTS = ('build',)


class LayerTable:
    def __init__(self, text):
        self.below = {}  # layer -> layers directly to its left
        self.chains = {}  # chain name -> its layers
        self.open = {}  # chain name -> headers any of its layers may include
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            kind, _, rest = line.partition(' ')
            name, colon, body = rest.partition(':')
            if not colon or kind not in ('chain', 'open'):
                raise ValueError(f'layers.txt:{number}: expected "chain NAME: a < b" or "open NAME: path"')
            name = name.strip()
            if kind == 'open':
                self.open.setdefault(name, set()).update(body.split())
                continue
            layers = [part.strip() for part in body.split('<')]
            if any(not layer or ' ' in layer for layer in layers):
                raise ValueError(f'layers.txt:{number}: a chain names one folder between each "<"')
            self.chains.setdefault(name, set()).update(layers)
            for lower, upper in zip(layers, layers[1:]):
                self.below.setdefault(upper, set()).add(lower)
                self.below.setdefault(lower, set())
        self.reachable = {layer: self._closure(layer) for layer in self.below}

    def _closure(self, layer):
        seen, stack = set(), [layer]
        while stack:
            for lower in self.below.get(stack.pop(), ()):
                if lower not in seen:
                    seen.add(lower)
                    stack.append(lower)
        return seen

    def layer_of(self, path):
        """The longest layer folder that holds path, or None. A module's tests
        and fuzz targets belong to the room they mirror: tests/lua/X.cpp of
        engine/frame is in engine/frame/lua."""
        path = re.sub(r'/(tests|fuzz)/', '/', path)
        best = None
        for layer in self.below:
            if path.startswith(layer + '/') and (best is None or len(layer) > len(best)):
                best = layer
        return best

    def allows(self, source_layer, target, target_layer):
        if target_layer is None or target_layer == source_layer:
            return True
        if target_layer in self.reachable[source_layer]:
            return True
        return any(source_layer in self.chains[name] and target in headers
                   for name, headers in self.open.items())


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        parts = [] if relative == '.' else relative.split(os.sep)
        if parts and (parts[0] in UNCHECKED_PARTS or parts[0].startswith('.')):
            subfolders[:] = []
            continue
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                yield '/'.join(parts + [name])


def includes_of(root, path):
    try:
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as handle:
            return INCLUDE.findall(handle.read())
    except OSError:
        return []


def testing_closure(root, header, memo, visiting=()):
    """What a testing/ header brings in from outside testing/, transitively."""
    if header in memo:
        return memo[header]
    found = set()
    for target in includes_of(root, header):
        if target.startswith('testing/'):
            if target not in visiting:
                found |= testing_closure(root, target, memo, visiting + (header,))
        else:
            found.add(target)
    memo[header] = found
    return found


def check(root):
    with open(os.path.join(root, 'layers.txt'), encoding='utf-8') as handle:
        table = LayerTable(handle.read())
    memo = {}
    problems = []
    checked = 0
    for path in source_files(root):
        layer = table.layer_of(path)
        if layer is None:
            continue
        checked += 1
        for target in includes_of(root, path):
            targets = testing_closure(root, target, memo) if target.startswith('testing/') else {target}
            for reached in sorted(targets):
                if not table.allows(layer, reached, table.layer_of(reached)):
                    via = f' (through {target})' if reached != target else ''
                    problems.append(f'{path}: includes {reached}{via}: {layer} may not include '
                                    f'{table.layer_of(reached)}')
    return checked, problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    try:
        checked, problems = check(os.path.abspath(root))
    except ValueError as error:
        print(error)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) against the layer table in {checked} files')
        return 1
    print(f'layers: {checked} files checked, every include follows layers.txt')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
