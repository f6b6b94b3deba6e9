#!/usr/bin/env python3
"""scripts/check-layers against small trees of its own making.

Each including file gets one include per line, of every header of the tree in
every form the compiler reads (angle brackets, quotes from the root, quotes
relative to the including file, with "./" and with a detour through its own
folder), and the script must name exactly the lines that reach a library the
including file's does not build on, or a higher sub-folder of platform/gui.

Usage: check_layers_test.py <check-layers>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-layers')

# library -> (the libraries it links, its files)
LIBRARIES = {
    'varnimo_rtl': ([], ['platform/rtl/Str.h', 'platform/rtl/Str.cpp']),
    'varnimo_gui': (['varnimo_rtl'], ['platform/gui/graphics/Canvas.h', 'platform/gui/windows/Window.h',
                                      'platform/gui/windows/Window.cpp', 'platform/gui/forms/Form.h']),
    'varnimo_link': (['varnimo_rtl'], ['link/Port.h', 'link/Port.cpp', 'link/sub/Deep.cpp',
                                       'link/label/Near.h']),
    'varnimo_label': (['varnimo_link'], ['label/LzCompare.h', 'label/LzCompare.cpp']),
}
OWNER = {f: library for library, (_, files) in LIBRARIES.items() for f in files}
# A header no library lists, in a folder only the label library owns.
UNLISTED = 'label/Unlisted.h'


def reaches(library):
    seen, pending = set(), [library]
    while pending:
        current = pending.pop()
        if current not in seen:
            seen.add(current)
            pending.extend(LIBRARIES[current][0])
    return seen


GUI_ORDER = ['graphics', 'windows', 'controls', 'menus', 'stdctrls', 'comctrls', 'dialogs', 'forms']


def gui_rank(path):
    parts = path.split('/')
    return GUI_ORDER.index(parts[2]) if path.startswith('platform/gui/') else None


def allowed(including, header):
    own = OWNER[including]
    target = OWNER.get(header, 'varnimo_label')
    if target not in reaches(own):
        return False
    mine, theirs = gui_rank(including), gui_rank(header)
    return mine is None or theirs is None or theirs < mine or \
        including.split('/')[2] == header.split('/')[2]


def forms(including, header):
    """Every way the including file may write an include of header."""
    folder = os.path.dirname(including)
    relative = os.path.relpath(header, folder)
    detour = os.path.join('..', os.path.basename(folder), relative)
    yield f'<{header}>'
    yield f'"{relative}"'
    yield f'"./{relative}"'
    yield f'"{detour}"'
    if not os.path.exists(os.path.join(folder, header)):
        # Quoted from the root: beside the including file there is no such
        # file, so the compiler takes the root's.
        yield f'"{header}"'


class CheckLayers(unittest.TestCase):
    def make_tree(self, contents):
        tree = tempfile.mkdtemp(prefix='check-layers-')
        self.addCleanup(subprocess.run, ['rm', '-rf', tree])
        for path in list(OWNER) + [UNLISTED]:
            os.makedirs(os.path.join(tree, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(tree, path), 'w') as f:
                f.write(contents.get(path, '#pragma once\n'))
        with open(os.path.join(tree, 'layers.txt'), 'w') as f:
            for library, (links, files) in LIBRARIES.items():
                f.write(f'{library}\t{",".join(links)}\t{",".join(files)}\n')
        return tree

    def run_script(self, tree):
        return subprocess.run([sys.executable, SCRIPT, '--root', tree, os.path.join(tree, 'layers.txt')],
                              capture_output=True, text=True)

    def test_every_form_of_include_is_judged_by_where_it_lands(self):
        headers = [f for f in OWNER if f.endswith('.h')] + [UNLISTED]
        for including in [f for f in OWNER if f.endswith('.cpp')]:
            lines, expected = [], set()
            for header in headers:
                for written in forms(including, header):
                    lines.append(f'#include {written}')
                    if not allowed(including, header):
                        expected.add(len(lines))
            # Blanks in the directive, and system headers that are none of ours.
            lines += ['#  include  <string>', '#include <QString>', '#include "../../../outside.h"']
            tree = self.make_tree({including: '\n'.join(lines) + '\n'})
            result = self.run_script(tree)
            named = {int(line.split(':')[1]) for line in result.stdout.splitlines()
                     if line.startswith(including + ':')}
            with self.subTest(including=including):
                self.assertEqual(named, expected, result.stdout)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout)
                self.assertFalse([line for line in result.stdout.splitlines()
                                  if line.startswith(tuple(OWNER)) and not line.startswith(including)],
                                 result.stdout)

    def test_link_including_the_label_compare_is_named(self):
        for written in ['<label/LzCompare.h>', '"../label/LzCompare.h"', '"label/LzCompare.h"']:
            with self.subTest(include=written):
                tree = self.make_tree({'link/Port.cpp': f'#include "Port.h"\n#include {written}\n'})
                result = self.run_script(tree)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f'link/Port.cpp:2: includes {written}', result.stdout)
                self.assertIn('of varnimo_label, which varnimo_link does not build on', result.stdout)

    def test_quoted_include_takes_the_file_beside_it_first(self):
        # link/label/Near.h is the link library's own; beside link/Port.cpp
        # it is what "label/Near.h" names, even once the root has one too.
        tree = self.make_tree({'link/Port.cpp': '#include "label/Near.h"\n#include <label/Near.h>\n'})
        self.assertEqual(self.run_script(tree).returncode, 0)
        with open(os.path.join(tree, 'label/Near.h'), 'w') as f:
            f.write('#pragma once\n')
        result = self.run_script(tree)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertEqual(result.stdout.splitlines(),
                         ['link/Port.cpp:2: includes <label/Near.h> of varnimo_label, '
                          'which varnimo_link does not build on'])

    def test_a_tree_whose_includes_point_down_passes(self):
        tree = self.make_tree({'label/LzCompare.cpp': '#include "LzCompare.h"\n#include "../link/Port.h"\n'
                                                      '#include <platform/rtl/Str.h>\n',
                               'platform/gui/windows/Window.cpp': '#include "../graphics/Canvas.h"\n'})
        result = self.run_script(tree)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn('every include points down', result.stdout)


if __name__ == '__main__':
    unittest.main(verbosity=1)
