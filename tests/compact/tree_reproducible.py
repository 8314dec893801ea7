#!/usr/bin/env python3
"""The committed opening tree is exactly what its generator makes from the book."""
import filecmp
import os
import subprocess
import sys
import tempfile

root = sys.argv[1]
book = os.path.join(root, "data", "book", "public_domain_book.bin")
if not os.path.exists(book):
    print("book copy not present: skipping")
    sys.exit(77)
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "opening_tree_data.cpp")
    subprocess.run([sys.executable, os.path.join(root, "tools", "make_calvren_tree.py"), "--book", book, "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    if not filecmp.cmp(out, os.path.join(root, "compact", "opening_tree_data.cpp"), shallow=False):
        print("compact/opening_tree_data.cpp differs from the generator's output")
        sys.exit(1)
print("opening tree reproduced byte for byte")
