#!/usr/bin/env python3
"""The layer check on small trees: an include from a layer above, and a folder in no layer, each
fail naming the file; includes downward and within a layer pass."""

import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]


def check(files):
    with tempfile.TemporaryDirectory() as src:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
            with open(os.path.join(src, name), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)
        return run.returncode, run.stderr


def expect(rc_wanted, files, *words):
    rc, err = check(files)
    assert rc == rc_wanted, (files, rc, err)
    for w in words:
        assert w in err, (files, w, err)


expect(0, {"driver/a.cpp": '#include "staging/b.h"\n#include "spectra/c.h"\n#include <vector>\n',
           "staging/b.h": '#include "support/d.h"\n#include "e.h"\n',
           "main.cpp": '#include "app/f.h"\n'})
expect(1, {"staging/b.cpp": '#include "support/d.h"\n  #include "model/record.h"\n'},
       "staging/b.cpp:2", "model/record.h")
expect(1, {"support/run.h": '#include "plot/x.h"\n'}, "support/run.h:1")
expect(1, {"gadgets/g.cpp": "int g;\n"}, "gadgets")
expect(1, {"driver/a.cpp": '#include "gadgets/g.h"\n'}, "driver/a.cpp:1", "gadgets")
print("check_layers: all cases behave")
