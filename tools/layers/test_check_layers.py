#!/usr/bin/env python3
"""The layer checker on small trees of its own."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402

TABLE = """
chain e: platform < engine/frame/core < engine/frame < engine/scene
chain e: engine/frame < engine/media
chain o: platform < oldengine/lang
open e: engine/frame/Locator.h
"""


class LayerCheckTest(unittest.TestCase):
    def tree(self, files, table=TABLE):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        files = dict(files, **{'layers.txt': table})
        for path, text in files.items():
            full = os.path.join(folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as handle:
                handle.write(text)
        return check_layers.check(folder.name)[1]

    def test_cases(self):
        cases = [
            # (what, including file, included file, allowed)
            ('a layer includes itself', 'engine/scene/A.cpp', 'engine/scene/B.h', True),
            ('down a chain, several steps', 'engine/scene/A.cpp', 'platform/system/Clock.h', True),
            ('up a chain', 'engine/frame/core/A.cpp', 'engine/scene/B.h', False),
            ('a module root sits above its rooms', 'engine/frame/A.cpp', 'engine/frame/core/B.h', True),
            ('a room does not reach its root', 'engine/frame/core/A.cpp', 'engine/frame/B.h', False),
            ('side by side on one step', 'engine/media/A.cpp', 'engine/scene/B.h', False),
            ('across the engines', 'oldengine/lang/A.cpp', 'engine/frame/core/B.h', False),
            ('the open header from a lower room', 'engine/frame/core/A.cpp', 'engine/frame/Locator.h', True),
            ('open only in its own chain', 'oldengine/lang/A.cpp', 'engine/frame/Locator.h', False),
            ('a test belongs to the room it mirrors', 'engine/frame/tests/core/ATest.cpp', 'engine/frame/B.h', False),
            ('system and foreign headers are free', 'engine/frame/core/A.cpp', 'gtest/gtest.h', True),
        ]
        for what, source, target, allowed in cases:
            with self.subTest(what):
                problems = self.tree({source: f'#include "{target}"\n', target: ''})
                self.assertEqual(not problems, allowed, problems)

    def test_testing_headers_count_as_what_they_include(self):
        problems = self.tree({
            'engine/frame/tests/core/ATest.cpp': '#include "testing/Outer.h"\n',
            'testing/Outer.h': '#include "testing/Inner.h"\n',
            'testing/Inner.h': '#include "engine/scene/Node.h"\n',
            'engine/scene/Node.h': '',
        })
        self.assertEqual(len(problems), 1)
        self.assertIn('through testing/Outer.h', problems[0])

    def test_unlisted_folders_are_not_checked(self):
        self.assertEqual(self.tree({'bench/A.cpp': '#include "engine/scene/B.h"\n'}), [])

    def test_a_damaged_table_is_refused(self):
        with self.assertRaises(ValueError):
            self.tree({}, table='chain e: platform < < engine\n')


if __name__ == '__main__':
    unittest.main()
